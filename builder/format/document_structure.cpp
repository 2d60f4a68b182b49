/*
 * Turns a document's keywords and paragraphs into menu lines, library records and question fields.
 * HandleStructureMarker runs where the scan found a marker: it checks that the marker closes,
 * collects the keyword with CollectMarkedText, then acts on it through one of the keyword tables
 * or the question fields, and returns where scanning goes on. The actions mostly set the shared
 * StructureState (paper, set and question states, catalogue mode) and the step's levels.
 * FlushParagraph then sends each finished paragraph to RouteParagraph, which reads that state to
 * treat the paragraph as a score, time, catalogue, set title, transcript, question field or text
 * page. An exam heading left open stays so until the time completes it or FinishExamHeading closes
 * it before the next menu line.
 */
#include "document_structure.h"

#include "display_names.h"
#include "document_messages.h"
#include "intermediate_files.h"
#include "menu_lines.h"
#include "numbered_lines.h"
#include "question_lines.h"
#include "scan_text.h"
#include "style_tags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quendra {
namespace {

// A marker's text together with the message tail used when a CR cuts its keyword.
struct MarkerForm {
    std::string_view text;
    std::string_view crTail;  // a CR inside the keyword
};

// Rows follow StructureMarker counting from one: StructureMarkerAt returns k + 1 and FormOf
// subtracts one, so kind 1 takes row 0.
constexpr std::array<MarkerForm, 3> kMarkerForms{{
    {kStructureMarkerTable[0], "$$号不对称 !"},
    {kStructureMarkerTable[1], "##号不对称 !"},
    {kStructureMarkerTable[2], "%号不对称 !"},
}};

// The exam paper's score or time came when no heading awaits them: they are
// left out.
constexpr std::string_view kNoExamHeading = "的试卷总分和时间没有可写入的试卷标题 !";

// The message, with what closed the heading when the walk knows it.
std::string NoExamHeadingText(const FormatterState& formatter) {
    return std::string(kNoExamHeading) + formatter.structure.headingClosedNote;
}

// kind must be one of the three markers StructureMarkerAt can return.
const MarkerForm& FormOf(StructureMarker kind) { return kMarkerForms[static_cast<std::size_t>(kind) - 1]; }

void ShowUnmatched(StepState& step, const FormatterState& formatter, StructureMarker kind) {
    // This message names the document by docName with ".doc" rather than by the shown path, and
    // gives no line.
    step.ui.ShowMessage("\"" + formatter.docName + ".doc\"文件中" + std::string(FormOf(kind).text) + "号不匹配 !");
}

// Every menu line the document writes comes after the exam heading and
// completes a line left open as a branch.
void BeforeMenuLine(StepState& step, FormatterState& formatter) {
    // Closing the exam heading first keeps its line ahead of the new line in the menu file;
    // CloseMenuLine then ends any line still open.
    FinishExamHeading(step, formatter);
    CloseMenuLine(step);
}

void OpenLine(StepState& step, FormatterState& formatter, int level, std::string_view title) {
    BeforeMenuLine(step, formatter);
    OpenMenuLine(step, level, title);
}

// Adds "~~~" and `part` to the open line's title and completes it; with no
// line open, an untitled one takes its place.
void CompleteExtendedLine(StepState& step, FormatterState& formatter, std::string_view part, MenuEntryType type,
                          bool leaf) {
    FinishExamHeading(step, formatter);
    // For example, a part "x" with no line open ends up as a line at entryLevel whose title is the
    // empty title extended with "x".
    if (!step.menuLineOpen) OpenMenuLine(step, step.entryLevel, "");
    ExtendMenuTitle(step, part);
    // Only a leaf draws a leaf number; a catalogue line is finished with no value.
    FinishMenuLine(step, type, leaf ? MenuValue(TakeLeafNumber(step)) : std::nullopt);
}

// The time finishes the heading the walk left open: heading~~~score~~~time.
void FinishPaperLine(StepState& step, FormatterState& formatter, std::int32_t line) {
    StructureState& structure = formatter.structure;
    // Without an open heading the score and time are lost. The states below are reset either way,
    // so a later score starts afresh.
    if (structure.examHeadingOpen) {
        ExtendMenuTitle(step, structure.scoreText);
        ExtendMenuTitle(step, structure.timeText);
        FinishMenuLine(step, MenuEntryType::kExamPaper, std::nullopt);
        structure.examHeadingOpen = false;
    } else {
        ReportDocumentLeftOutAt(step, formatter, line, NoExamHeadingText(formatter));
    }
    structure.paperState = PaperState::kNone;
    structure.scoreText.clear();
    structure.timeText.clear();
}

// Text with no keyword state of its own is a text page under the open line.
void WriteTextPage(StepState& step, FormatterState& formatter, std::string_view paragraph, std::int32_t line) {
    // A paragraph with no open menu line has no entry to fall under, so it is reported as left out
    // and nothing is written.
    if (!step.menuLineOpen) {
        ReportDocumentLeftOutAt(step, formatter, line, "的文字没有目录项, 已略去 !");
        return;
    }
    // The open line becomes a text-page leaf before the text goes to the library, and the text's
    // place is recorded under that line's title.
    FinishMenuLine(step, MenuEntryType::kTextPage, TakeLeafNumber(step));
    RecordDocumentTextPlace(step, formatter, line, step.openedTitle);
    WriteLibraryLine(step, LibraryRecordKind::kText, paragraph);
}

// The paper states come first, then the set states, then the question.
void RouteParagraph(StepState& step, FormatterState& formatter, const std::string& paragraph, std::int32_t line) {
    StructureState& structure = formatter.structure;
    // A lambda, so the TAB replacement and its message happen only on the branches that use the
    // paragraph as a title or a field. The type field and text pages take the paragraph as it is.
    auto title = [&] { return WithoutTabs(step, formatter, paragraph, line); };
    switch (structure.paperState) {
        case PaperState::kScore:
            // The score is kept until the time completes the line. Without an open heading it is
            // reported here, and FinishPaperLine reports it again when the time comes.
            structure.scoreText = title();
            if (!structure.examHeadingOpen) {
                ReportDocumentLeftOutAt(step, formatter, line, NoExamHeadingText(formatter));
            }
            return;
        case PaperState::kTime:
            structure.timeText = title();
            FinishPaperLine(step, formatter, line);
            return;
        case PaperState::kCatalogueTitle:
            // A catalogue title opens its line one level below the heading, whatever level the
            // sets before it reached.
            step.entryLevel = step.headingLevel + 1;
            OpenLine(step, formatter, step.entryLevel, title());
            return;
        case PaperState::kTypeDescription:
            // Without its title paragraph the catalogue still stands one
            // level below the heading, not below the sets before it.
            if (!step.menuLineOpen) step.entryLevel = step.headingLevel + 1;
            CompleteExtendedLine(step, formatter, title(), MenuEntryType::kExamCatalogue, false);
            structure.paperState = PaperState::kNone;
            // What follows stands one level below the catalogue, within the
            // menu's nine levels.
            step.entryLevel = std::min(step.entryLevel + 1, kDeepestMenuLevel);
            return;
        case PaperState::kNone:
            break;
    }
    // A set title opens its line and leaves it open, so its transcript or first question field can
    // complete it.
    if (structure.setState == SetState::kTitle) {
        OpenLine(step, formatter, step.entryLevel, title());
    } else if (structure.setState == SetState::kTranscript) {
        // The transcript completes the set's line as a leaf with transcript. Moving to kWritten
        // stops later paragraphs from extending that line again.
        CompleteExtendedLine(step, formatter, title(), MenuEntryType::kQuestionSetWithTranscript, true);
        structure.setState = SetState::kWritten;
    } else if (structure.questionOpen && structure.currentField == kTypeField) {
        // The type field goes to TakeQuestionType as the raw paragraph, without the TAB
        // replacement.
        TakeQuestionType(step, formatter, paragraph, line);
    } else if (structure.questionOpen) {
        structure.questionField[structure.currentField] = title();
    } else {
        WriteTextPage(step, formatter, paragraph, line);
    }
}

// A keyword's action, with where the scan goes on after it.
struct KeywordScan {
    // Each action moves next past whatever it reads; the document title, for example, moves it
    // past its closing "$$".
    StepState& step;
    FormatterState& formatter;
    std::string_view text;
    std::size_t next;
};

struct KeywordRow {
    std::string_view keyword;
    void (*act)(KeywordScan& scan);
    // A new set or group drops the open question, so one without its stem
    // is lost.
    StemlessQuestion stemless = StemlessQuestion::kStaysOpen;
};

template <std::size_t N>
bool ActOnKeyword(const std::array<KeywordRow, N>& table, std::string_view keyword, KeywordScan& scan) {
    // Keywords match exactly; an unknown keyword returns false and nothing acts.
    auto row = std::ranges::find(table, keyword, &KeywordRow::keyword);
    if (row == table.end()) return false;
    row->act(scan);
    return true;
}

// "$$" keywords.

// The title follows the keyword up to the next "$$".
void DocumentTitle(KeywordScan& scan) {
    StepState& step = scan.step;
    // The open question set ends before anything else, even when the title's closing marker is
    // missing.
    EndQuestionSet(step);
    // Without a closing "$$" for the title, only the unmatched message is shown and scanning
    // resumes right after the keyword.
    if (FindMarker(scan.text, "$$", scan.next) == std::string_view::npos) {
        ShowUnmatched(step, scan.formatter, StructureMarker::kSection);
        return;
    }
    const MarkerForm& form = FormOf(StructureMarker::kSection);
    MarkedText title = CollectMarkedText(step, scan.formatter, scan.text, scan.next, form.text, form.crTail);
    BeforeMenuLine(step, scan.formatter);
    // The title becomes a heading three levels below the step's heading, and the entries after it
    // go one level lower still. With heading level 1, for example, the title is at level 4 and the
    // entries at level 5.
    WriteMenuLine(step, step.headingLevel + 3,
                  WithoutTabs(step, scan.formatter, std::move(title.text), scan.formatter.lineNo + 1),
                  MenuEntryType::kHeading, std::nullopt);
    step.entryLevel = step.headingLevel + 4;
    scan.next = title.next;
}

void GroupUnderHeading(KeywordScan& scan, SectionTitle group) {
    StepState& step = scan.step;
    BeforeMenuLine(step, scan.formatter);
    // The group line stands one level below the heading, and what follows stands one level below
    // the group.
    step.entryLevel = step.headingLevel + 1;
    WriteGroupLine(step, group);
    step.entryLevel = step.headingLevel + 2;
}

void GrammarPractice(KeywordScan& scan) {
    GroupUnderHeading(scan, SectionTitle::kGrammarPractice);
    // Grammar practice also drops the open question and ends the set; worked examples leave both
    // alone.
    scan.formatter.structure.questionOpen = false;
    EndQuestionSet(scan.step);
}

void WorkedExamples(KeywordScan& scan) { GroupUnderHeading(scan, SectionTitle::kWorkedExamples); }

// A question set under the document's group "同步训练"; its questions follow.
void PracticeSet(KeywordScan& scan, SectionTitle title) {
    StepState& step = scan.step;
    StructureState& structure = scan.formatter.structure;
    BeforeMenuLine(step, scan.formatter);
    // The 同步训练 group line is written only while syncHeaderDone is false, so only before the first
    // practice set.
    if (!structure.syncHeaderDone) {
        step.entryLevel = step.headingLevel + 1;
        WriteGroupLine(step, SectionTitle::kTraining);
        structure.syncHeaderDone = true;
    }
    step.entryLevel = step.headingLevel + 2;
    // The set's shown name comes from the configuration text, looked up by its title in the
    // section table.
    std::string name = LookupDisplayName(step.configText, kSectionTitleTable[static_cast<std::size_t>(title)]);
    WriteMenuLine(step, step.entryLevel, name, MenuEntryType::kQuestionSet, TakeLeafNumber(step));
    // The set starts with cleared fields and no open question, and a questions line opens in the
    // library for the questions that follow.
    ClearQuestionFields(structure);
    structure.questionOpen = false;
    BeginLibraryLine(step, LibraryRecordKind::kQuestions);
}

void Practice(KeywordScan& scan) { PracticeSet(scan, SectionTitle::kSelectedTraining); }
void MorePractice(KeywordScan& scan) { PracticeSet(scan, SectionTitle::kMoreTraining); }

// HandleStructureMarker passes each row's stemless value to EndQuestionGroup before the action
// runs; a "$$" keyword not in the table passes kStaysOpen.
constexpr std::array<KeywordRow, 5> kSectionKeywords{{
    {"Orvande", DocumentTitle},
    {"语法练习", GrammarPractice, StemlessQuestion::kLeftOut},
    {"典型", WorkedExamples},
    {"练习", Practice, StemlessQuestion::kLeftOut},
    {"更多练习", MorePractice, StemlessQuestion::kLeftOut},
}};

// "##" keywords.

void QuestionField(KeywordScan& scan, std::size_t row) {
    StepState& step = scan.step;
    StructureState& structure = scan.formatter.structure;
    // A question field ends a set title that is still waiting: the set's line completes with an
    // empty part, as a leaf with transcript.
    if (structure.setState == SetState::kTitle) {
        CompleteExtendedLine(step, scan.formatter, "", MenuEntryType::kQuestionSetWithTranscript, true);
        structure.setState = SetState::kWritten;
    } else if (structure.setState == SetState::kNone && structure.catalogueMode) {
        BeforeMenuLine(step, scan.formatter);
        WriteMenuLine(step, step.entryLevel, "", MenuEntryType::kQuestionSet, TakeLeafNumber(step));
        structure.setState = SetState::kWritten;
    }
    // Fields are cleared only when no question is open, so the fields of an open question are kept
    // until the next type field writes it.
    if (!structure.questionOpen) ClearQuestionFields(structure);
    structure.currentField = row;
    if (row == kTypeField) {
        // A type field starts a new question. The open one is written first, and the new one's
        // place names the keyword's line.
        if (structure.questionOpen) WriteOpenQuestion(step, scan.formatter);
        structure.questionOpen = true;
        structure.questionPlace = DocumentPlace(scan.formatter, scan.formatter.lineNo + 1) + "的题";
    }
}

void QuestionCatalogue(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    EndQuestionGroup(scan.step, scan.formatter);
    structure.paperState = PaperState::kCatalogueTitle;
    // Catalogue mode makes a later question field outside any set open an untitled set.
    structure.catalogueMode = true;
    structure.setState = SetState::kNone;
}

void TypeDescription(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    EndQuestionGroup(scan.step, scan.formatter);
    // The description is still taken without a catalogue before it; only a message is shown.
    if (structure.paperState != PaperState::kCatalogueTitle) {
        ShowDocumentMessage(scan.step, scan.formatter, "前没有试题目录 !");
    }
    structure.paperState = PaperState::kTypeDescription;
}

void SetContent(KeywordScan& scan) {
    EndQuestionGroup(scan.step, scan.formatter);
    scan.formatter.structure.setState = SetState::kTitle;
}

void ListeningText(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    EndQuestionGroup(scan.step, scan.formatter);
    // The transcript state is set even without a set title; only a message is shown.
    if (structure.setState != SetState::kTitle) {
        ShowDocumentMessage(scan.step, scan.formatter, "前没有套题内容说明 !");
    }
    structure.setState = SetState::kTranscript;
}

void SetEnd(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    EndQuestionGroup(scan.step, scan.formatter);
    structure.setState = SetState::kNone;
    // Catalogue mode stays on after the set ends, so the next field outside a set opens an
    // untitled one.
    structure.catalogueMode = true;
}

constexpr std::array<KeywordRow, 5> kQuestionKeywords{{
    {"试题目录", QuestionCatalogue},
    {"题型说明", TypeDescription},
    {"套题内容", SetContent},
    {"听力原文", ListeningText},
    {"套题结束", SetEnd},
}};

// Any other "##" keyword is a heading whose type its content decides.
void FreeHeading(KeywordScan& scan, std::string keyword) {
    StepState& step = scan.step;
    EndQuestionGroup(step, scan.formatter);
    OpenLine(step, scan.formatter, step.entryLevel,
             WithoutTabs(step, scan.formatter, std::move(keyword), scan.formatter.lineNo + 1));
}

void QuestionKeyword(KeywordScan& scan, std::string keyword) {
    // Question field names are tried first, then the keyword table; a keyword in neither becomes a
    // free heading.
    auto field = std::ranges::find(kQuestionFieldTable, keyword);
    if (field != kQuestionFieldTable.end()) {
        QuestionField(scan, static_cast<std::size_t>(field - kQuestionFieldTable.begin()));
    } else if (!ActOnKeyword(kQuestionKeywords, keyword, scan)) {
        FreeHeading(scan, std::move(keyword));
    }
}

// "&%" keywords.

void PaperScore(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    // A new score clears both texts, so values from an earlier paper do not carry over.
    structure.scoreText.clear();
    structure.timeText.clear();
    structure.paperState = PaperState::kScore;
}

void PaperTime(KeywordScan& scan) {
    StructureState& structure = scan.formatter.structure;
    // The time state is set even without a score before it, so the next paragraph still goes to
    // FinishPaperLine.
    if (structure.paperState != PaperState::kScore) ShowDocumentMessage(scan.step, scan.formatter, "前没有试题总分 !");
    structure.paperState = PaperState::kTime;
}

constexpr std::array<KeywordRow, 2> kPaperKeywords{{
    {"试卷总分", PaperScore},
    {"试卷时间", PaperTime},
}};

// The exam paper's score and time start a new part of the page: the open
// question is written into the set before them, which then ends; one
// without its stem waits for it without a word. Any other "&%" keyword
// leaves the question and its set open: what follows it belongs to them.
void PaperKeyword(KeywordScan& scan, std::string_view keyword) {
    auto row = std::ranges::find(kPaperKeywords, keyword, &KeywordRow::keyword);
    // An unknown "&%" keyword returns before EndQuestionGroup, so it changes no state.
    if (row == kPaperKeywords.end()) return;
    EndQuestionGroup(scan.step, scan.formatter, StemlessQuestion::kWaits);
    row->act(scan);
    EndQuestionSet(scan.step);
}

}  // namespace

