// The document scan as it ran before ordinary text went into the paragraph
// a run at a time: every character through the rules. The tests and a fuzz
// target format the same documents with both scans, each into a working
// folder of its own, and compare what they wrote byte for byte.
#pragma once

#include "document_formatter.h"
#include "document_structure.h"
#include "menu_lines.h"
#include "numbered_lines.h"
#include "question_lines.h"
#include "test_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

inline void ScanCharacterByCharacter(StepState& step, FormatterState& formatter, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) i = FormatAt(step, formatter, text, i);
}

using DocumentScan = void (*)(StepState& step, FormatterState& formatter, std::string_view text);

struct ScanOutputs {
    std::string menu, library, questions, store;
    std::vector<std::string> messages;
};

// Documents formatted with one scan, in order and with the state carried
// over, into the step's four files in `folder`; their media lie in the
// document folder "Orvande文档" of `sheetDir`.
class ScanRun {
public:
    ScanRun(const WorkingFolder& folder, std::string sheetDir, DocumentScan scan)
        : folder_(folder), step_(ui_, folder.CorePath()), scan_(scan) {
        step_.sheetDir = std::move(sheetDir);
        step_.menuFile = CreateAllFile(ui_, step_.workDir, "Menu.txt");
        step_.libraryFile = CreateAllFile(ui_, step_.workDir, "ZhuKu.txt");
        step_.questionFile = CreateAllFile(ui_, step_.workDir, "Ti.txt");
        step_.mediaStoreFile = CreateAllFile(ui_, step_.workDir, "other.dat");
    }

    // The heading the catalogue walk writes before the document (bits 0-1:
    // a branch, a line left open for an exam paper, or the leaf of a
    // question set; bit 2: level 2 rather than 1), then the document's text
    // as FormatDocument formats it once the file is read.
    void Format(std::string_view name, std::string_view text, std::uint8_t heading) {
        WriteHeading(heading);
        formatter_.docName = name;
        step_.mediaDir = step_.sheetDir + "\\Orvande文档";
        formatter_.filePath = step_.mediaDir + "\\" + std::string(name) + ".txt";
        ResetForDocument(step_, formatter_);
        scan_(step_, formatter_, text.substr(0, text.find('\0')));
        if (!formatter_.paragraph.empty()) FlushParagraph(step_, formatter_);
        EndQuestionGroup(step_, formatter_);
        SettleLibraryLines(step_);
        FinishExamHeading(step_, formatter_);
    }

    ScanOutputs Finish() {
        CloseMenuLine(step_);  // as the walk's next writer does
        for (auto* file : {&step_.menuFile, &step_.libraryFile, &step_.questionFile, &step_.mediaStoreFile}) {
            file->reset();
        }
        return {ReadFile(folder_.AllFile("Menu.txt")), ReadFile(folder_.AllFile("ZhuKu.txt")),
                ReadFile(folder_.AllFile("Ti.txt")), ReadFile(folder_.AllFile("other.dat")), ui_.messages};
    }

private:
    void WriteHeading(std::uint8_t choice) {
        CloseMenuLine(step_);
        step_.headingLevel = 1 + ((choice >> 2) & 1);
        step_.entryLevel = step_.headingLevel + 1;
        OpenMenuLine(step_, step_.headingLevel, "标题");
        if ((choice & 3) == 0) CloseMenuLine(step_);
        if ((choice & 3) >= 2) FinishMenuLine(step_, MenuEntryType::kQuestionSet, TakeRecordNo(step_));
    }

    const WorkingFolder& folder_;
    RecordingUserInterface ui_;
    StepState step_;
    FormatterState formatter_;
    DocumentScan scan_;
};

// Where two outputs first differ, with the bytes from there; empty when
// they are the same.
inline std::string FirstDifference(std::string_view name, std::string_view a, std::string_view b) {
    if (a == b) return "";
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return std::string(name) + " differs at byte " + std::to_string(at) + ": " + Hex(a.substr(at, 24)) + " | " +
           Hex(b.substr(at, 24));
}

// Every difference between the outputs of two runs.
inline std::vector<std::string> OutputDifferences(const ScanOutputs& a, const ScanOutputs& b) {
    std::vector<std::string> differences;
    auto compare = [&](std::string_view name, std::string_view x, std::string_view y) {
        if (std::string difference = FirstDifference(name, x, y); !difference.empty()) {
            differences.push_back(difference);
        }
    };
    compare("Menu.txt", a.menu, b.menu);
    compare("ZhuKu.txt", a.library, b.library);
    compare("Ti.txt", a.questions, b.questions);
    compare("other.dat", a.store, b.store);
    for (std::size_t k = 0; k < std::max(a.messages.size(), b.messages.size()); ++k) {
        std::string x = k < a.messages.size() ? a.messages[k] : "(none)";
        std::string y = k < b.messages.size() ? b.messages[k] : "(none)";
        if (x != y) {
            differences.push_back("message " + std::to_string(k) + ": " + x + " | " + y);
            break;
        }
    }
    return differences;
}

}  // namespace quendra::testing
