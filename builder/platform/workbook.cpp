#include "workbook_reader.h"

#include "biff8_decryption.h"
#include "biff8_globals.h"
#include "biff8_sheet.h"
#include "compound_file.h"
#include "host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>
#include <optional>

namespace quendra {
namespace {

constexpr const char* kNotBiff8 = "not an Excel 97-2003 (BIFF8) workbook";

// Every worksheet is read as the workbook opens: a spreadsheet program
// refuses a damaged file before the export has emptied any text. Sheets
// listed at one offset are read once.
class Biff8Workbook final : public Workbook {
public:
    Biff8Workbook(std::string gbkPath, WorkbookGlobals globals)
        : path_(std::move(gbkPath)), globals_(std::move(globals)) {}

    // False with `error` set when a worksheet is damaged.
    bool ReadWorksheets(std::string_view stream, std::string& error);
    const Worksheet* Sheet(int position, std::string& error) override;

private:
    std::string path_;
    WorkbookGlobals globals_;  // the worksheets refer to its shared strings and formats
    std::vector<std::shared_ptr<const Biff8Worksheet>> sheets_;
};

bool Biff8Workbook::ReadWorksheets(std::string_view stream, std::string& error) {
    std::map<uint32_t, std::shared_ptr<const Biff8Worksheet>> sheetsByOffset;
    for (uint32_t offset : globals_.worksheetOffsets) {
        std::shared_ptr<const Biff8Worksheet>& sheet = sheetsByOffset[offset];
        std::string damage;
        if (!sheet) sheet = Biff8Worksheet::Read(stream, offset, globals_, damage);
        if (!sheet) {
            error = "cannot read worksheet " + std::to_string(sheets_.size() + 1) + " of workbook " +
                    DisplayPath(path_) + ": the file is damaged (" + damage + ")";
            return false;
        }
        sheets_.push_back(sheet);
    }
    return true;
}

const Worksheet* Biff8Workbook::Sheet(int position, std::string& error) {
    if (position < 1 || static_cast<size_t>(position) > sheets_.size()) {
        error = "workbook " + DisplayPath(path_) + " has no worksheet " + std::to_string(position);
        return nullptr;
    }
    return sheets_[static_cast<size_t>(position) - 1].get();
}

// A workbook file open for reading, with its size.
struct WorkbookFile {
    int descriptor = -1;
    uint64_t size = 0;
};

// Only a regular file is read: a FIFO or a device named so is no workbook.
std::optional<WorkbookFile> WorkbookFileOf(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return WorkbookFile{descriptor, static_cast<uint64_t>(status.st_size)};
}

// Reads the next `count` bytes of the file; false when they cannot all be read.
bool ReadInto(WorkbookFile& file, char* bytes, uint64_t count) {
    while (count > 0) {
        ssize_t got = ::read(file.descriptor, bytes, static_cast<size_t>(std::min<uint64_t>(count, 1u << 30)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<uint64_t>(got);
    }
    return true;
}

// The whole file, whose header has been read; nothing when the rest cannot be.
std::optional<std::string> ReadWhole(WorkbookFile& file, std::string_view header) {
    std::string bytes(static_cast<size_t>(file.size), '\0');
    std::copy(header.begin(), header.end(), bytes.begin());
    if (!ReadInto(file, bytes.data() + header.size(), bytes.size() - header.size())) return std::nullopt;
    return bytes;
}

// What the container's header tells of a file before the rest is read, so
// that a file that is no workbook, or larger than any workbook can be, is
// refused without taking its size in memory. Nothing when it may be read.
std::optional<std::string> HeaderProblem(std::string_view header, uint64_t fileSize) {
    if (!HasCompoundFileSignature(header)) return kNotBiff8;
    std::string damage;
    if (!CheckCompoundFileHeader(header, damage)) return "the file is damaged (" + damage + ")";
    uint64_t largest = LargestCompoundFile(header);
    if (fileSize > largest) {
        return "the file is larger than an Excel 97-2003 workbook can be (" + std::to_string(fileSize) +
               " bytes; its format allows " + std::to_string(largest) + ")";
    }
    return std::nullopt;
}

// The workbook stream of a BIFF8 file. Older versions name it "Book", and
// so do some report writers for BIFF8: a "Book" stream is taken when there
// is no "Workbook" stream and its BOF says BIFF8.
std::optional<std::string> ReadWorkbookStream(std::string_view file, std::string& problem) {
    if (!HasCompoundFileSignature(file)) {
        problem = kNotBiff8;
        return std::nullopt;
    }
    std::string damage;
    std::optional<CompoundFile> container = CompoundFile::Parse(file, damage);
    std::u16string_view name = container && !container->HasStream(u"Workbook") ? u"Book" : u"Workbook";
    if (container && !container->HasStream(name)) {
        problem = kNotBiff8;
        return std::nullopt;
    }
    std::optional<std::string> stream;
    if (container) stream = container->ReadStream(name, damage);
    if (!stream) {
        problem = "the file is damaged (" + damage + ")";
    } else if (name == u"Book" && !BeginsAsBiff8(*stream)) {
        problem = kNotBiff8;
        stream.reset();
    }
    return stream;
}

}  // namespace

std::unique_ptr<Workbook> ReadWorkbook(std::string_view bytes, std::string_view gbkPath, std::string& error) {
    std::string prefix = "cannot open workbook " + DisplayPath(gbkPath) + ": ";
    std::string problem;
    std::optional<std::string> stream = ReadWorkbookStream(bytes, problem);
    if (!stream) {
        error = prefix + problem;
        return nullptr;
    }
    switch (DecryptWithDefaultPassword(*stream)) {
        case StreamProtection::kNone:
        case StreamProtection::kDecrypted:
            break;
        case StreamProtection::kPasswordNeeded:
            error = prefix + "the workbook is protected by a password; save it without one";
            return nullptr;
        case StreamProtection::kDamaged:
            error = prefix + "the file is damaged (its password record is too short)";
            return nullptr;
    }
    WorkbookGlobals globals;
    std::string damage;
    switch (ReadWorkbookGlobals(*stream, globals, damage)) {
        case GlobalsResult::kRead: {
            auto workbook = std::make_unique<Biff8Workbook>(std::string(gbkPath), std::move(globals));
            if (!workbook->ReadWorksheets(*stream, error)) return nullptr;
            return workbook;
        }
        case GlobalsResult::kNotBiff8:
            error = prefix + kNotBiff8;
            break;
        case GlobalsResult::kDamaged:
            error = prefix + "the file is damaged (" + damage + ")";
            break;
    }
    return nullptr;
}

std::unique_ptr<Workbook> OpenWorkbookFrom(int descriptor, std::string_view gbkPath, std::string& error) {
    std::string prefix = "cannot open workbook " + DisplayPath(gbkPath) + ": ";
    const std::string unreadable = prefix + "no such file, or it cannot be read";
    std::optional<WorkbookFile> file = WorkbookFileOf(descriptor);
    std::string header(static_cast<size_t>(std::min<uint64_t>(file ? file->size : 0, kCompoundFileHeaderBytes)), '\0');
    if (!file || !ReadInto(*file, header.data(), header.size())) {
        error = unreadable;
        return nullptr;
    }
    if (std::optional<std::string> problem = HeaderProblem(header, file->size)) {
        error = prefix + *problem;
        return nullptr;
    }
    // A file that the format allows may still be more than the memory holds.
    try {
        std::optional<std::string> bytes = ReadWhole(*file, header);
        if (!bytes) {
            error = unreadable;
            return nullptr;
        }
        return ReadWorkbook(*bytes, gbkPath, error);
    } catch (const std::bad_alloc&) {
        error = prefix + "the file is too large to be read into memory (" + std::to_string(file->size) + " bytes)";
        return nullptr;
    }
}

std::unique_ptr<Workbook> OpenWorkbook(std::string_view gbkPath, std::string& error) {
    int descriptor = ::open(HostPath(gbkPath).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    std::unique_ptr<Workbook> workbook = OpenWorkbookFrom(descriptor, gbkPath, error);
    if (descriptor >= 0) ::close(descriptor);
    return workbook;
}

}  // namespace quendra