std::optional<StructureMarker> StructureMarkerAt(std::string_view text, std::size_t position) {
    // The markers are tried in table order, and the first one that starts at position wins.
    for (std::size_t k = 0; k < kMarkerForms.size(); ++k) {
        if (StartsAt(text, position, kMarkerForms[k].text)) return static_cast<StructureMarker>(k + 1);
    }
    return std::nullopt;
}

void FlushParagraph(StepState& step, FormatterState& formatter) {
    // paragraphLine counts from zero, so messages name it plus one. It is read before
    // EndParagraph, so the line is where the paragraph began.
    std::int32_t line = formatter.paragraphLine + 1;
    RouteParagraph(step, formatter, EndParagraph(formatter), line);
}

std::size_t HandleStructureMarker(StepState& step, FormatterState& formatter, std::string_view text,
                                  std::size_t position, StructureMarker kind) {
    const MarkerForm& form = FormOf(kind);
    std::size_t start = position + form.text.size();
    // Without a closing marker, only the opening one is skipped and nothing is collected, so
    // scanning resumes at the keyword's first byte as text.
    if (FindMarker(text, form.text, start) == std::string_view::npos) {
        ShowUnmatched(step, formatter, kind);
        return start;
    }
    MarkedText keyword = CollectMarkedText(step, formatter, text, start, form.text, form.crTail);
    KeywordScan scan{step, formatter, text, keyword.next};
    switch (kind) {
        case StructureMarker::kSection: {
            auto row = std::ranges::find(kSectionKeywords, keyword.text, &KeywordRow::keyword);
            bool known = row != kSectionKeywords.end();
            // Every "$$" keyword, known or not, ends the open question group; an unknown one does
            // nothing else.
            EndQuestionGroup(step, formatter, known ? row->stemless : StemlessQuestion::kStaysOpen);
            if (known) row->act(scan);
            break;
        }
        case StructureMarker::kQuestion:
            QuestionKeyword(scan, std::move(keyword.text));
            break;
        case StructureMarker::kPaper:
            PaperKeyword(scan, keyword.text);
            break;
    }
    return scan.next;
}

