// The marked-up document of a catalogue row and what its topic (column O)
// makes of it: the topic decides the menu lines above the document and
// whether it is formatted at all.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

enum class Topic : std::size_t {
    kTeacherNotes,   // 名师: group line "名师点拨", a "b" branch, the document below it
    kExamPaper,      // 考题: the open heading stays open for the paper's keywords
    kGrammar,        // 语法: the document under the group "语法讲解"
    kExamQuestions,  // 中高考: the open heading becomes the leaf of the document's questions
    kMixed,          // 混排: the document directly under the heading
    kCourseware,     // VX: no document is formatted
};

inline constexpr std::array<std::string_view, 6> kTopicKeywordTable{"名师", "考题", "语法", "中高考", "混排", "VX"};

// The topic of a cell already without its leading and trailing blanks,
// compared byte for byte.
std::optional<Topic> LookupTopic(std::string_view trimmedCell);

// What the topic makes of the heading line that is open before the
// document: left open (考题), the question set's leaf (中高考), or a branch,
// below which 语法 writes its group line. Only while a line is open.
void CompleteHeadingForTopic(StepState& step, std::optional<Topic> topic);

// Formats the document (the cell without its blanks) for its topic. A topic
// outside the table is refused with a message; VX formats nothing. The group
// line "名师点拨" is written once under a heading: `groupLineWritten` tells.
void FormatTopicDocument(StepState& step, FormatterState& formatter, std::string_view document,
                         std::optional<Topic> topic, bool& groupLineWritten);

// The group line "名师点拨" one level below the heading, once.
void WriteTeacherTipsGroup(StepState& step, bool& groupLineWritten);

// The title of a catalogue entry: the description of `key` from
// "目录内容.txt"; without one, `missingMessage` is shown and it is empty.
std::string EntryTitle(StepState& step, std::string_view key, std::string_view missingMessage);

}  // namespace quendra
