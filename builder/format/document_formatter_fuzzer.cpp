// libFuzzer target of the document formatter. The first byte of an input
// chooses the heading the catalogue walk writes before each document (bits
// 0-1: a branch, a heading left open for an exam paper, or the leaf of a
// question set; bit 2: level 2 rather than 1); the rest is the document,
// and a NUL in it starts a second document, formatted after the first with
// the state carried over.
// After the documents the numbering rule must hold, with every menu level
// one digit (the keywords place lines at their own levels, whatever stands
// before them), and "other.dat" must be whole records back to back; any
// fault aborts.
#include "document_formatter.h"

#include "fuzz_support.h"
#include "host_path.h"
#include "media_store_walk.h"
#include "menu_lines.h"
#include "numbering_rule.h"
#include "test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {
namespace {

// A book with a few media files that the seeds name, made once.
class FuzzBook {
public:
    FuzzBook() {
        std::filesystem::path documents = Documents();
        std::filesystem::create_directories(documents / testing::HostName("图形计算"));
        std::filesystem::create_directory(All());
        testing::WriteFile(documents / "a.gif", "GIF89a");
        testing::WriteFile(documents / "b.mp3", "ID3");
        testing::WriteFile(documents / "c.dms", "dms");
        testing::WriteFile(documents / testing::HostName("图形计算") / "d.phx", "phx");
    }

    std::filesystem::path Documents() const { return folder_.path() / "book" / testing::HostName("Orvande文档"); }
    std::string CorePath() const { return folder_.CorePath(); }
    std::filesystem::path All() const { return folder_.path() / "all"; }

private:
    testing::TempFolder folder_;
};

void WriteHeading(StepState& step, std::uint8_t choice) {
    CloseMenuLine(step);
    step.headingLevel = 1 + ((choice >> 2) & 1);
    step.entryLevel = step.headingLevel + 1;
    OpenMenuLine(step, step.headingLevel, "标题");
    switch (choice & 3) {
        case 0:
            CloseMenuLine(step);
            break;
        case 1:
            break;  // left open, as for an exam paper
        default:
            FinishMenuLine(step, MenuEntryType::kQuestionSet, TakeRecordNo(step));
            break;
    }
}

}  // namespace
}  // namespace quendra

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendra;
    static FuzzBook book;
    if (size == 0) return 0;
    std::vector<std::string_view> documents = testing::FuzzDocuments(data, size);

    testing::RemoveKeyFiles(book.All());
    testing::RecordingUserInterface ui;
    StepState step(ui, book.CorePath());
    step.sheetDir = book.CorePath() + "\\book";
    step.menuFile = CreateAllFile(ui, step.workDir, "Menu.txt");
    step.libraryFile = CreateAllFile(ui, step.workDir, "ZhuKu.txt");
    step.questionFile = CreateAllFile(ui, step.workDir, "Ti.txt");
    step.mediaStoreFile = CreateAllFile(ui, step.workDir, "other.dat");
    FormatterState formatter;
    for (std::size_t n = 0; n < documents.size(); ++n) {
        std::string name = "文档" + std::to_string(n);
        testing::WriteFile(book.Documents() / testing::HostName(name + ".txt"), documents[n]);
        WriteHeading(step, data[0]);
        FormatDocument(step, formatter, name);
    }
    CloseMenuLine(step);  // as the walk's next writer does
    step.menuFile.reset();
    step.libraryFile.reset();
    step.questionFile.reset();
    step.mediaStoreFile.reset();

    std::vector<std::string> faults = testing::NumberingRuleFaultsIn(book.All());
    if (!faults.empty()) testing::AbortWithFaults(faults);
    faults = testing::WalkMediaStore(book.All() / "other.dat").faults;
    if (!faults.empty()) testing::AbortWithFaults(faults);
    return 0;
}
