#include "book_path.h"

#include "host_path.h"
#include "text_encoding.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

namespace quendra {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsControlByte(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// "C:": a drive, the root of a path on the system books are prepared on.
bool IsDrive(std::string_view component) {
    if (component.size() != 2 || component[1] != ':') return false;
    char letter = static_cast<char>(component[0] | 0x20);
    return letter >= 'a' && letter <= 'z';
}

// Walks the components after the book's folder (`rest` begins with a
// separator), character by character: a GBK trail byte may be 0x5C.
BookPathFault CheckComponents(std::string_view rest) {
    int depth = 0;
    bool emptyBefore = false;  // a separator right after another one
    std::size_t start = 1;
    for (std::size_t i = 1; i <= rest.size(); i += i < rest.size() ? GbkCharacterLength(rest, i) : 1) {
        if (i < rest.size() && !IsSeparator(rest[i])) continue;
        std::string_view component = rest.substr(start, i - start);
        start = i + 1;
        if (component.empty()) {
            emptyBefore = true;
            continue;
        }
        if (emptyBefore || IsDrive(component)) return BookPathFault::kAbsolute;
        if (component == ".") continue;
        if (component != "..") {
            ++depth;
        } else if (--depth < 0) {
            return BookPathFault::kLeavesBook;
        }
    }
    return BookPathFault::kNone;
}

bool LiesIn(std::string_view folder, std::string_view path) {
    if (folder == "/") return true;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Where an open descriptor's file lies, every link resolved; empty when the
// host cannot say.
std::string DescriptorPath(int descriptor) {
    std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::string path(PATH_MAX, '\0');
    ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// What `path` adds to the book's folder as the host writes it, relative:
// UTF-8 with '/'; "." for the folder itself.
std::string RelativeHostPath(std::string_view rest) {
    // Convert before touching '\': a GBK trail byte may be 0x5C.
    std::string relative = GbkToUtf8(rest);
    std::ranges::replace(relative, '\\', '/');
    std::size_t first = relative.find_first_not_of('/');
    return first == std::string::npos ? "." : relative.substr(first);
}

// Whether the kernel was found without openat2; asked once per run.
std::atomic<bool> kernelLacksOpenat2{false};

// Opens below the folder, the kernel refusing any step out of it (EXDEV):
// "..", an absolute link or one that leads out. A rename elsewhere while
// ".." is walked makes it ask again (EAGAIN).
int OpenByKernel(int folder, const std::string& relative, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0;; ++attempt) {
        long descriptor = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
        if (descriptor >= 0) return static_cast<int>(descriptor);
        if ((errno != EAGAIN && errno != EINTR) || attempt == 8) return -1;
    }
}

// Opening never waits: a FIFO opens at once and is refused as what it is.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The opened file when it is a regular file, with its size; a folder opens
// nothing without a fault, any other kind is refused.
OpenedBookFile RegularFileOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        bool otherKind = status.st_mode != 0 && !S_ISDIR(status.st_mode);
        return {otherKind ? BookPathFault::kNotRegularFile : BookPathFault::kNone, -1};
    }
    return {BookPathFault::kNone, descriptor, static_cast<std::uint64_t>(status.st_size)};
}

}  // namespace

std::string_view BookPathFaultText(BookPathFault fault) {
    switch (fault) {
        case BookPathFault::kNone:
            return "";
        case BookPathFault::kControlByte:
            return "含有控制字符";
        case BookPathFault::kAbsolute:
            return "是绝对路径";
        case BookPathFault::kLeavesBook:
            return "用\"..\"走出了目录所在的文件夹";
        case BookPathFault::kLinkLeavesBook:
            return "经链接指向目录所在的文件夹之外";
        case BookPathFault::kNotRegularFile:
            return "不是普通文件";
    }
    return "";
}

BookPathFault CheckBookPathName(std::string_view bookFolder, std::string_view path) {
    if (!path.starts_with(bookFolder)) return BookPathFault::kLeavesBook;
    std::string_view rest = path.substr(bookFolder.size());
    for (char c : rest) {
        if (IsControlByte(c)) return BookPathFault::kControlByte;
    }
    if (rest.empty()) return BookPathFault::kNone;
    if (!IsSeparator(rest.front())) return BookPathFault::kLeavesBook;  // a sibling whose name begins alike
    return CheckComponents(rest);
}

