// libFuzzer target of the knowledge formatter. The input is the knowledge
// file of a folder; a NUL in it starts the knowledge file of a sub-folder,
// walked after the first with the state carried over. The folders hold a few
// media files that the seeds name. After the walk the numbering rule must
// hold and "other.dat" must be whole records back to back, each offset in
// the texts naming one; any fault aborts.
#include "knowledge_folder.h"

#include "fuzz_support.h"
#include "media_store_walk.h"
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

// A knowledge tree with its media, made once.
class FuzzTree {
public:
    FuzzTree() {
        std::filesystem::create_directories(Folder() / "sub");
        std::filesystem::create_directories(Folder() / "sub2");
        std::filesystem::create_directory(All());
        testing::WriteFile(Folder() / "a.dms", "dms");
        testing::WriteFile(Folder() / "b.avi", "RIFF avi");
        testing::WriteFile(Folder() / "c.mp3", "ID3");
        testing::WriteFile(Folder() / "d.gif", "GIF89a");
        testing::WriteFile(Folder() / "sub" / "e.png", "PNG");
        testing::WriteFile(Folder() / "f.xyz", "xyz");
    }

    std::filesystem::path Folder() const { return folder_.path() / "book" / "tree"; }
    std::string CorePath() const { return folder_.CorePath(); }
    std::filesystem::path All() const { return folder_.path() / "all"; }

private:
    testing::TempFolder folder_;
};

}  // namespace
}  // namespace quendra

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendra;
    static FuzzTree tree;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // A text byte 0x11 would read as the mark of a media reference; books hold none.
    if (input.find('\x11') != std::string_view::npos) return 0;
    std::size_t nul = input.find('\0');
    testing::WriteFile(tree.Folder() / testing::HostName("知识理解1.txt"), input.substr(0, nul));
    testing::WriteFile(tree.Folder() / "sub2" / testing::HostName("知识理解1.txt"),
                       nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));

    testing::RemoveKeyFiles(tree.All());
    testing::RecordingUserInterface ui;
    StepState step(ui, tree.CorePath());
    step.sheetDir = tree.CorePath() + "\\book";
    step.menuFile = CreateAllFile(ui, step.workDir, "Menu.txt");
    step.libraryFile = CreateAllFile(ui, step.workDir, "ZhuKu.txt");
    step.questionFile = CreateAllFile(ui, step.workDir, "Ti.txt");
    step.mediaStoreFile = CreateAllFile(ui, step.workDir, "other.dat");
    step.entryLevel = 3;
    FormatterState formatter;
    WalkMathSyncFolder(step, formatter, step.sheetDir + "\\", "tree");
    if (step.menuLineOpen || step.libraryLineOpen) testing::AbortWithFaults({"the walk left a line open"});
    step.menuFile.reset();
    step.libraryFile.reset();
    step.questionFile.reset();
    step.mediaStoreFile.reset();

    std::vector<std::string> faults = testing::NumberingRuleFaultsIn(tree.All());
    if (!faults.empty()) testing::AbortWithFaults(faults);
    faults = testing::MediaOffsetFaultsIn(tree.All());
    if (!faults.empty()) testing::AbortWithFaults(faults);
    return 0;
}
