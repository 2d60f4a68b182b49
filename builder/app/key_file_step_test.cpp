#include "key_file_step.h"

#include "command_line.h"
#include "host_path.h"
#include "scrambled_entry.h"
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
    KeyFileStepTest() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.path());
    }
    ~KeyFileStepTest() override { std::filesystem::current_path(previous); }

    std::filesystem::path previous;
    WorkingFolder folder;
    RecordingUserInterface ui;
};

TEST_F(KeyFileStepTest, RebuildsTheKeyOfTheEntryAtTheGivenOffset) {
    StepState state(ui, folder.CorePath());
    state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
    state.mediaStoreFile->Write("head");
    WriteScrambledEntry(state, state.workDir + "\\clip.avi", "video");
    state.mediaStoreFile->Close();

    EXPECT_EQ(RunCommandLine({"test", "--package", "all/other.dat", "--entry-offset", "4"}, ui), kExitCompleted);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Add File HeadOK"});
    EXPECT_EQ(ReadFile(folder.AllFile("a.key")), ReadFile(folder.AllFile("clip.key")));
}

TEST_F(KeyFileStepTest, EndsWithItsMessageWhateverCameOfIt) {
    EXPECT_EQ(RunCommandLine({"test", "--package", "missing.qvsx"}, ui), kExitCompleted);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Add File HeadOK"});
}

TEST_F(KeyFileStepTest, AKeyFileThatCannotBeWrittenIsReportedBeforeItsMessage) {
    StepState state(ui, folder.CorePath());
    state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
    WriteScrambledEntry(state, state.workDir + "\\clip.avi", "video");
    state.mediaStoreFile->Close();
    std::filesystem::create_symlink("/dev/full", folder.AllFile("a.key"));

    EXPECT_EQ(RunCommandLine({"test", "--package", "all/other.dat"}, ui), kExitEndedEarly);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not write " + DisplayPath(folder.CorePath() + "\\all\\a.key"),
                                                     "Add File HeadOK"}));
}

TEST_F(KeyFileStepTest, EntryOffsetMustBeANumber) {
    EXPECT_EQ(RunCommandLine({"test", "--entry-offset", "x4"}, ui), kExitUsage);
    EXPECT_EQ(RunCommandLine({"test", "--entry-offset", "-4"}, ui), kExitUsage);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace quendra