BookFolder::BookFolder(std::string gbkFolder, BeneathOpen method)
    : path_(std::move(gbkFolder)), hostPath_(HostPath(path_)), method_(method) {
    descriptor_ = ::open(hostPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        openError_ = errno;
    } else {
        realPath_ = DescriptorPath(descriptor_);
    }
}

BookFolder::~BookFolder() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

BookFolder::Opened BookFolder::Open(std::string_view path, int flags) const {
    if (BookPathFault fault = CheckBookPathName(path_, path); fault != BookPathFault::kNone) return {fault};
    std::string relative = RelativeHostPath(path.substr(path_.size()));
    Opened opened = OpenRelative(relative, flags);
    if (opened.descriptor >= 0 || opened.error != ENOENT) return opened;
    // A name that the host holds in GBK bytes or in another case.
    std::string spelled = HostPath(path);
    if (!spelled.starts_with(hostPath_)) return opened;
    std::string respelled = spelled.substr(hostPath_.size());
    respelled.erase(0, respelled.find_first_not_of('/'));
    return respelled.empty() || respelled == relative ? opened : OpenRelative(respelled, flags);
}

BookFolder::Opened BookFolder::OpenRelative(const std::string& relative, int flags) const {
    if (descriptor_ < 0) return {BookPathFault::kNone, -1, openError_};
    if (method_ == BeneathOpen::kKernelWhereItCan && !kernelLacksOpenat2) {
        int descriptor = OpenByKernel(descriptor_, relative, flags);
        if (descriptor >= 0) return {BookPathFault::kNone, descriptor};
        if (errno == ENOSYS) kernelLacksOpenat2 = true;
        // A link on the way may still lead inside, written from the root; a
        // folder renamed again and again meanwhile is looked at as opened.
        if (errno != EXDEV && errno != ENOSYS && errno != EAGAIN) return {BookPathFault::kNone, -1, errno};
    }
    return OpenCheckingWhatOpened(relative, flags);
}

// Follows the path as the host does, then looks where what it reached lies:
// a folder swapped for a link meanwhile changes nothing of what is opened.
// The file reached is opened through its descriptor, never by its name again.
BookFolder::Opened BookFolder::OpenCheckingWhatOpened(const std::string& relative, int flags) const {
    int reached = ::openat(descriptor_, relative.c_str(), O_PATH | O_CLOEXEC);
    if (reached < 0) return {BookPathFault::kNone, -1, errno};
    Opened opened;
    std::string where = DescriptorPath(reached);
    if (where.empty() || realPath_.empty()) {
        opened.error = EACCES;
    } else if (!LiesIn(realPath_, where)) {
        opened.fault = BookPathFault::kLinkLeavesBook;
    } else {
        opened.descriptor = ::open(("/proc/self/fd/" + std::to_string(reached)).c_str(), flags);
        opened.error = opened.descriptor < 0 ? errno : 0;
    }
    ::close(reached);
    return opened;
}

OpenedBookFile OpenBookFileForReading(const BookFolder& book, std::string_view path) {
    BookFolder::Opened opened = book.Open(path, kReadFlags);
    return opened.descriptor < 0 ? OpenedBookFile{opened.fault} : RegularFileOf(opened.descriptor);
}

OpenedBookFile OpenRegularFileForReading(std::string_view gbkPath) {
    int descriptor = ::open(HostPath(gbkPath).c_str(), kReadFlags);
    return descriptor < 0 ? OpenedBookFile{} : RegularFileOf(descriptor);
}

OpenedBookFolder OpenBookFolder(const BookFolder& book, std::string_view path) {
    BookFolder::Opened opened = book.Open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool missing = opened.fault == BookPathFault::kNone && (opened.error == ENOENT || opened.error == ENOTDIR);
    return {opened.fault, opened.descriptor, missing};
}

}  // namespace quendra
