#include "key_file_step.h"

#include "command_line.h"
#include "host_path.h"
#include "scrambled_entry.h"
#include "step_state.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;

// The command line works in the current folder, as the dialog does.
class KeyFileStepTest : public ::testing::Test {
protected:
    WorkingFolder folder;
    testing::CurrentFolder current{folder.path()};
    RecordingUserInterface ui;
};

TEST_F(KeyFileStepTest, RebuildsTheKeyOfTheEntryAtTheGivenOffset) {
    StepState state(ui, folder.CorePath());
    state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
    state.mediaStoreFile->Write("head");
    WriteScrambledEntry(ui, state.workDir, *state.mediaStoreFile, state.workDir + "\\clip.avi", "video");
    EXPECT_TRUE(state.mediaStoreFile->Close());

    EXPECT_EQ(RunCommandLine({"test", "--package", "all/other.dat", "--entry-offset", "4"}, ui), kExitCompleted);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Add File HeadOK"});
    EXPECT_EQ(ReadFile(folder.AllFile("a.key")), ReadFile(folder.AllFile("clip.key")));
}

// The step's message stands whatever came of it; the exit status tells.
TEST_F(KeyFileStepTest, APackageWithoutTheEntryEndsTheStepEarly) {
    testing::WriteFile(folder.path() / "short.qvsx", std::string(kEntryBodyOffset - 1, 'x'));
    testing::WriteFile(folder.path() / "whole.qvsx", std::string(kEntryBodyOffset, 'x'));
    struct Case {
        std::vector<std::string> args;
        std::string why;  // the message before the step's own, after the package's path
    };
    const Case cases[] = {
        {{"test", "--package", "missing.qvsx"}, ""},
        {{"test", "--package", "short.qvsx"}, "\" 在偏移0处没有完整的加密条目 !"},  // one byte short of the block
        {{"test", "--package", "whole.qvsx", "--entry-offset", "1"}, "\" 在偏移1处没有完整的加密条目 !"},
        {{"test", "--package", "all"}, ""},  // a folder, not a package
    };
    for (const auto& [args, why] : cases) {
        ui.messages.clear();
        EXPECT_EQ(RunCommandLine(args, ui), kExitEndedEarly) << args[2];
        std::string path = DisplayPath(folder.CorePath() + "\\" + args[2]);
        std::string reason = why.empty() ? "not open " + path : "\"" + path + why;
        EXPECT_EQ(ui.messages, (std::vector<std::string>{reason, "Add File HeadOK"})) << args[2];
        EXPECT_FALSE(std::filesystem::exists(folder.AllFile("a.key"))) << args[2];
    }
    EXPECT_EQ(RunCommandLine({"test", "--package", "whole.qvsx"}, ui), kExitCompleted);
}

TEST_F(KeyFileStepTest, AKeyFileThatCannotBeCreatedEndsTheStepEarly) {
    testing::WriteFile(folder.path() / "whole.qvsx", std::string(kEntryBodyOffset, 'x'));
    std::filesystem::create_directory(folder.AllFile("a.key"));
    EXPECT_EQ(RunCommandLine({"test", "--package", "whole.qvsx"}, ui), kExitEndedEarly);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].starts_with("not create ")) << ui.messages[0];
    EXPECT_EQ(ui.messages[1], "新建文件失败!");
    EXPECT_EQ(ui.messages[2], "Add File HeadOK");
}

TEST_F(KeyFileStepTest, AKeyFileThatCannotBeWrittenIsReportedBeforeItsMessage) {
    StepState state(ui, folder.CorePath());
    state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
    WriteScrambledEntry(ui, state.workDir, *state.mediaStoreFile, state.workDir + "\\clip.avi", "video");
    EXPECT_TRUE(state.mediaStoreFile->Close());

    testing::FileSizeLimit fullDisk(1000);
    EXPECT_EQ(RunCommandLine({"test", "--package", "all/other.dat"}, ui), kExitEndedEarly);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not write " + DisplayPath(folder.CorePath() + "\\all\\a.key"),
                                                     "Add File HeadOK"}));
}

}  // namespace
}  // namespace quendra
