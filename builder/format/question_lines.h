// Questions of the marked-up documents: collected field by field and written
// as one line of "Ti.txt" (the seven fields in table order, TAB between, CR
// LF), numbered in the kind-3 library line of their group. A question's
// number is its 0-based line in "Ti.txt".
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quendra {

// The "##" keywords of the question fields; the row is the field's slot and
// its column in "Ti.txt".
inline constexpr std::array<std::string_view, kQuestionFieldCount> kQuestionFieldTable{
    "题型", "声音", "分值", "题干", "答案", "解析", "提示",
};

enum QuestionFieldRow : std::size_t { kTypeField = 0, kSoundField = 1, kStemField = 3 };

struct QuestionType {
    std::string_view type;
    std::string_view code;  // what field 0 holds
};

inline constexpr std::array<QuestionType, 11> kQuestionTypeTable{{
    {"单选", "6"},
    {"多选", "12"},
    {"判断", "36"},
    {"填空", "45"},
    {"连线", "33"},
    {"改错题", "288"},
    {"单词排序", "1000"},
    {"句子排序", "1001"},
    {"完形填空", "49"},
    {"主观题", "39"},
    {"主观填空题", "1002"},
}};

void ClearQuestionFields(StructureState& structure);

// The paragraph after "题型": the type up to its first 0x11 gives field 0;
// the offset of its first media reference (the question's sound) gives
// field 1. `paragraphLine` is the 1-based line where the paragraph began.
void TakeQuestionType(StepState& step, FormatterState& formatter, std::string_view paragraph,
                      std::int32_t paragraphLine);

// Writes the question being collected and numbers it in the open question
// line, or in a new one for a question set's leaf that awaits it. A question
// that no leaf can number is left out with a message.
void EmitQuestion(StepState& step, FormatterState& formatter);

// The next question begins: writes the open question when it has its stem.
// Without one the question is left out with a message; its fields stay
// under the next question, which replaces them one by one.
void WriteOpenQuestion(StepState& step, FormatterState& formatter);

// After a keyword that starts a new part of the page ("语法练习", the
// document title, the exam paper's score and time) the questions are not
// those of the set before it: its question line ends, and a question that
// then has no leaf of its own is left out.
void EndQuestionSet(StepState& step);

// What becomes of an open question without its stem when its group ends.
enum class StemlessQuestion {
    kStaysOpen,  // a later "题干", in this document or the next, may give it one
    kWaits,      // the same, without a word: the keyword does not concern questions
    kLeftOut,    // the keyword that ends the group drops it
};

// Writes the open question, if any, and ends the group's question line. A
// question without its stem is not written, with a message but where it
// waits.
void EndQuestionGroup(StepState& step, FormatterState& formatter,
                      StemlessQuestion stemless = StemlessQuestion::kStaysOpen);

}  // namespace quendra
