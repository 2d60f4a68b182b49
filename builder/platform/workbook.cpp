#include "workbook_reader.h"

#include "biff8_decryption.h"
#include "biff8_globals.h"
#include "biff8_sheet.h"
#include "compound_file.h"
#include "host_path.h"

#include <filesystem>
#include <fstream>
#include <map>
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

std::optional<std::string> ReadFileBytes(const std::string& hostPath) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(hostPath, failure)) return std::nullopt;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(hostPath, failure)), '\0');
    if (failure) return std::nullopt;
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<size_t>(in.gcount()) != bytes.size()) return std::nullopt;
    return bytes;
}

// The workbook stream of a BIFF8 file; an older file holds "Book" instead.
std::optional<std::string> ReadWorkbookStream(std::string_view file, std::string& problem) {
    if (!HasCompoundFileSignature(file)) {
        problem = kNotBiff8;
        return std::nullopt;
    }
    std::string damage;
    std::optional<CompoundFile> container = CompoundFile::Parse(file, damage);
    if (container && !container->HasStream(u"Workbook")) {
        problem = kNotBiff8;
        return std::nullopt;
    }
    std::optional<std::string> stream;
    if (container) stream = container->ReadStream(u"Workbook", damage);
    if (!stream) problem = "the file is damaged (" + damage + ")";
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

std::unique_ptr<Workbook> OpenWorkbook(std::string_view gbkPath, std::string& error) {
    std::optional<std::string> file = ReadFileBytes(HostPath(gbkPath));
    if (!file) {
        error = "cannot open workbook " + DisplayPath(gbkPath) + ": no such file, or it cannot be read";
        return nullptr;
    }
    return ReadWorkbook(*file, gbkPath, error);
}

}  // namespace quendra
