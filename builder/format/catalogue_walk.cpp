#include "catalogue_walk.h"

#include "catalogue_row.h"
#include "column_media.h"
#include "host_path.h"
#include "knowledge_folder.h"
#include "lab_cell.h"
#include "menu_lines.h"
#include "question_lines.h"
#include "text_fields.h"
#include "topic_documents.h"
#include "vocabulary_entry.h"

#include <span>
#include <string>
#include <vector>

namespace quendra {
namespace {

using enum CatalogueColumn;

enum class RowOutcome { kNext, kStopRows, kEndStep };

// How a message about a row of the workbook begins; rowNumber counts the
// header as row 1, as the workbook does.
std::string RowPlace(const CatalogueWalk& walk, std::size_t rowNumber) {
    return "\"" + walk.shownWorkbook + "\" 中第" + std::to_string(rowNumber) + "行";
}

// A cell named by its row and column letter, and its text.
std::string CellPlace(const CatalogueWalk& walk, std::size_t rowNumber, char column, std::string_view cell) {
    return RowPlace(walk, rowNumber) + column + "列\"" + std::string(cell) + "\"";
}

// The version row's edition, subject and grade; a row that lacks one, or a
// second version row, stops the rows, leaving the rest of the book out.
// What was written before stays. The message names the cell that stopped
// them.
RowOutcome WriteVersionRow(CatalogueWalk& walk, const CatalogueRow& row, std::size_t rowNumber) {
    if (row[kB].empty()) return RowOutcome::kNext;
    auto stop = [&](std::string_view message, CatalogueColumn column) {
        char letter = static_cast<char>('A' + static_cast<std::size_t>(column));
        walk.step.ui.ReportLeftOut(std::string(message) + " (" + CellPlace(walk, rowNumber, letter, row[column]) +
                                   ", 这一行和其后的行没有处理)");
        return RowOutcome::kStopRows;
    };
    if (walk.versionWritten) return stop("此目录版本信息和科目信息有多个", kB);
    walk.versionFile.Write(row[kB]);
    walk.versionFile.Write("\t");
    if (row[kC].empty()) return stop("无科目信息!", kC);
    walk.versionFile.Write(row[kC]);
    walk.versionFile.Write("\t");
    if (row[kD].empty()) return stop("无年级信息 !", kD);
    walk.versionFile.Write(row[kD]);
    walk.versionFile.Write("\r\n");
    walk.versionWritten = true;
    return RowOutcome::kNext;
}

// Lessons of a level-1 section go into its one "课文" leaf, at level 2.
void PackSectionLessons(StepState& step, std::string_view lessons) {
    if (lessons.empty()) return;
    CloseMenuLine(step);
    step.entryLevel = 2;
    PackLessonAudio(step, lessons);
}

// Notes what closed the open heading, for a row after it that needs it
// open (an exam paper, a courseware).
void NoteHeadingClosed(CatalogueWalk& walk, bool wasOpen, std::string closer) {
    if (!wasOpen || walk.step.menuLineOpen || !walk.headingClosedBy.empty()) return;
    walk.headingClosedBy = std::move(closer);
}

// Column E: the heading stays open for what follows; its vocabulary entry
// and the lesson audio of every row up to the next level-1 heading come
// right after it, and close it.
void WriteLevelOneHeading(CatalogueWalk& walk, const CatalogueRow& row, std::size_t rowNumber,
                          std::span<const std::string_view> laterLines) {
    StepState& step = walk.step;
    CloseMenuLine(step);
    step.headingLevel = 1;
    OpenMenuLine(step, 1, row[kE]);
    walk.groupLineWritten = false;
    walk.headingClosedBy.clear();
    const std::string heading = RowPlace(walk, rowNumber) + "的标题\"" + std::string(row[kE]) + "\"";
    if (walk.vocabularyOn) {
        step.entryLevel = 2;
        bool wasOpen = step.menuLineOpen;
        WriteVocabularyEntry(step, row[kE], walk.vocabularyUnits);
        NoteHeadingClosed(walk, wasOpen, heading + "之后先写入了它的词汇, 标题已结束");
    }
    walk.sectionBegun = true;
    step.lessonOpen = false;
    auto packLessons = [&](std::string_view lessons, std::size_t lessonRow) {
        if (lessons.empty()) return;
        bool wasOpen = step.menuLineOpen;
        step.rowPlace = RowPlace(walk, lessonRow);
        PackSectionLessons(step, lessons);
        NoteHeadingClosed(walk, wasOpen,
                          heading + "之后先写入了第" + std::to_string(lessonRow) + "行的课文, 标题已结束");
    };
    packLessons(row[kK], rowNumber);
    for (std::size_t k = 0; k < laterLines.size(); ++k) {
        CatalogueRow later(laterLines[k]);
        if (!later[kE].empty()) break;
        packLessons(later[kK], rowNumber + 1 + k);
    }
    step.rowPlace = RowPlace(walk, rowNumber);
    if (step.lessonOpen) EndLibraryLine(step);
    if (step.menuFile) walk.headingClosedAt = step.menuFile->Position();
}

// What closed the heading that the row needed open, while nothing was
// written to the menu after it; empty otherwise.
std::string HeadingClosedNote(const CatalogueWalk& walk) {
    if (walk.headingClosedBy.empty() || !walk.step.menuFile ||
        walk.step.menuFile->Position() != walk.headingClosedAt) {
        return {};
    }
    return " (" + walk.headingClosedBy + ")";
}

void WriteLevelTwoHeading(CatalogueWalk& walk, std::string_view heading) {
    walk.headingClosedBy.clear();
    CloseMenuLine(walk.step);
    walk.step.headingLevel = 2;
    OpenMenuLine(walk.step, 2, heading);
    walk.groupLineWritten = false;
}

// Each video has a group line "名师点拨" of its own.
void WriteVideoEntry(CatalogueWalk& walk, std::string_view videoId) {
    StepState& step = walk.step;
    CloseMenuLine(step);
    walk.groupLineWritten = false;
    WriteTeacherTipsGroup(step, walk.groupLineWritten);
    step.entryLevel = step.headingLevel + 2;
    WriteMenuLine(step, step.entryLevel, EntryTitle(step, "视频ID", "没有视频ID的内容和简介 !"), MenuEntryType::kVideo,
                  TakeRecordNo(step));
    WriteLibraryLine(step, LibraryRecordKind::kText, videoId);
}

void WriteFlashEntry(CatalogueWalk& walk, std::string_view flash) {
    StepState& step = walk.step;
    CloseMenuLine(step);
    WriteTeacherTipsGroup(step, walk.groupLineWritten);
    step.entryLevel = step.headingLevel + 2;
    WriteMenuLine(step, step.entryLevel, EntryTitle(step, "Flash", "没有Flash的内容和简介 !"), MenuEntryType::kFlash,
                  TakeRecordNo(step));
    BeginLibraryLine(step, LibraryRecordKind::kMedia);
    PackFlash(step, flash);
}

void WriteDocument(CatalogueWalk& walk, CatalogueRow& row) {
    std::optional<Topic> topic = LookupTopic(row.Trim(kO));
    CompleteHeadingForTopic(walk.step, topic);
    // An exam paper's score and time go into the open heading, and so does
    // the question set of exam questions.
    bool needsHeading = topic == Topic::kExamPaper || topic == Topic::kExamQuestions;
    std::string& note = walk.formatter.structure.headingClosedNote;
    note = needsHeading && !walk.step.menuLineOpen ? HeadingClosedNote(walk) : std::string();
    FormatTopicDocument(walk.step, walk.formatter, row.Trim(kH), topic, walk.groupLineWritten);
}

void WriteKnowledgeFolder(CatalogueWalk& walk, std::string_view folder) {
    StepState& step = walk.step;
    CloseMenuLine(step);
    step.entryLevel = step.headingLevel + 1;
    WriteGroupLine(step, SectionTitle::kInquiry);
    step.mediaDir = step.sheetDir + "\\数学同步\\";
    step.entryLevel += 1;
    WalkMathSyncFolder(step, walk.formatter, std::string(step.mediaDir), folder);
}

// Lesson audio is packed with the section of a level-1 heading; a row
// before the first one has none.
void ReportLessonsWithoutSection(CatalogueWalk& walk, std::size_t rowNumber, std::string_view lessons) {
    walk.step.ui.ReportLeftOut(RowPlace(walk, rowNumber) + "的课文\"" + std::string(lessons) +
                               "\"在第一个一级标题之前, 没有打包 !");
}

// The open heading itself becomes the courseware's leaf; without one the
// courseware would have no leaf to number its line, and is left out.
void WriteCourseware(CatalogueWalk& walk, std::size_t rowNumber, std::string_view courseware) {
    StepState& step = walk.step;
    if (!step.menuLineOpen) {
        step.ui.ReportLeftOut(CellPlace(walk, rowNumber, 'N', courseware) +
                              ": VX课件行有其它内容!" + HeadingClosedNote(walk) +
                              " 课件要紧接在它的标题之后, 没有打包 !");
        return;
    }
    FinishMenuLine(step, MenuEntryType::kCourseware, TakeRecordNo(step));
    step.entryLevel = step.headingLevel + 1;
    PackCourseware(step, courseware);
}

// rowNumber counts the header as row 1, as the workbook does.
RowOutcome WalkRow(CatalogueWalk& walk, std::size_t rowNumber, std::string_view line,
                   std::span<const std::string_view> laterLines) {
    CatalogueRow row(line);
    walk.step.rowPlace = RowPlace(walk, rowNumber);
    if (WriteVersionRow(walk, row, rowNumber) == RowOutcome::kStopRows) return RowOutcome::kStopRows;
    if (!row[kJ].empty()) walk.vocabularyOn = true;
    if (!row[kE].empty()) WriteLevelOneHeading(walk, row, rowNumber, laterLines);
    if (!row[kK].empty() && !walk.sectionBegun) ReportLessonsWithoutSection(walk, rowNumber, row[kK]);
    if (!row[kF].empty()) WriteLevelTwoHeading(walk, row[kF]);
    if (!row[kG].empty()) WriteVideoEntry(walk, row[kG]);
    if (!row[kI].empty()) WriteFlashEntry(walk, row[kI]);
    if (!row[kH].empty()) WriteDocument(walk, row);
    if (WriteLabColumns(walk.step, walk.labRecorded, row[kL], row[kP], CellPlace(walk, rowNumber, 'L', row[kL])) ==
        LabOutcome::kStepEnds) {
        return RowOutcome::kEndStep;
    }
    if (!row[kM].empty()) WriteKnowledgeFolder(walk, row[kM]);
    if (!row[kN].empty()) WriteCourseware(walk, rowNumber, row[kN]);
    return RowOutcome::kNext;
}

}  // namespace

WalkEnd WalkCatalogueRows(CatalogueWalk& walk, std::string_view catalogueText) {
    std::vector<std::string_view> lines = CompleteLines(catalogueText);
    std::span<const std::string_view> rows(lines);
    WalkEnd end = WalkEnd::kRowsDone;
    bool everyRow = true;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        RowOutcome outcome = WalkRow(walk, i + 1, rows[i], rows.subspan(i + 1));
        if (outcome == RowOutcome::kNext && !walk.step.mediaStoreFull) continue;
        if (outcome == RowOutcome::kEndStep || walk.step.mediaStoreFull) end = WalkEnd::kStepEnds;
        everyRow = false;
        break;
    }
    // A question that waited for its stem into the next documents gets none.
    EndQuestionGroup(walk.step, walk.formatter, StemlessQuestion::kLeftOut);
    // "Menu.txt" ends with a whole line: a heading nothing followed is a branch.
    CloseMenuLine(walk.step);
    // Rows that were not walked may have held the headings of the others.
    if (walk.vocabularyOn && everyRow) ReportUnitsWithoutHeading(walk.step, walk.vocabularyUnits);
    walk.step.rowPlace.clear();
    return end;
}

}  // namespace quendra