void FinishExamHeading(StepState& step, FormatterState& formatter) {
    // The heading is finished as an exam-paper line with no value, and the message names the line
    // being read.
    if (!formatter.structure.examHeadingOpen) return;
    formatter.structure.examHeadingOpen = false;
    FinishMenuLine(step, MenuEntryType::kExamPaper, std::nullopt);
    ShowDocumentMessage(step, formatter, "前的试卷标题没有试卷总分和试卷时间 !");
}

MarkedText CollectMarkedText(StepState& step, FormatterState& formatter, std::string_view text, std::size_t start,
                             std::string_view marker, std::string_view crTail) {
    std::string collected;
    std::size_t i = start;
    // Collecting stops at the closing marker. Tags inside are handed to ParseMarkupTag and are not
    // added to the keyword.
    while (i < text.size() && !StartsAt(text, i, marker)) {
        if (text[i] == '<') {
            i = ParseMarkupTag(step, formatter, text, i);
        } else if (text[i] == '\r') {
            std::size_t end = std::min(FindMarker(text, marker, i), text.size());
            bool textLost = text.substr(i, end - i).find_first_not_of("\r\n ") != std::string_view::npos;
            if (textLost) {
                ReportDocumentLeftOut(step, formatter, crTail);
            } else {
                ShowDocumentMessage(step, formatter, crTail);
            }
            formatter.lineNo += static_cast<std::int32_t>(std::count(text.begin() + i, text.begin() + end, '\r'));
            i = end;
            break;
        } else {
            // Scanning advances by the lengths MarkerScanCharacterLength gives, so the marker is
            // tested only where each such step starts.
            std::size_t length = MarkerScanCharacterLength(text, i);
            collected.append(text.substr(i, length));
            i += length;
        }
    }
    // next skips the closing marker and is clamped to the text's end when the text ran out. For
    // example, with the keyword at bytes 2 to 5 and "##" at 6, next is 8.
    return {std::move(collected), std::min(i + marker.size(), text.size())};
}

}  // namespace quendra
