#include "book_information.h"

#include "field_limits.h"
#include "file_routines.h"
#include "gbk_path.h"
#include "intermediate_files.h"
#include "little_endian.h"

namespace quendra {
namespace {

bool WriteLengthRecord(AppState& app, std::string_view name, std::string_view text) {
    if (!FitsField(app.ui, "\"" + std::string(name) + "\" 的长度", static_cast<std::int64_t>(text.size()), 2)) {
        return false;
    }
    std::optional<OutputFile> file = CreateAllFile(app.ui, app.workDir, name);
    if (!file) return false;
    file->Write(LittleEndian16(static_cast<std::uint16_t>(text.size())));
    file->Write(text);
    return file->Close();
}

}  // namespace

bool WriteLibTitleRecord(AppState& app, const FlagLine& flag) {
    std::string_view name = flag.packageName;
    std::size_t underscore = FindLastCharacter(name, '_');
    std::string_view shortName =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    return WriteLengthRecord(app, "lib1.info", std::string(shortName) + '\t' + flag.bookInformation + '\t');
}

bool WriteLibIndex(AppState& app) {
    std::optional<OutputFile> index = CreateAllFile(app.ui, app.workDir, kBookIndexFile);
    if (!index) return false;
    index->Write(LittleEndian32(1));
    index->Write(LittleEndian32(8));
    std::optional<FileBuffer> title = ReadAllFile(app.ui, app.workDir, "lib1.info");
    if (!title) return false;
    index->Write(title->view());
    return index->Close();
}

std::optional<VersionLine> WriteLibInfoRecord(AppState& app, std::string_view packageName) {
    // The record stands with its placeholder length before "Version.txt" is
    // read, so a merge without a version line still leaves its file.
    std::optional<OutputFile> file = CreateAllFile(app.ui, app.workDir, kBookInformationFile);
    if (!file) return std::nullopt;
    file->Write(LittleEndian16(0));
    std::optional<VersionLine> version = ReadVersionLine(app);
    if (!version) return std::nullopt;
    std::string text = std::string(packageName) + '\t' + version->edition + '\t' + version->grade + '\0';
    if (!FitsField(app.ui, "\"lib.info\" 的长度", static_cast<std::int64_t>(text.size()), 2)) return std::nullopt;
    file->Write(text);
    file->Seek(0);
    file->Write(LittleEndian16(static_cast<std::uint16_t>(text.size())));
    if (!file->Close()) return std::nullopt;
    return version;
}

}  // namespace quendra
