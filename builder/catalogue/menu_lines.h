// "Menu.txt" and "ZhuKu.txt", written line by line in step.
//
// Numbering rule: every menu leaf takes the next record number as its value
// (TakeRecordNo) and is followed by exactly one library line, so a leaf's
// value is the 0-based line of its record in "ZhuKu.txt".
//
// Open-line rule: a menu line is written whole, or opened with its level and
// title and completed later by exactly one CloseMenuLine or FinishMenuLine.
// A writer completes the open line before it writes or opens another.
#pragma once

#include "line_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quendra {

// The type byte of a menu line. Branches carry no value, leaves a record number.
enum class MenuEntryType : std::uint8_t {
    // Branches
    kHeading = 0x30,             // "0": heading, section or document title, knowledge folder
    kGroup = 0x50,               // "P": a title of SectionTitleTable
    kTeacherNotes = 0x62,        // "b": teacher's-notes document
    kExamPaper = 0x90,           // heading~~~total score~~~time
    kExamCatalogue = 0x63,       // "c": catalogue text~~~type description
    // Leaves followed by a kind-1 line
    kTextPage = 0x40,            // "@"
    kVideo = 0x60,               // "`"
    kKnowledgeText = 0x42,       // "B"
    kHandsOn = 0x43,             // "C"
    // Leaves followed by a kind-2 line
    kFlash = 0x61,               // "a"
    kKnowledgeVideos = 0x41,     // "A"
    kFlashLab = 0x48,            // "H"
    kCourseware = 0x80,
    // Leaves followed by a kind-3 line
    kQuestionSet = 0x70,         // "p"
    kQuestionSetWithTranscript = 0x64,  // "d"
    // Leaf followed by a kind-4 line
    kLessonAudio = 0x45,         // "E"
    // Leaf followed by a kind-5 line
    kVocabularyUnit = 0x44,      // "D"
};

// The first field of a library line.
enum class LibraryRecordKind : std::uint8_t {
    kText = 1,        // the text
    kMedia = 2,       // offsets of media records
    kQuestions = 3,   // question numbers
    kLessons = 4,     // sound and lyrics offset per lesson
    kVocabulary = 5,  // first word number and word count
};

// Titles of group lines and of some entries; each goes through
// LookupDisplayName, so "配置.txt" can rename it.
enum class SectionTitle : std::size_t {
    kTeacherTips,       // 名师点拨
    kGrammarPractice,   // 语法练习
    kGrammarLesson,     // 语法讲解
    kWorkedExamples,    // 典例精析
    kInquiry,           // 实践探究
    kInquiryGuide,      // 探究指导
    kMoreTraining,      // 更多训练
    kSelectedTraining,  // 精选同步训练
    kTraining,          // 同步训练
    kHandsOn,           // 动手做做看
};

inline constexpr std::array<std::string_view, 10> kSectionTitleTable{
    "名师点拨", "语法练习", "语法讲解", "典例精析", "实践探究",
    "探究指导", "更多训练", "精选同步训练", "同步训练", "动手做做看",
};

// Levels are one character, as the menu library reads them: 1 to 9.
inline constexpr int kDeepestMenuLevel = 9;

// A leaf's value; branches pass std::nullopt.
using MenuValue = std::optional<std::int32_t>;

// The record number of the next leaf; advances the counter.
std::int32_t TakeRecordNo(LineState& state);

// Titles and their extensions keep to one line: a line feed in them (a
// cell's line break) is written as a space.

// level TAB title TAB type TAB value CR LF.
void WriteMenuLine(LineState& state, int level, std::string_view title, MenuEntryType type, MenuValue value);

// level TAB title; the line stays open.
void OpenMenuLine(LineState& state, int level, std::string_view title);

// "~~~" and the text onto the title of the line opened last. It does not
// look at the open flag: the exam paper extends a line whose flag is cleared.
void ExtendMenuTitle(LineState& state, std::string_view text);

// Completes an open line as a branch; nothing when no line is open.
void CloseMenuLine(LineState& state);

// Completes the line opened last with its type and value; like
// ExtendMenuTitle it does not look at the open flag.
void FinishMenuLine(LineState& state, MenuEntryType type, MenuValue value);

// A group branch at state.entryLevel titled with the display name of the
// table's title. Changes no level, flag or counter.
void WriteGroupLine(LineState& state, SectionTitle title);

// kind TAB payload CR LF, for kinds 1 and 5; a line feed in the payload
// (a cell's line break) is written as CR.
void WriteLibraryLine(LineState& state, LibraryRecordKind kind, std::string_view payload);

// A line of kind 2, 3 or 4 built while its records are written: the kind,
// then TAB and a number for each, then the line end.
void BeginLibraryLine(LineState& state, LibraryRecordKind kind);
void AppendLibraryNumber(LineState& state, std::int64_t number);
void EndLibraryLine(LineState& state);

}  // namespace quendra
