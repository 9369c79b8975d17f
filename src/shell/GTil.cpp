/*
 * Runs one web request and files selected members of its JSON answer in a key-value store. Init
 * passes the configured address to PushInfo, which starts the request and hands it to Poll; Poll
 * reschedules itself until the answer is in, then StoreAnswer filters and writes it. An empty
 * address or a null store ends the work before any request is made.
 */
#include "shell/GTil.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Handle.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "shell/Timer.h"

namespace {

// Counts code points, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). The two bytes
// 0xC3 0xA9 give 1: 0xC3 masks to 0xC0 and counts, 0xA9 masks to 0x80 and does not.
size_t CountCharacters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// Waits a frame at a time for the answer, on the owner.
void Poll(platform::Handle<platform::Object> owner, std::shared_ptr<platform::WebGet> request,
          platform::KeyValueStore* store) {
    platform::Object* o = owner.Get();
    if (!o) return;
    if (!request->IsDone()) {
        // The closure shares ownership of the request, which keeps it alive until the next look.
        Timer::Schedule(*o, 0, [owner, request, store] { Poll(owner, request, store); });
        return;
    }
    const platform::WebGet::Answer& answer = request->GetAnswer();
    if (!answer.error.empty()) {
        platform::Log::Info("remote text from {} not fetched: {}", request->Url(), answer.error);
        return;
    }
    if (answer.body.empty()) return;
    const int stored = GTil::StoreAnswer(answer.body, *store);
    platform::Log::Info("remote text: stored {} value(s)", stored);
}

}  // namespace

void GTil::Init(platform::Object& owner) {
    if (settings.url.empty() || !settings.store) return;
    PushInfo(owner, settings.url);
}

void GTil::PushInfo(platform::Object& owner, const std::string& url) {
    if (!settings.store) return;
    if (!platform::WebGet::IsHttps(url)) {
        // A wrong setting, not a network failure: say so plainly.
        platform::Log::Warn("remoteTextUrl must be an https:// address; not fetching {}", url);
        return;
    }
    auto request = std::make_shared<platform::WebGet>(url, settings.web);
    Poll(platform::Handle<platform::Object>(&owner), std::move(request), settings.store);
}

int GTil::StoreAnswer(const std::string& body, platform::KeyValueStore& store) {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so it
    // returns 0 just as an array would.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return 0;
    int stored = 0;
    for (const char* key : KEYS) {
        const auto it = json.find(key);
        if (it == json.end()) continue;
        std::string text;
        if (it->is_string()) {
            text = it->get<std::string>();
        } else if (it->is_number()) {
            text = it->dump();
        } else {
            continue;
        }
        // A value that is too long is skipped on its own: the other keys are still copied, and
        // whatever the store held under this key stays.
        if (CountCharacters(text) > MAX_VALUE_CHARACTERS) continue;
        store.SetString(key, std::move(text));
        ++stored;
    }
    return stored;
}
