#include "file_routines.h"

#include "block_source.h"
#include "gbk_path.h"
#include "host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

namespace quendra {
bool RefuseLongPath(UserInterface& ui, std::string_view path) {
    if (path.size() <= kMaxPathBytes) return false;
    ui.ReportFileFailure(" the path is too long! " + DisplayPath(path));
    return true;
}

namespace {

constexpr std::size_t kOutputBufferBytes = std::size_t{64} << 10;

}  // namespace

int CreateNewFile(const std::string& hostPath) {
    return ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

OutputFile::OutputFile(UserInterface& ui, std::string path, std::FILE* file)
    : ui_(&ui), path_(std::move(path)), buffer_(new char[kOutputBufferBytes]), file_(file) {
    std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kOutputBufferBytes);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : ui_(other.ui_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      file_(std::move(other.file_)),
      position_(other.position_),
      failed_(std::exchange(other.failed_, false)),
      reported_(other.reported_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        static_cast<void>(Close());  // reported as it closes, as in the destructor
        ui_ = other.ui_;
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        file_ = std::move(other.file_);
        position_ = other.position_;
        failed_ = std::exchange(other.failed_, false);
        reported_ = other.reported_;
    }
    return *this;
}

void OutputFile::Write(const void* bytes, std::size_t count) {
    if (!failed_ && count > 0 && std::fwrite(bytes, 1, count, file_.get()) != count) failed_ = true;
    position_ += count;
}

void OutputFile::Seek(std::uint64_t position) {
    if (!failed_ && fseeko(file_.get(), static_cast<off_t>(position), SEEK_SET) != 0) failed_ = true;
    position_ = position;
}

bool OutputFile::Close() {
    if (file_ && std::fclose(file_.release()) != 0) failed_ = true;
    if (failed_ && !reported_) {
        reported_ = true;
        ui_->ReportFileFailure("not write " + DisplayPath(path_));
    }
    return !failed_;
}

InputFile::InputFile(UserInterface& ui, std::string path, std::FILE* file, std::uint64_t size)
    : ui_(&ui), path_(std::move(path)), file_(file), size_(size) {}

std::size_t InputFile::Read(std::span<char> block) {
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size_ - read_));
    std::size_t got = failed_ ? 0 : std::fread(block.data(), 1, count, file_.get());
    if (got < count) {
        Fail();
        std::memset(block.data() + got, 0, count - got);
    }
    read_ += count;
    return count;
}

void InputFile::SkipCopied(std::uint64_t count) {
    read_ += count;
    if (fseeko(file_.get(), static_cast<off_t>(read_), SEEK_SET) != 0) Fail();
}

void InputFile::Fail() {
    if (!failed_) ui_->ReportFileFailure("not open " + DisplayPath(path_));
    failed_ = true;
}

namespace {

// Bytes handed to the kernel in one call; it moves at most about 2 GiB.
constexpr std::uint64_t kKernelCopyChunk = std::uint64_t{1} << 30;

// Copies up to `count` bytes between the descriptors at the offsets given,
// leaving both descriptors' own offsets alone, and returns how many it
// copied. It stops at the first refusal (another file system, a file that
// is not a regular file, a kernel without the call), at any error and at
// an early end; the caller goes on through memory, whose reads and writes
// then report what failed, naming the right file.
std::uint64_t CopyByKernel(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t count) {
    auto in = static_cast<off_t>(fromOffset);
    auto out = static_cast<off_t>(toOffset);
    std::uint64_t copied = 0;
    while (copied < count) {
        ssize_t moved = copy_file_range(from, &in, to, &out, std::min(count - copied, kKernelCopyChunk), 0);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) break;
        copied += static_cast<std::uint64_t>(moved);
    }
    return copied;
}

// The kernel copies as fast as a block through memory, or shares the
// extents at no cost, where the two offsets fall alike in the output's
// blocks; elsewhere (the package copies from byte 32 to byte 96) it was
// measured half again as slow.
bool OffsetsFallAlike(int to, std::uint64_t fromOffset, std::uint64_t toOffset) {
    struct stat status {};
    if (::fstat(to, &status) != 0 || status.st_blksize <= 0) return false;
    auto block = static_cast<std::uint64_t>(status.st_blksize);
    return fromOffset % block == toOffset % block;
}

}  // namespace

bool CopyRest(InputFile& file, OutputFile& out, CopyMethod method) {
    if (method == CopyMethod::kKernelWhereItCan && !file.failed_ && !out.failed_ &&
        OffsetsFallAlike(fileno(out.file_.get()), file.read_, out.position_)) {
        std::uint64_t copied = 0;
        // What the stream holds goes out first, as the kernel writes after it.
        if (std::fflush(out.file_.get()) != 0) {
            out.failed_ = true;
        } else {
            copied = CopyByKernel(fileno(file.file_.get()), file.read_, fileno(out.file_.get()), out.position_,
                                  file.size_ - file.read_);
        }
        file.SkipCopied(copied);
        out.Seek(out.position_ + copied);
    }
    BlockSource rest(file);
    ForEachBlock(rest, [&out](std::span<char> block, std::uint64_t) { out.Write(block.data(), block.size()); });
    return !file.failed_;
}

bool RemoveFile(std::string_view path) {
    std::error_code error;
    std::string hostPath = HostPath(path);
    if (std::filesystem::is_directory(hostPath, error)) return false;
    std::filesystem::remove(hostPath, error);
    return !error;
}

bool RemoveOutputFile(UserInterface& ui, std::string_view path) {
    if (RemoveFile(path)) return true;
    ui.ReportFileFailure("not remove " + DisplayPath(path));
    return false;
}

bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path) {
    std::error_code error;
    std::filesystem::rename(HostPath(written), HostPath(path), error);
    if (!error) return true;
    ui.ReportFileFailure("not create " + DisplayPath(path));
    // Reported in turn when it stays; the result is false either way.
    static_cast<void>(RemoveOutputFile(ui, written));
    return false;
}

std::string AllFilePath(std::string_view workDir, std::string_view name) {
    std::string path(workDir);
    path += "\\all\\";
    path += name;
    return path;
}

namespace {

enum class Kinds { kAnyButFolders, kRegularOnly };

// The file as a stream and its size; nothing for a folder, a file of a
// kind not taken or a file that cannot be opened or measured. Regular files
// only are opened without waiting: a FIFO would wait for a writer.
std::optional<InputFile> OpenHostFile(UserInterface& ui, std::string_view path, const std::string& hostPath,
                                      Kinds kinds) {
    bool regularOnly = kinds == Kinds::kRegularOnly;
    int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK | O_NOCTTY : 0));
    struct stat status {};
    if (descriptor < 0) return std::nullopt;
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode) || (regularOnly && !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(descriptor, "rb"));
    if (!file) {
        ::close(descriptor);
        return std::nullopt;
    }
    // Reads go straight into the caller's block: files are read whole or in
    // large blocks, so a stream buffer would only copy them once more.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    off_t size = status.st_size;
    if (!S_ISREG(status.st_mode)) {  // a device or the like: measured by seeking
        size = fseeko(file.get(), 0, SEEK_END) == 0 ? ftello(file.get()) : -1;
        if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    }
    return InputFile(ui, std::string(path), file.release(), static_cast<std::uint64_t>(size));
}

std::optional<InputFile> OpenOfKinds(UserInterface& ui, std::string_view path, Kinds kinds) {
    if (RefuseLongPath(ui, path)) return std::nullopt;
    std::optional<InputFile> file = OpenHostFile(ui, path, HostPath(path), kinds);
    if (!file) ui.ReportFileFailure("not open " + DisplayPath(path));
    return file;
}

std::optional<FileBuffer> ReadOfKinds(UserInterface& ui, std::string_view path, Kinds kinds) {
    std::optional<InputFile> file = OpenOfKinds(ui, path, kinds);
    if (!file) return std::nullopt;
    return ReadWhole(ui, *file, path);
}

}  // namespace

std::optional<InputFile> OpenInputFile(UserInterface& ui, std::string_view path) {
    return OpenOfKinds(ui, path, Kinds::kAnyButFolders);
}

std::optional<InputFile> OpenWorkingFile(UserInterface& ui, std::string_view path) {
    return OpenOfKinds(ui, path, Kinds::kRegularOnly);
}

std::optional<FileBuffer> ReadWhole(UserInterface& ui, InputFile& file, std::string_view path) {
    std::optional<FileBuffer> buffer;
    try {
        buffer.emplace(static_cast<std::size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        ui.ReportFileFailure(" the file is too big! " + DisplayPath(path));
        return std::nullopt;
    }
    file.Read({buffer->data(), buffer->size()});
    if (file.Failed()) return std::nullopt;
    return buffer;
}

std::optional<FileBuffer> ReadWholeFile(UserInterface& ui, std::string_view path) {
    return ReadOfKinds(ui, path, Kinds::kAnyButFolders);
}

std::optional<FileBuffer> ReadWorkingFile(UserInterface& ui, std::string_view path) {
    return ReadOfKinds(ui, path, Kinds::kRegularOnly);
}

std::optional<FileBuffer> ReadAllFile(UserInterface& ui, std::string_view workDir, std::string_view name) {
    return ReadWorkingFile(ui, AllFilePath(workDir, name));
}

std::optional<OutputFile> CreateFileAt(UserInterface& ui, std::string_view path) {
    if (RefuseLongPath(ui, path)) return std::nullopt;
    std::string hostPath = HostPath(path);
    // What stands at the name goes first: written through, a link would
    // overwrite the file it points at and a FIFO would hold the run.
    int descriptor = -1;
    if (::unlink(hostPath.c_str()) == 0 || errno == ENOENT) descriptor = CreateNewFile(hostPath);
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        if (descriptor >= 0) ::close(descriptor);
        ui.ReportFileFailure("not create " + DisplayPath(path));
        return std::nullopt;
    }
    return OutputFile(ui, std::string(path), file);
}

std::optional<OutputFile> CreateAllFile(UserInterface& ui, std::string_view workDir, std::string_view name) {
    return CreateFileAt(ui, AllFilePath(workDir, name));
}

namespace {

// A folder as a message names it, without a trailing separator.
std::string ShownFolder(std::string_view folder) {
    return DisplayPath(FileNameOf(folder).empty() ? FolderOfPath(folder) : folder);
}

}  // namespace

FolderListing ReadOpenFolder(UserInterface& ui, std::string_view folder, int descriptor) {
    FolderListing listing = ListOpenFolder(descriptor);
    if (listing.state == FolderState::kUnreadable) ui.ReportFileFailure("not open " + ShownFolder(folder));
    return listing;
}

void ReportRefusedEntry(UserInterface& ui, std::string_view folder, const FolderEntry& entry) {
    // The entry's name is shown as it is: DisplayPath would turn a backslash in it.
    ui.ReportFileFailure("not open " + ShownFolder(folder) + "/" + entry.name + ": " + std::string(entry.refusal));
}

}  // namespace quendra
