#include "library_merge.h"

#include "block_source.h"
#include "book_information.h"
#include "field_limits.h"
#include "file_routines.h"
#include "intermediate_files.h"
#include "library_head.h"
#include "subjects.h"
#include "tables_being_made.h"
#include "text_fields.h"
#include "unfinished_file.h"

#include <algorithm>
#include <array>
#include <string>

namespace quendra {
namespace {

// What the merge reads, in its order: a part is copied into "lib.bin" and
// its offset goes into its field; an offset text only gives the number at
// its start. A field is written only for a file that is not empty, unless
// it is marked always (then an empty part gets the next part's offset).
struct MergedFile {
    std::string_view name;
    bool isPart;
    std::size_t field;  // offset in "lib.bin"
    unsigned fieldBytes;
    bool always;
    std::size_t sizeField;  // the part's size (u16); 0 for none
};

constexpr std::array<MergedFile, 17> kMergedFiles{{
    {kSingleByteCodeTableFile, true, 32, 3, false, 35},
    {kDoubleByteCodeTableFile, true, 37, 3, false, 40},
    {kCoverRecordFile, false, 57, 3, false, 0},
    {kMainIndexFile, true, 67, 3, true, 0},
    {kWordBankIndexFile, true, 70, 3, false, 0},
    {kGuessIndexFile, true, 73, 3, false, 0},
    {kBookInformationFile, true, 76, 3, false, 0},
    {kMenuTablesFile, true, 88, 4, true, 0},
    {kMainCodeFile, true, 92, 4, true, 0},
    {kQuestionCodeFile, true, 96, 4, false, 0},
    {kWordBankFile, true, 100, 4, false, 0},
    {kSoundStoreFile, true, 104, 4, false, 0},
    {kPictureStoreFile, true, 108, 4, false, 0},
    {kLabOffsetFile, false, 112, 4, false, 0},
    {kMediaStoreFile, true, 116, 4, false, 0},
    {kGuessListFile, true, 120, 4, false, 0},
    {kBookIndexFile, true, 124, 4, false, 0},
}};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

bool PutField(AppState& app, LibraryDirectory& directory, std::string_view what, std::size_t field, std::int64_t value,
              unsigned bytes) {
    if (!FitsField(app.ui, what, value, bytes)) return false;
    directory.Put(field, static_cast<std::uint64_t>(value), bytes);
    return true;
}

bool MergePart(AppState& app, const MergedFile& file, OutputFile& library, LibraryDirectory& directory) {
    std::uint64_t offset = library.Position();
    std::optional<InputFile> part = OpenWorkingFile(app.ui, AllFilePath(app.workDir, file.name));
    if (!part || !CopyRest(*part, library)) return false;
    std::uint64_t size = part->Size();
    if (size == 0 && !file.always) return true;
    return PutField(app, directory, Quoted(file.name) + " 在总库中的偏移", file.field,
                    static_cast<std::int64_t>(offset), file.fieldBytes) &&
           (file.sizeField == 0 || PutField(app, directory, Quoted(file.name) + " 的大小", file.sizeField,
                                            static_cast<std::int64_t>(size), 2));
}

bool ReadOffsetText(AppState& app, const MergedFile& file, LibraryDirectory& directory) {
    std::optional<FileBuffer> text = ReadAllFile(app.ui, app.workDir, file.name);
    if (!text) return false;
    if (text->size() == 0) return true;
    return PutField(app, directory, Quoted(file.name) + " 中的偏移", file.field, LeadingNumber(text->view()),
                    file.fieldBytes);
}

bool MergeFiles(AppState& app, OutputFile& library, LibraryDirectory& directory) {
    library.Seek(kLibraryPartsStart);
    for (const MergedFile& file : kMergedFiles) {
        bool merged = file.isPart ? MergePart(app, file, library, directory) : ReadOffsetText(app, file, directory);
        if (!merged) return false;
    }
    return true;
}

// A library that cannot be finished leaves nothing behind: written under a
// fresh name, it takes its own when whole.
bool WriteTotalLibrary(AppState& app, const std::string& head, LibraryDirectory& directory) {
    UnfinishedFile library(app.ui, AllFilePath(app.workDir, kMergedLibraryFile));
    if (!library.Created() || !MergeFiles(app, library.Output(), directory)) return false;
    library.Output().Seek(0);
    library.Output().Write(head);
    library.Output().Write(directory.Bytes());
    return library.Complete();
}

// Keeps the longest line ending in CR LF of the blocks handed to it.
class LongestLine {
public:
    void Take(std::string_view block) {
        for (char byte : block) {
            if (byte == '\n' && afterCr_) {
                longest_ = std::max(longest_, current_ - 1);
                current_ = 0;
                afterCr_ = false;
            } else {
                ++current_;
                afterCr_ = byte == '\r';
            }
        }
    }
    std::uint64_t Longest() const { return longest_; }

private:
    std::uint64_t current_ = 0;  // bytes of the line so far, a CR at its end included
    std::uint64_t longest_ = 0;
    bool afterCr_ = false;
};

}  // namespace

std::optional<std::uint64_t> MaxUnpackedLineLength(AppState& app) {
    std::uint64_t longest = 0;
    for (std::string_view name : {kLibraryMarkedFile, kQuestionMarkedFile}) {
        std::optional<InputFile> text = OpenWorkingFile(app.ui, AllFilePath(app.workDir, name));
        if (!text) return std::nullopt;
        LongestLine lines;
        BlockSource source(*text);
        ForEachBlock(source,
                     [&lines](std::span<char> block, std::uint64_t) { lines.Take({block.data(), block.size()}); });
        if (text->Failed()) return std::nullopt;
        longest = std::max(longest, lines.Longest());
    }
    return longest;
}

StepOutcome OnMergeLibrary(AppState& app) {
    if (TablesStillBeingMade(app)) return StepOutcome::kEndedEarly;
    // A merge that does not finish must not leave an earlier book's library.
    if (!RemoveOutputFile(app.ui, AllFilePath(app.workDir, kMergedLibraryFile))) return StepOutcome::kEndedEarly;
    std::optional<FlagLine> flag = ReadFlagLine(app);
    if (!flag || !WriteLibTitleRecord(app, *flag) || !WriteLibIndex(app)) return StepOutcome::kEndedEarly;
    std::optional<VersionLine> version = WriteLibInfoRecord(app, flag->packageName);
    if (!version) return StepOutcome::kEndedEarly;
    std::optional<Subject> subject = FindSubject(version->subject);
    if (!subject) {
        app.ui.ShowMessage(UnknownSubjectMessage(version->subject));
        return StepOutcome::kEndedEarly;
    }
    std::optional<std::uint64_t> longest = MaxUnpackedLineLength(app);
    if (!longest || !FitsField(app.ui, "\"ZhuKu1_unzip.txt\" 和 \"Ti1_unzip.txt\" 中最长行的长度",
                               static_cast<std::int64_t>(*longest), 4)) {
        return StepOutcome::kEndedEarly;
    }
    LibraryDirectory directory(app.schoolStage, subject->number, app.aidType, static_cast<std::uint32_t>(*longest));
    WaitCursor waitCursor(app.ui);
    if (!WriteTotalLibrary(app, LibraryHead(subject->code), directory)) return StepOutcome::kEndedEarly;
    waitCursor.End();
    app.ui.ShowMessage("Make OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
