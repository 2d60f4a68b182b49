#include "host_path.h"

#include "text_encoding.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace quendra {
namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// The name of `folder`'s entry that equals `component` up to ASCII case, or
// the component itself when there is none. Of several such entries the first
// in byte order wins, so that the choice does not depend on the folder's order.
std::string MatchInFolder(const fs::path& folder, const std::string& component) {
    std::optional<std::string> match;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (SameIgnoringAsciiCase(name, component) && (!match || name < *match)) match = std::move(name);
    }
    return match.value_or(component);
}

std::string ReplaceAll(std::string text, char from, char to) {
    std::ranges::replace(text, from, to);
    return text;
}

}  // namespace

std::string HostPath(std::string_view gbkPath) {
    // Convert before touching '\': a GBK trail byte may be 0x5C.
    std::string unixPath = ReplaceAll(GbkToUtf8(gbkPath), '\\', '/');
    std::error_code error;
    if (unixPath.empty() || fs::exists(fs::symlink_status(unixPath, error))) return unixPath;

    fs::path resolved = unixPath.front() == '/' ? fs::path("/") : fs::path();
    bool missing = false;  // once a component is missing, its children are too
    for (const fs::path& part : fs::path(unixPath).relative_path()) {
        std::string component = part.string();
        if (component.empty()) continue;
        if (!missing && !fs::exists(fs::symlink_status(resolved / component, error))) {
            component = MatchInFolder(resolved, component);
            missing = !fs::exists(fs::symlink_status(resolved / component, error));
        }
        resolved /= component;
    }
    std::string result = resolved.string();
    if (unixPath.back() == '/' && result.back() != '/') result += '/';
    return result;
}

std::string CorePath(std::string_view hostPath) {
    return Utf8ToGb18030(ReplaceAll(std::string(hostPath), '/', '\\'));
}

std::string DisplayPath(std::string_view gbkPath) {
    return Utf8ToGb18030(ReplaceAll(GbkToUtf8(gbkPath), '\\', '/'));
}

std::vector<FolderEntry> ListFolder(std::string_view gbkFolder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(HostPath(gbkFolder), error), end; !error && it != end; it.increment(error)) {
        entries.push_back({Utf8ToGb18030(it->path().filename().string()), it->is_directory(error)});
    }
    std::ranges::sort(entries, {}, &FolderEntry::name);
    return entries;
}

}  // namespace quendra
