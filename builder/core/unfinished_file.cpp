#include "unfinished_file.h"

#include "gbk_path.h"
#include "host_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

namespace quendra {
namespace {

constexpr int kAttempts = 100;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kPrefix = "quendra-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLetters = 6;

// The folder of `path` with its separator, empty for a bare name.
std::string_view FolderPrefix(std::string_view path) {
    std::size_t separator = FindLastCharacter(path, '\\');
    return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

// "quendra-" and six letters or digits, ".tmp", in the folder of `path`.
std::string FreshName(std::string_view path, std::mt19937& random) {
    std::string name(kPrefix);
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[pick(random)];
    name += kSuffix;
    return std::string(FolderPrefix(path)) + name;
}

bool IsFreshName(std::string_view name) {
    if (name.size() != kPrefix.size() + kRandomLetters + kSuffix.size()) return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    return std::ranges::all_of(name.substr(kPrefix.size(), kRandomLetters),
                               [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

bool NamesTheFileOpen(const std::string& hostPath, int descriptor) {
    struct stat named {};
    struct stat opened {};
    return ::lstat(hostPath.c_str(), &named) == 0 && ::fstat(descriptor, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A writer holds its file locked from its creation on. One that a sweep
// locked first is gone or about to go: the writer takes another name. Where
// the file system locks nothing, the writer goes on unlocked, as no sweep
// can lock the file either.
bool HoldAsWriter(int descriptor, const std::string& hostPath) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
    return NamesTheFileOpen(hostPath, descriptor);
}

void RemoveIfAbandoned(const std::string& hostPath) {
    int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat status {};
    // Shared, as a descriptor open for reading takes it on NFS too; held
    // while the file goes, so that a writer that created it meanwhile sees it.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && ::flock(descriptor, LOCK_SH | LOCK_NB) == 0 &&
        NamesTheFileOpen(hostPath, descriptor)) {
        ::unlink(hostPath.c_str());
    }
    ::close(descriptor);
}

struct FreshFile {
    std::string path;      // core path
    std::string hostPath;
    std::FILE* file = nullptr;  // none when no file could be made
};

// 0666 less the umask, as any output; never through an entry already there.
FreshFile CreateFreshFile(std::string_view path) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        FreshFile fresh;
        fresh.path = FreshName(path, random);
        fresh.hostPath = HostPath(fresh.path);
        int descriptor = CreateNewFile(fresh.hostPath);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return {};
        if (!HoldAsWriter(descriptor, fresh.hostPath)) {
            ::close(descriptor);
            continue;
        }
        fresh.file = ::fdopen(descriptor, "wb");
        if (fresh.file == nullptr) {
            ::close(descriptor);
            ::unlink(fresh.hostPath.c_str());
        }
        return fresh;
    }
    return {};
}

}  // namespace

void RemoveAbandonedFiles(std::string_view folder) {
    std::filesystem::path hostFolder = HostPath(folder);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(hostFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsFreshName(entry->path().filename().string())) RemoveIfAbandoned(entry->path().string());
    }
}

UnfinishedFile::UnfinishedFile(UserInterface& ui, std::string_view path) : ui_(ui), path_(path) {
    if (RefuseLongPath(ui, path_)) return;
    RemoveAbandonedFiles(FolderPrefix(path_));
    {
        // A signal between the creation and RemovedOnSignal would leave the file.
        HeldBackSignals heldBack;
        FreshFile fresh = CreateFreshFile(path_);
        if (fresh.file != nullptr) {
            removedOnSignal_ = std::make_unique<RemovedOnSignal>(fresh.hostPath);
            temporary_ = std::move(fresh.path);
            output_.emplace(ui, path_, fresh.file);
            return;
        }
    }
    ui.ReportFileFailure("not create " + DisplayPath(path_));
}

UnfinishedFile::~UnfinishedFile() {
    // The file goes anyway: a write it lost matters no more.
    if (output_) static_cast<void>(output_->Close());
    Discard();
}

void UnfinishedFile::Discard() {
    if (temporary_.empty()) return;
    // A file that stays is reported as a failure in turn.
    static_cast<void>(RemoveOutputFile(ui_, temporary_));
    temporary_.clear();
}

bool UnfinishedFile::Complete() {
    if (!output_ || temporary_.empty()) return false;
    if (!output_->Close()) {
        Discard();
        return false;
    }
    std::string temporary = std::exchange(temporary_, {});
    bool replaced = ReplaceFile(ui_, temporary, path_);
    removedOnSignal_.reset();
    return replaced;
}

}  // namespace quendra
