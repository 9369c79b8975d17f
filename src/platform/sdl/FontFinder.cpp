/*
 * Looks through the file system for fonts and returns paths, without opening a font.
 * RegularCandidates joins the explicit choices with what TrueTypeFilesUnder finds, and BoldFor
 * derives a bold partner from the chosen regular path. File system errors reported through error
 * codes count as "not there" instead of throwing.
 */
#include "platform/sdl/FontFinder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsStyled(const std::string& fileName) {
    const std::string n = Lower(fileName);
    // The words match anywhere in the file name, so "DejaVuSansMono.ttf" counts as styled; folder
    // names are not looked at.
    for (const char* word : {"bold", "italic", "oblique", "light", "thin", "black", "condensed", "mono"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<std::string> FontFinder::RegularCandidates(const std::string& configured,
                                                       const char* fromEnvironment,
                                                       const std::string& fontDir) {
    std::vector<std::string> out;
    auto add = [&](const std::string& path) {
        // The first mention of a path keeps its place, so a configured font found again in the
        // folder scan stays in front.
        if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    };
    add(configured);
    if (fromEnvironment) add(fromEnvironment);
    if (Exists(SYSTEM_REGULAR)) add(SYSTEM_REGULAR);
    for (const std::string& path : TrueTypeFilesUnder(fontDir)) add(path);
    return out;
}

std::string FontFinder::BoldFor(const std::string& regular) {
    if (regular == SYSTEM_REGULAR) return Exists(SYSTEM_BOLD) ? SYSTEM_BOLD : "";
    const fs::path p(regular);
    // "/a/X.ttf" becomes "/a/X-Bold.ttf", in the same folder and with the extension's case kept.
    const fs::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    return Exists(bold.string()) ? bold.string() : "";
}

std::vector<std::string> FontFinder::TrueTypeFilesUnder(const std::string& dir) {
    std::vector<std::string> upright, styled;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    // A folder that cannot be opened sets ec, so the loop is skipped and the list is empty; a
    // failed step ends the scan with what was found so far.
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        if (Lower(p.extension().string()) != ".ttf") continue;
        (IsStyled(p.filename().string()) ? styled : upright).push_back(p.string());
    }
    // Directory order is unspecified, so sorting is what makes the choice repeatable.
    std::sort(upright.begin(), upright.end());
    std::sort(styled.begin(), styled.end());
    upright.insert(upright.end(), styled.begin(), styled.end());
    return upright;
}

}  // namespace platform
