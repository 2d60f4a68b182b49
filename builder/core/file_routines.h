// Reading whole files, reading files in blocks and creating output files,
// with the messages that every step shows when that fails. Paths are the
// core's (GBK, GB18030 for a character GBK lacks; '\'). Every failure goes through
// UserInterface::ReportFileFailure.
#pragma once

#include "host_path.h"
#include "user_interface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// Longest path the builder accepts. This code holds a path of any length;
// the limit is a rule of the books' form that editors keep to, and a path
// over it is refused with a message that names it rather than built.
inline constexpr std::size_t kMaxPathBytes = 511;

// A whole file followed by two NUL bytes that size() does not count, so its
// text can also be read as a NUL-terminated string.
class FileBuffer {
public:
    explicit FileBuffer(std::size_t size) : bytes_(size + 2, '\0') {}
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size() - 2; }
    std::string_view view() const { return {bytes_.data(), size()}; }

private:
    std::vector<char> bytes_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// How CopyRest (below) moves the bytes: by the kernel where it can, else
// through a block in memory; the second is there to compare the two.
enum class CopyMethod { kKernelWhereItCan, kThroughMemory };

class InputFile;

// A file open for writing only. A failed write is reported once, as
// "not write %s" with the file's path, when the file is closed: by Close()
// or, at the latest, when the object goes out of scope.
class OutputFile {
public:
    OutputFile(UserInterface& ui, std::string path, std::FILE* file);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    // A failure is reported as it closes; the owner that needs to know closes first.
    ~OutputFile() { static_cast<void>(Close()); }

    void Write(const void* bytes, std::size_t count);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // Where the next write goes, counted from the file's start.
    std::uint64_t Position() const { return position_; }
    void Seek(std::uint64_t position);
    // Flushes and closes; false, reported as "not write %s", when any write
    // or the closing failed.
    [[nodiscard]] bool Close();
    bool Failed() const { return failed_; }

private:
    friend bool CopyRest(InputFile& file, OutputFile& out, CopyMethod method);

    UserInterface* ui_;
    std::string path_;  // GBK, '\'
    // The stream's buffer: the steps write a text in many small pieces, and
    // stdio's own buffer of one page would make a system call of each page.
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t position_ = 0;
    bool failed_ = false;
    bool reported_ = false;
};

// A file open for reading, read from its start to its end in blocks, so that
// reading a file of any size takes no more memory than the caller's block.
class InputFile {
public:
    InputFile(UserInterface& ui, std::string path, std::FILE* file, std::uint64_t size);

    // The size measured when the file was opened; no more is read.
    std::uint64_t Size() const { return size_; }
    // Fills the block with the next bytes, or with what is left of the size,
    // and returns the count. A file that fails or ends before its size is
    // reported once as "not open %s"; its missing bytes read as NUL, so that
    // a record that already counted the size stays whole.
    std::size_t Read(std::span<char> block);
    bool Failed() const { return failed_; }

private:
    friend bool CopyRest(InputFile& file, OutputFile& out, CopyMethod method);
    // Counts bytes that were copied past the stream as read.
    void SkipCopied(std::uint64_t count);
    void Fail();

    UserInterface* ui_;
    std::string path_;  // GBK, '\'
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t size_;
    std::uint64_t read_ = 0;
    bool failed_ = false;
};

// Hands what is left of `file` to `out` at its position, all of it when
// nothing has been read yet. Where the two positions fall alike in the
// output's blocks, the kernel copies without the bytes passing through
// memory (on file systems that share extents it copies nothing at all);
// elsewhere, and where it refuses, fails or finds the file ended early, the rest is
// read and written a block at a time, so that every failure is reported as
// the two files report it. False, after "not open %s", when the file cannot
// be read whole; a failed write shows when `out` closes.
[[nodiscard]] bool CopyRest(InputFile& file, OutputFile& out, CopyMethod method = CopyMethod::kKernelWhereItCan);

// Opens a new file for writing, 0666 less the umask, and returns its
// descriptor (close-on-exec), or -1 when something is there already, even
// a dangling link.
int CreateNewFile(const std::string& hostPath);

// Removes the file if it is there; a folder of that name stays. False when
// something of that name is still there.
[[nodiscard]] bool RemoveFile(std::string_view path);

// The same for a file the builder writes, which must not stand for this
// run's: "not remove %s" and false when something of that name stays.
[[nodiscard]] bool RemoveOutputFile(UserInterface& ui, std::string_view path);

// Gives the whole file `written` the name `path`, in place of a file of
// that name; "not create %s" and false, with `written` removed, when it
// cannot.
[[nodiscard]] bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path);

// Shows " the path is too long! %s" and returns true for a path over
// kMaxPathBytes.
[[nodiscard]] bool RefuseLongPath(UserInterface& ui, std::string_view path);

// The path of a file in the folder "all" below the working folder.
std::string AllFilePath(std::string_view workDir, std::string_view name);

// Reads the opened file whole; " the file is too big! %s" with `path` when
// no buffer holds it, or "not open %s" when it cannot be read, and nothing.
std::optional<FileBuffer> ReadWhole(UserInterface& ui, InputFile& file, std::string_view path);

// Each shows "not open %s", " the file is too big! %s" or " the path is too
// long! %s" on failure and returns nothing.
std::optional<FileBuffer> ReadWholeFile(UserInterface& ui, std::string_view path);
// A file of the working folder, as OpenWorkingFile takes it.
std::optional<FileBuffer> ReadWorkingFile(UserInterface& ui, std::string_view path);
// A file of "all", as OpenWorkingFile takes it.
std::optional<FileBuffer> ReadAllFile(UserInterface& ui, std::string_view workDir, std::string_view name);

// Opens a file for reading and measures it. Shows " the path is too long! %s"
// or "not open %s" (a folder is not a file) and returns nothing on failure.
std::optional<InputFile> OpenInputFile(UserInterface& ui, std::string_view path);
// The same for a file that the builder and the editor keep in the working
// folder or in "all": a regular file only, opened without waiting, so that
// a FIFO or a device put there cannot hold the run.
std::optional<InputFile> OpenWorkingFile(UserInterface& ui, std::string_view path);

// Creates the file afresh, in place of what stands at its name (a file, a
// link, a FIFO: it is removed, never written through; a folder stays);
// "not create %s" on failure.
std::optional<OutputFile> CreateFileAt(UserInterface& ui, std::string_view path);
std::optional<OutputFile> CreateAllFile(UserInterface& ui, std::string_view workDir, std::string_view name);

// Lists the folder of that path, already opened (see ListOpenFolder). One
// that cannot be listed is reported as "not open %s" and holds no entry.
FolderListing ReadOpenFolder(UserInterface& ui, std::string_view folder, int descriptor);

// Shows "not open %s: " and why, for an entry of the folder that the caller
// would take but that the core has no name for (see FolderEntry).
void ReportRefusedEntry(UserInterface& ui, std::string_view folder, const FolderEntry& entry);

}  // namespace quendra
