#include "host_path.h"

#include "text_encoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace quendra {
namespace {

enum class NameForm { kUtf8, kGbk, kNeither };

// A name that is UTF-8 is read so, although its bytes may be GBK too.
NameForm FormOf(std::string_view name) {
    if (IsUtf8(name)) return NameForm::kUtf8;
    return IsGbk(name) ? NameForm::kGbk : NameForm::kNeither;
}

// A GBK name goes by characters: a trail byte may be a letter or 0x5C,
// while UTF-8 has no ASCII byte inside a character.
std::size_t CharacterLength(std::string_view name, std::size_t i, NameForm form) {
    return form == NameForm::kGbk ? GbkCharacterLength(name, i) : 1;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b, NameForm form) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        std::size_t length = CharacterLength(a, i, form);
        bool same = length == 1 ? LowerAscii(a[i]) == LowerAscii(b[i]) : a.substr(i, length) == b.substr(i, length);
        if (!same) return false;
        i += length;
    }
    return true;
}

bool HoldsBackslash(std::string_view name, NameForm form) {
    for (std::size_t i = 0; i < name.size(); i += CharacterLength(name, i, form)) {
        if (name[i] == '\\') return true;
    }
    return false;
}

constexpr std::string_view kNeitherRefusal = "the name is neither UTF-8 nor GBK";
constexpr std::string_view kBackslashRefusal = "the name holds a backslash, which separates folders in the builder";
constexpr std::string_view kTwinRefusal = "the name is in GBK, and another entry has the same name in UTF-8";

// Each byte that is not ASCII as \xHH.
std::string EscapedName(std::string_view name) {
    return EscapedBytes(name, [](unsigned char byte) { return byte >= 0x80; });
}

std::string CoreNameOf(std::string_view hostName, NameForm form) {
    return form == NameForm::kGbk ? std::string(hostName) : Utf8ToGb18030(hostName);
}

FolderEntry EntryOf(const std::string& hostName, bool isFolder, const std::set<std::string>& hostNames) {
    NameForm form = FormOf(hostName);
    if (form == NameForm::kNeither) return {EscapedName(hostName), isFolder, kNeitherRefusal};
    FolderEntry entry{CoreNameOf(hostName, form), isFolder, {}};
    if (HoldsBackslash(hostName, form)) {
        entry.refusal = kBackslashRefusal;
    } else if (form == NameForm::kGbk && hostNames.contains(GbkToUtf8(hostName))) {
        entry.refusal = kTwinRefusal;  // HostPath finds the UTF-8 one first
    }
    return entry;
}

// Whether a host's name equals a component up to ASCII case, read as UTF-8
// or as GBK bytes (a name may be both).
bool NamesIgnoringCase(std::string_view hostName, std::string_view utf8Component, std::string_view coreComponent) {
    return (IsUtf8(hostName) && SameIgnoringAsciiCase(hostName, utf8Component, NameForm::kUtf8)) ||
           (IsGbk(hostName) && SameIgnoringAsciiCase(hostName, coreComponent, NameForm::kGbk));
}

// The name of the entry of `folder` that the core names by `component`
// (given in UTF-8): the component itself, else its GBK bytes, else the first
// in byte order of the entries equal to either up to ASCII case; nothing
// when none is.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& component) {
    std::error_code error;
    auto exists = [&](const std::string& name) { return fs::exists(fs::symlink_status(folder / name, error)); };
    if (exists(component)) return component;
    // GBK bytes may read as UTF-8 too ("目录" as "Ŀ¼"): a listing names such
    // a file by its UTF-8 reading, a cell finds it by either.
    std::string core = Utf8ToGb18030(component);
    if (core != component && IsGbk(core) && exists(core)) return core;
    std::optional<std::string> match;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (NamesIgnoringCase(name, component, core) && (!match || name < *match)) match = std::move(name);
    }
    return match;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// A link counts as what it leads to, as a folder's path through it is walked.
bool IsFolder(int folder, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    struct stat status {};
    return ::fstatat(folder, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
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
        if (!missing) {
            std::optional<std::string> found = FindEntry(resolved, component);
            missing = !found;
            if (found) component = std::move(*found);
        }
        resolved /= component;
    }
    std::string result = resolved.string();
    if (unixPath.back() == '/' && result.back() != '/') result += '/';
    return result;
}

std::string CorePath(std::string_view hostPath) {
    std::string core;
    for (std::size_t start = 0;;) {
        std::size_t slash = hostPath.find('/', start);
        std::string_view name = hostPath.substr(start, slash - start);
        core += CoreNameOf(name, FormOf(name));
        if (slash == std::string_view::npos) return core;
        core += '\\';
        start = slash + 1;
    }
}

std::string DisplayPath(std::string_view gbkPath) {
    return Utf8ToGb18030(ReplaceAll(GbkToUtf8(gbkPath), '\\', '/'));
}

std::string EscapedBytes(std::string_view text, bool (*escaped)(unsigned char byte)) {
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (!escaped(byte)) {
            shown += c;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        shown += hex;
    }
    return shown;
}

FolderListing ListFolder(std::string_view gbkFolder) {
    int descriptor = ::open(HostPath(gbkFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) return {FolderState::kMissing, {}};
    return ListOpenFolder(descriptor);
}

FolderListing ListOpenFolder(int descriptor) {
    std::unique_ptr<DIR, FolderCloser> folder(descriptor < 0 ? nullptr : ::fdopendir(descriptor));
    if (!folder) {
        if (descriptor >= 0) ::close(descriptor);
        return {FolderState::kUnreadable, {}};
    }
    std::vector<std::pair<std::string, bool>> hostEntries;  // name, is a folder
    for (errno = 0; const dirent* entry = ::readdir(folder.get()); errno = 0) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        hostEntries.emplace_back(name, IsFolder(::dirfd(folder.get()), *entry));
    }
    if (errno != 0) return {FolderState::kUnreadable, {}};
    std::set<std::string> hostNames;
    for (const auto& entry : hostEntries) hostNames.insert(entry.first);
    FolderListing listing;
    for (const auto& [name, isFolder] : hostEntries) listing.entries.push_back(EntryOf(name, isFolder, hostNames));
    // A refused twin sorts after the entry whose name it shares.
    std::ranges::sort(listing.entries, {}, [](const FolderEntry& entry) { return std::tie(entry.name, entry.refusal); });
    return listing;
}

}  // namespace quendra
