/*
 * Builds the store address, opens it and stores the flag that IsRated() reads.
 */
#include "shell/RateAction.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

std::string RateAction::UrlEncode(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned because char may be signed: byte 0xC3 would then be negative and index HEX out
        // of range.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    return out;
}

std::string RateAction::StoreUrl(const std::string& packageId) {
    return STORE_PAGE + UrlEncode(packageId);
}

bool RateAction::Rate(platform::Scene& scene) {
    const std::string url = StoreUrl(androidPackageID);
    platform::Backend* backend = scene.GetBackend();
    // Stops at the first missing piece, so without a backend or window it warns and leaves the
    // flag as it was.
    if (!backend || !backend->window || !backend->window->OpenUrl(url)) {
        platform::Log::Warn("could not open the store page {}", url);
        return false;
    }
    CPrefStore::SetBool(KEY, true);
    return true;
}

bool RateAction::IsRated() {
    return CPrefStore::GetBool(KEY, false);
}
