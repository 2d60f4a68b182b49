#include "numbering_rule.h"

#include "menu_lines.h"
#include "test_support.h"
#include "text_fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quendra::testing {
namespace {

struct TypeKind {
    MenuEntryType type;
    std::optional<LibraryRecordKind> kind;  // none for a branch
};

constexpr std::array<TypeKind, 17> kTypeKinds{{
    {MenuEntryType::kHeading, std::nullopt},
    {MenuEntryType::kGroup, std::nullopt},
    {MenuEntryType::kTeacherNotes, std::nullopt},
    {MenuEntryType::kExamPaper, std::nullopt},
    {MenuEntryType::kExamCatalogue, std::nullopt},
    {MenuEntryType::kTextPage, LibraryRecordKind::kText},
    {MenuEntryType::kVideo, LibraryRecordKind::kText},
    {MenuEntryType::kKnowledgeText, LibraryRecordKind::kText},
    {MenuEntryType::kHandsOn, LibraryRecordKind::kText},
    {MenuEntryType::kFlash, LibraryRecordKind::kMedia},
    {MenuEntryType::kKnowledgeVideos, LibraryRecordKind::kMedia},
    {MenuEntryType::kFlashLab, LibraryRecordKind::kMedia},
    {MenuEntryType::kCourseware, LibraryRecordKind::kMedia},
    {MenuEntryType::kQuestionSet, LibraryRecordKind::kQuestions},
    {MenuEntryType::kQuestionSetWithTranscript, LibraryRecordKind::kQuestions},
    {MenuEntryType::kLessonAudio, LibraryRecordKind::kLessons},
    {MenuEntryType::kVocabularyUnit, LibraryRecordKind::kVocabulary},
}};

class RuleCheck {
public:
    std::vector<std::string> faults;

    std::vector<std::string_view> Lines(std::string_view name, std::string_view text) {
        if (!text.empty() && !text.ends_with("\r\n")) Fault(std::string(name) + " ends inside a line");
        return CompleteLines(text);
    }

    // The kinds the leaves ask for, in order.
    std::vector<LibraryRecordKind> Leaves(const std::vector<std::string_view>& menu) {
        std::vector<LibraryRecordKind> leaves;
        for (std::size_t n = 0; n < menu.size(); ++n) {
            std::string where = "Menu.txt line " + std::to_string(n) + ": ";
            std::vector<std::string_view> fields = SplitFields(menu[n], '\t');
            if (fields.size() != 4 || fields[2].size() != 1) {
                Fault(where + "not level, title, type byte and value");
                continue;
            }
            Level(where, fields[0]);
            auto row = std::ranges::find(kTypeKinds, static_cast<MenuEntryType>(fields[2][0]), &TypeKind::type);
            if (row == kTypeKinds.end()) {
                Fault(where + "unknown type");
            } else if (!row->kind) {
                if (!fields[3].empty()) Fault(where + "a branch with a value");
            } else if (fields[3] != std::to_string(leaves.size())) {
                Fault(where + "leaf " + std::to_string(leaves.size()) + " has the value " + std::string(fields[3]));
            }
            if (row != kTypeKinds.end() && row->kind) leaves.push_back(*row->kind);
        }
        return leaves;
    }

    // The numbers of the kind-3 lines, in order.
    std::vector<std::string_view> QuestionNumbers(const std::vector<std::string_view>& library,
                                                  const std::vector<LibraryRecordKind>& leaves) {
        if (library.size() != leaves.size()) {
            Fault(std::to_string(leaves.size()) + " leaves but " + std::to_string(library.size()) + " library lines");
        }
        std::vector<std::string_view> numbers;
        for (std::size_t k = 0; k < library.size(); ++k) {
            std::vector<std::string_view> fields = SplitFields(library[k], '\t');
            std::string_view kind = FieldAt(fields, 0);
            if (k < leaves.size() && kind != std::to_string(static_cast<int>(leaves[k]))) {
                Fault("ZhuKu.txt line " + std::to_string(k) + " is of kind \"" + std::string(kind) +
                      "\", its leaf asks for " + std::to_string(static_cast<int>(leaves[k])));
            }
            if (kind == "3") numbers.insert(numbers.end(), fields.begin() + 1, fields.end());
        }
        return numbers;
    }

    void Questions(const std::vector<std::string_view>& questions, const std::vector<std::string_view>& numbers) {
        for (std::size_t n = 0; n < questions.size(); ++n) {
            if (SplitFields(questions[n], '\t').size() != 7) {
                Fault("Ti.txt line " + std::to_string(n) + " does not have seven fields");
            }
        }
        bool inOrder = numbers.size() == questions.size();
        for (std::size_t n = 0; inOrder && n < numbers.size(); ++n) inOrder = numbers[n] == std::to_string(n);
        if (inOrder) return;
        std::string listed;
        for (std::string_view number : numbers) listed += " " + std::string(number);
        Fault("the question lines number" + listed + " but Ti.txt has " + std::to_string(questions.size()) + " lines");
    }

private:
    void Level(const std::string& where, std::string_view level) {
        if (level.size() != 1 || level[0] < '1' || level[0] > '9') {
            Fault(where + "level \"" + std::string(level) + "\" is not one digit 1 to 9");
        }
    }

    void Fault(std::string text) { faults.push_back(std::move(text)); }
};

}  // namespace

std::vector<std::string> NumberingRuleFaults(std::string_view menu, std::string_view library,
                                             std::string_view questions) {
    RuleCheck check;
    std::vector<LibraryRecordKind> leaves = check.Leaves(check.Lines("Menu.txt", menu));
    std::vector<std::string_view> numbers = check.QuestionNumbers(check.Lines("ZhuKu.txt", library), leaves);
    check.Questions(check.Lines("Ti.txt", questions), numbers);
    return check.faults;
}

std::vector<std::string> NumberingRuleFaultsIn(const std::filesystem::path& allFolder) {
    return NumberingRuleFaults(ReadFile(allFolder / "Menu.txt"), ReadFile(allFolder / "ZhuKu.txt"),
                               ReadFile(allFolder / "Ti.txt"));
}

}  // namespace quendra::testing
