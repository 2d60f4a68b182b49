#include "package_file.h"

#include "book_texts.h"
#include "field_limits.h"
#include "file_routines.h"
#include "gbk_path.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "library_head.h"
#include "little_endian.h"
#include "source_date.h"
#include "subjects.h"
#include "tables_being_made.h"
#include "text_encoding.h"
#include "unfinished_file.h"

#include <cstdio>
#include <ctime>

namespace quendra {
namespace {

constexpr std::size_t kBuildTimeField = 18;
constexpr std::size_t kBuildTimeDigits = 12;  // and a NUL
constexpr std::size_t kNameField = 38;
constexpr std::size_t kNameBytes = 22;

// The host's file systems hold a file name of at most this many bytes, of
// its UTF-8 form.
constexpr std::size_t kMaxHostNameBytes = 255;

// A name that holds a folder separator would put the package elsewhere.
bool IsPlainName(std::string_view name) {
    return FindLastCharacter(name, '\\') == std::string_view::npos && name.find('/') == std::string_view::npos;
}

// The book number field holds a 32-bit number, a negative one as its two's
// complement.
std::int64_t BookNumberField(std::int64_t number) {
    return number < 0 && number >= INT32_MIN ? number + (std::int64_t{1} << 32) : number;
}

// True, after a message that says how long the package name may be, when
// the package's file name is too long for the host.
bool RefuseLongFileName(AppState& app, std::string_view fileName, std::string_view extension) {
    std::size_t bytes = GbkToUtf8(fileName).size();
    if (bytes <= kMaxHostNameBytes) return false;
    app.ui.ShowMessage("\"" + DisplayPath(FlagFilePath(app)) + "\" 文件中第2行的包名太长: 加上扩展名\"" +
                       std::string(extension) + "\"有" + std::to_string(bytes) + "字节, 文件名最多" +
                       std::to_string(kMaxHostNameBytes) + "字节 (汉字每个3字节), 包名最多" +
                       std::to_string(kMaxHostNameBytes - extension.size()) + "字节 !");
    return true;
}

// The library to be packed, with its head already read.
struct LibraryToPack {
    InputFile file;
    std::string head;
};

// The library, once it is known to begin with a library head and to fit
// the head's size field.
std::optional<LibraryToPack> OpenLibrary(AppState& app) {
    std::string path = AllFilePath(app.workDir, kMergedLibraryFile);
    std::optional<InputFile> file = OpenWorkingFile(app.ui, path);
    if (!file) return std::nullopt;
    std::string head(kLibraryHeadBytes, '\0');
    head.resize(file->Read(head));
    if (file->Failed()) return std::nullopt;
    if (file->Size() < kLibraryPartsStart || !BeginsWithLibraryHead(head)) {
        app.ui.ShowMessage("\"" + DisplayPath(path) + "\" 没有总库文件头, 请先合总库 !");
        return std::nullopt;
    }
    if (!FitsField(app.ui, "\"lib.bin\" 的大小", static_cast<std::int64_t>(file->Size()), 4)) return std::nullopt;
    return LibraryToPack{std::move(*file), std::move(head)};
}

// The package takes its name only when whole, so that a full disk or a run
// ended halfway leaves the package of the last build as it was.
bool WritePackage(AppState& app, const std::string& path, const std::string& head, LibraryToPack& library) {
    UnfinishedFile package(app.ui, path);
    if (!package.Created()) return false;
    package.Output().Write(head);
    package.Output().Write(library.head);
    return CopyRest(library.file, package.Output()) && package.Complete();
}

}  // namespace

std::string PackageHead(std::uint32_t librarySize, std::string_view buildTime, std::string_view fileName,
                        std::uint32_t bookNumber) {
    std::string head(kPackageHeadBytes, '\0');
    head.replace(0, 4, ".bin");
    head.replace(8, 4, "V2.1");
    PutLittleEndianAt(head, 12, librarySize, 4);
    PutLittleEndianAt(head, 16, kPackageHeadBytes, 2);
    std::string_view digits = buildTime.substr(0, kBuildTimeDigits);
    head.replace(kBuildTimeField, digits.size(), digits);
    head[34] = 1;
    std::string_view name = CutAtCharacter(fileName, kNameBytes);
    head.replace(kNameField, name.size(), name);
    PutLittleEndianAt(head, 60, bookNumber, 4);
    return head;
}

std::string BuildTime() {
    std::tm parts{};
    if (std::optional<std::uint64_t> epoch = SourceDateEpoch()) {
        auto moment = static_cast<std::time_t>(*epoch);
        gmtime_r(&moment, &parts);
    } else {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &parts);
    }
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.4d%.2d%.2d%.2d%.2d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min);
    // The head holds twelve digits; a year beyond 9999 cannot be told.
    return std::string(digits).substr(0, kBuildTimeDigits);
}

StepOutcome OnAddFileHeader(AppState& app) {
    if (TablesStillBeingMade(app)) return StepOutcome::kEndedEarly;
    std::optional<FlagLine> flag = ReadFlagLine(app);
    if (!flag) return StepOutcome::kEndedEarly;
    // An empty name would make a hidden file of the extension alone.
    if (flag->packageName.empty()) {
        app.ui.ShowMessage("\"" + DisplayPath(FlagFilePath(app)) + "\" 文件中第2行没有包名 !");
        return StepOutcome::kEndedEarly;
    }
    if (!IsPlainName(flag->packageName)) {
        app.ui.ShowMessage("\"" + DisplayPath(FlagFilePath(app)) + "\" 文件中第2行的包名含有路径分隔符 !");
        return StepOutcome::kEndedEarly;
    }
    if (!FitsField(app.ui, "\"" + DisplayPath(FlagFilePath(app)) + "\" 中的书号", BookNumberField(flag->bookNumber),
                   4)) {
        return StepOutcome::kEndedEarly;
    }
    std::optional<VersionLine> version = ReadVersionLine(app);
    if (!version) return StepOutcome::kEndedEarly;
    std::optional<Subject> subject = FindSubject(version->subject);
    if (!subject) {
        app.ui.ShowMessage(UnknownSubjectMessage(version->subject));
        return StepOutcome::kEndedEarly;
    }
    std::string fileName = flag->packageName + std::string(subject->extension);
    if (RefuseLongFileName(app, fileName, subject->extension)) return StepOutcome::kEndedEarly;
    std::optional<LibraryToPack> library = OpenLibrary(app);
    if (!library) return StepOutcome::kEndedEarly;
    std::string head = PackageHead(static_cast<std::uint32_t>(library->file.Size()), BuildTime(), fileName,
                                   static_cast<std::uint32_t>(BookNumberField(flag->bookNumber)));
    WaitCursor waitCursor(app.ui);
    if (!WritePackage(app, SpreadsheetFolder(app.sheetPath) + "\\" + fileName, head, *library)) {
        return StepOutcome::kEndedEarly;
    }
    waitCursor.End();
    app.ui.ShowMessage("Add File HeadOK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
