/*
 * Tests of the file routines against a real working folder. They cover whole reads that end in two
 * NULs, outputs created afresh in place of whatever stands at their name, failures reported once
 * through the recording interface and counted, long paths refused, block reads capped at the size
 * measured when the file was opened, and CopyRest run by both methods. gtest builds a new fixture
 * for each test, so no folder, file or message carries over from one test to the next. Expected
 * messages name each path in its DisplayPath form.
 */
#include "file_routines.h"

#include "block_source.h"
#include "host_path.h"
#include "test_support.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

class FileRoutines : public ::testing::Test {
protected:
    WorkingFolder temp;
    RecordingUserInterface ui;
};

TEST_F(FileRoutines, ReadsWholeFileFollowedByTwoNuls) {
    // Three bytes with a NUL inside them: view() must keep all three, and indices 3 and 4 are the
    // two NULs that lie past size().
    WriteFile(temp.AllFile("目录内容.txt"), std::string("a\0b", 3));
    std::optional<FileBuffer> buffer = ReadAllFile(ui, temp.CorePath(), "目录内容.txt");
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->view(), std::string_view("a\0b", 3));
    EXPECT_EQ(buffer->data()[3], '\0');
    EXPECT_EQ(buffer->data()[4], '\0');
    EXPECT_TRUE(ui.messages.empty());
}

// Even a file of no bytes gets its two NULs at indices 0 and 1, so data() still reads as an empty
// C string.
TEST_F(FileRoutines, EmptyFileReadsAsSizeZero) {
    WriteFile(temp.AllFile("Ti.txt"), "");
    std::optional<FileBuffer> buffer = ReadAllFile(ui, temp.CorePath(), "Ti.txt");
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->size(), 0u);
    EXPECT_EQ(buffer->data()[0], '\0');
    EXPECT_EQ(buffer->data()[1], '\0');
}

TEST_F(FileRoutines, GbkNameFindsItsFileWhateverTheCaseOfAsciiLetters) {
    // The name on disk and the name asked for differ only in the case of ASCII letters; the GBK
    // bytes of 目录 must still match exactly.
    WriteFile(temp.AllFile("tovin目录.TXT"), "row\r\n");
    std::optional<FileBuffer> buffer = ReadAllFile(ui, temp.CorePath(), "Tovin目录.txt");
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->view(), "row\r\n");
}

TEST_F(FileRoutines, WithoutFolderAllEveryReadAndCreateFailsNamingTheFullPath) {
    std::filesystem::remove(temp.path() / "all");
    std::string display = DisplayPath(temp.CorePath());
    EXPECT_FALSE(ReadAllFile(ui, temp.CorePath(), "Menu.txt"));
    EXPECT_FALSE(CreateAllFile(ui, temp.CorePath(), "菜单.txt"));
    // One message per call, in call order, each naming the full path below the removed "all"
    // folder.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + display + "/all/Menu.txt",
                                                      "not create " + display + "/all/菜单.txt"}));
}

TEST_F(FileRoutines, FolderIsNotReadAsAFile) {
    std::filesystem::create_directory(temp.AllFile("x"));
    EXPECT_FALSE(ReadAllFile(ui, temp.CorePath(), "x"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open "));
}

// A file of the working folder or of "all" that is not a regular file is
// not read: a FIFO would hold the run until something wrote to it.
TEST_F(FileRoutines, WorkingFolderInputsAreRegularFilesOnly) {
    // Three refusals, each its own "not open": a FIFO reached through ReadAllFile, a link to a
    // device reached through ReadWorkingFile, and the same FIFO opened directly through
    // OpenWorkingFile.
    ASSERT_EQ(mkfifo(temp.AllFile("Menu.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", temp.path() / "zero");
    EXPECT_FALSE(ReadAllFile(ui, temp.CorePath(), "Menu.txt"));
    EXPECT_FALSE(ReadWorkingFile(ui, temp.CorePath() + "\\zero"));
    EXPECT_FALSE(OpenWorkingFile(ui, AllFilePath(temp.CorePath(), "Menu.txt")));
    std::string display = DisplayPath(temp.CorePath());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + display + "/all/Menu.txt",
                                                      "not open " + display + "/zero",
                                                      "not open " + display + "/all/Menu.txt"}));
}

// Whatever stands at an output's name is replaced, never written through:
// the file a link points at, or that shares the name's content, stays as
// it was, and a FIFO does not hold the run.
TEST_F(FileRoutines, AnOutputIsCreatedAfreshInPlaceOfWhatStandsAtItsName) {
    const std::filesystem::path outside = temp.path() / "outside.txt";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> place;
    };
    const Case cases[] = {
        {"a link to a file", [&](const auto& name) { std::filesystem::create_symlink(outside, name); }},
        {"a link to nowhere", [&](const auto& name) { std::filesystem::create_symlink(temp.path() / "new", name); }},
        {"a hard link", [&](const auto& name) { std::filesystem::create_hard_link(outside, name); }},
        {"a FIFO", [&](const auto& name) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
    };
    // The outside file is rewritten for every case, so a write that went through a link or a hard
    // link would show up in it.
    for (const Case& c : cases) {
        WriteFile(outside, "the user's file");
        c.place(temp.AllFile("Menu.txt"));
        std::optional<OutputFile> file = CreateAllFile(ui, temp.CorePath(), "Menu.txt");
        ASSERT_TRUE(file) << c.what;
        file->Write("menu");
        EXPECT_TRUE(file->Close()) << c.what;
        // symlink_status looks at the name itself, not at what a link points to, so this passes
        // only if the link was replaced by a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(temp.AllFile("Menu.txt"))));
        EXPECT_EQ(ReadFile(temp.AllFile("Menu.txt")), "menu") << c.what;
        EXPECT_EQ(ReadFile(outside), "the user's file") << c.what;
        // For the dangling link: following it would have created "new".
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "new")) << c.what;
        // Cleared so that the next case can place its own kind of entry at the name;
        // create_symlink would fail if something were already there.
        std::filesystem::remove(temp.AllFile("Menu.txt"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileRoutines, CreateEmptiesAnExistingFileAndWrites) {
    WriteFile(temp.AllFile("Menu.txt"), "old content that is long");
    std::optional<OutputFile> file = CreateAllFile(ui, temp.CorePath(), "Menu.txt");
    ASSERT_TRUE(file);
    // Positions traced: "1\t" leaves 2, "ab" leaves 4, Seek(1) and "X" overwrite the tab, giving
    // "1Xab". The longer old content is gone because creating empties the file.
    file->Write("1\t");
    EXPECT_EQ(file->Position(), 2u);
    file->Write("ab");
    file->Seek(1);
    file->Write("X");
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(ReadFile(temp.AllFile("Menu.txt")), "1Xab");
}

// A full disk takes the open and refuses the writes.
TEST_F(FileRoutines, FailedWriteIsReportedOnceWhenTheFileCloses) {
    std::optional<OutputFile> file = CreateAllFile(ui, temp.CorePath(), "Menu.txt");
    ASSERT_TRUE(file);
    // The limit is set after the create has succeeded, so only the writes run into it.
    testing::FileSizeLimit fullDisk(1000);
    std::string block(1 << 16, 'x');
    file->Write(block);
    file->Write(block);
    // Position counts every byte handed to Write, 2 × 65536 = 131072, even though the disk took
    // almost none of them.
    EXPECT_EQ(file->Position(), 2u * block.size());
    EXPECT_FALSE(file->Close());
    // A second Close still returns false but adds no message: exactly one message and one failure.
    EXPECT_FALSE(file->Close());
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"not write " + DisplayPath(AllFilePath(temp.CorePath(), "Menu.txt"))});
    EXPECT_EQ(ui.Failures(), 1);
}

TEST_F(FileRoutines, FileLeftOpenReportsItsFailedWriteWhenItGoesOutOfScope) {
    {
        std::optional<OutputFile> file = CreateAllFile(ui, temp.CorePath(), "Menu.txt");
        ASSERT_TRUE(file);
        testing::FileSizeLimit fullDisk(1000);
        // Moving out of the optional leaves `file` holding a moved-from OutputFile whose
        // destructor also runs. The single expected message shows that only the moved-to object
        // reports.
        std::optional<OutputFile> moved = std::move(file);
        moved->Write(std::string(1 << 16, 'x'));
    }
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"not write " + DisplayPath(AllFilePath(temp.CorePath(), "Menu.txt"))});
}

// What the builder writes must not stand for a later run's output: what
// cannot be removed is a file failure. A rename that fails removes the
// written file.
TEST_F(FileRoutines, OutputsThatStayAreReported) {
    // Core paths use '\' separators; DisplayPath turns them into the form the messages show.
    std::string all = temp.CorePath() + "\\all\\";
    WriteFile(temp.AllFile("earlier.txt"), "earlier");
    std::filesystem::create_directory(temp.AllFile("folder.txt"));
    WriteFile(temp.AllFile("folder.txt") / "inside", "");
    WriteFile(temp.AllFile("written.tmp"), "whole");

    EXPECT_TRUE(RemoveOutputFile(ui, all + "earlier.txt"));
    // Nothing at that name counts as success.
    EXPECT_TRUE(RemoveOutputFile(ui, all + "missing.txt"));
    EXPECT_FALSE(RemoveOutputFile(ui, all + "folder.txt"));
    // Renaming onto a folder that is not empty fails. The written file is then removed, which the
    // check on written.tmp below confirms.
    EXPECT_FALSE(ReplaceFile(ui, all + "written.tmp", all + "folder.txt"));

    EXPECT_FALSE(std::filesystem::exists(temp.AllFile("earlier.txt")));
    EXPECT_FALSE(std::filesystem::exists(temp.AllFile("written.tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.AllFile("folder.txt")));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not remove " + DisplayPath(all + "folder.txt"),
                                                     "not create " + DisplayPath(all + "folder.txt")}));
    EXPECT_EQ(ui.Failures(), 2);
}

// Each refused read, create or path adds exactly one to the failure count.
TEST_F(FileRoutines, EveryFailureIsCounted) {
    std::filesystem::remove(temp.path() / "all");
    EXPECT_FALSE(ReadAllFile(ui, temp.CorePath(), "Menu.txt"));
    EXPECT_FALSE(CreateAllFile(ui, temp.CorePath(), "Menu.txt"));
    EXPECT_TRUE(RefuseLongPath(ui, std::string(kMaxPathBytes + 1, 'p')));
    EXPECT_EQ(ui.Failures(), 3);
}

TEST_F(FileRoutines, PathOverLimitIsRefusedWithAMessage) {
    // 200 + 1 + 200 + 1 + 200 = 602 bytes, over the 511 limit before the working folder is even
    // prepended.
    std::string longName = std::string(200, 'n') + "\\" + std::string(200, 'n') + "\\" + std::string(200, 'n');
    EXPECT_FALSE(ReadAllFile(ui, temp.CorePath(), longName));
    EXPECT_FALSE(CreateFileAt(ui, temp.CorePath() + "\\" + longName));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].starts_with(" the path is too long! "));
    EXPECT_TRUE(ui.messages[1].starts_with(" the path is too long! "));

    // The limit is inclusive: 511 bytes pass and 512 are refused.
    EXPECT_FALSE(RefuseLongPath(ui, std::string(kMaxPathBytes, 'p')));
    EXPECT_TRUE(RefuseLongPath(ui, std::string(kMaxPathBytes + 1, 'p')));
}

TEST_F(FileRoutines, ReadsBlockByBlockUpToTheSizeMeasuredAtOpening) {
    WriteFile(temp.AllFile("media"), "0123456789");
    std::optional<InputFile> file = OpenInputFile(ui, AllFilePath(temp.CorePath(), "media"));
    ASSERT_TRUE(file);
    // Rewritten after opening: only the 10 bytes measured at opening may be read.
    WriteFile(temp.AllFile("media"), "0123456789 and more written later");
    EXPECT_EQ(file->Size(), 10u);

    BlockSource source(*file);
    std::string seen;
    ForEachBlock(source, [&](std::span<char> block, std::uint64_t offset) {
        // Each block's offset equals the bytes gathered so far, so the blocks arrive in order with
        // no gap between them.
        EXPECT_EQ(offset, seen.size());
        seen.append(block.data(), block.size());
    });
    EXPECT_EQ(seen, "0123456789");
    EXPECT_FALSE(file->Failed());
    EXPECT_TRUE(ui.messages.empty());
}

// A file cut short while it is read: its record already counts the size.
TEST_F(FileRoutines, FileThatEndsEarlyIsReportedOnceAndReadsAsNulToItsSize) {
    // 1048576 bytes measured at opening, then cut to 524288 on disk.
    constexpr std::size_t kSize = 1 << 20;
    constexpr std::size_t kLeft = kSize / 2;
    std::string path = AllFilePath(temp.CorePath(), "media");
    WriteFile(temp.AllFile("media"), std::string(kSize, 'm'));
    std::optional<InputFile> file = OpenInputFile(ui, path);
    ASSERT_TRUE(file);
    std::filesystem::resize_file(temp.AllFile("media"), kLeft);

    std::string block(kSize - 1, 'x');
    // The first read fills all 1048575 bytes: 524288 'm' from disk, then 524287 NULs standing in
    // for what is missing.
    EXPECT_EQ(file->Read(block), kSize - 1);
    EXPECT_EQ(block, std::string(kLeft, 'm') + std::string(kSize - 1 - kLeft, '\0'));
    block.assign(kSize, 'x');
    // Only 1 byte of the measured size remains, and it reads as NUL. The next read returns 0, and
    // the whole cut is reported just once.
    EXPECT_EQ(file->Read(block), 1u);
    EXPECT_EQ(block[0], '\0');
    EXPECT_EQ(file->Read(block), 0u);
    EXPECT_TRUE(file->Failed());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"not open " + DisplayPath(path)});
    EXPECT_EQ(ui.Failures(), 1);
}

// Both ways of copying, which must give the same bytes and the same messages.
class CopyRestTest : public FileRoutines, public ::testing::WithParamInterface<CopyMethod> {
protected:
    // Bytes that differ from block to block, over more than one block.
    static std::string Media() {
        // Three full blocks plus 17 bytes, so the last block is partial.
        std::string bytes(3 * kMediaBlockSize + 17, '\0');
        std::uint32_t seed = 7;
        // Each byte is the top eight bits of a linear congruential step, so neighbouring blocks
        // hold different bytes.
        for (char& byte : bytes) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
        return bytes;
    }
    std::optional<InputFile> OpenMedia(std::string_view bytes) {
        WriteFile(temp.AllFile("media"), bytes);
        return OpenInputFile(ui, AllFilePath(temp.CorePath(), "media"));
    }
};

// Each TEST_P below runs once per copy method, and both runs must pass the same expectations.
INSTANTIATE_TEST_SUITE_P(BothMethods, CopyRestTest,
                         ::testing::Values(CopyMethod::kKernelWhereItCan, CopyMethod::kThroughMemory));

// As the merge does it: a gap left for a head written at the end; as the
// package does it: a head still in the stream's buffer and a file whose
// start was read already. The positions fall alike in their blocks (the
// kernel's way) or not.
TEST_P(CopyRestTest, CopiesTheRestAtTheOutputsPositionBetweenOtherWrites) {
    const std::string media = Media();
    // Three bytes are read from the input first. With gapEnd 10 the output stands at 12 against
    // the input's 3, which do not line up. With 4097 it stands at 4099, and 4099 mod 4096 = 3, the
    // same offset within a 4096-byte block as the input's.
    for (std::uint64_t gapEnd : {10u, 4096u + 3u - 2u}) {
        std::optional<InputFile> file = OpenMedia(media);
        std::optional<OutputFile> out = CreateAllFile(ui, temp.CorePath(), "copy");
        ASSERT_TRUE(file && out);
        std::string start(3, 'x');
        // The input is then at 3, so CopyRest must copy only media.substr(3).
        file->Read(start);
        out->Write("HEAD");
        out->Seek(gapEnd);
        out->Write("AB");

        EXPECT_TRUE(CopyRest(*file, *out, GetParam()));
        // Output position = gapEnd + 2 ("AB") + the bytes left after the first 3.
        EXPECT_EQ(out->Position(), gapEnd + 2 + media.size() - 3);
        out->Write("TAIL");
        // "--" fills bytes 4–5; the rest of the gap up to gapEnd reads back as NUL, 4 bytes when
        // gapEnd is 10.
        out->Seek(4);
        out->Write("--");
        EXPECT_TRUE(out->Close());
        EXPECT_EQ(ReadFile(temp.AllFile("copy")),
                  "HEAD--" + std::string(gapEnd - 6, '\0') + "AB" + media.substr(3) + "TAIL")
            << "gap up to " << gapEnd;
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The kernel finds the end early; what is missing is read as before.
TEST_P(CopyRestTest, FileCutShortAfterOpeningIsReportedAndFilledWithNul) {
    const std::string media = Media();
    std::optional<InputFile> file = OpenMedia(media);
    std::optional<OutputFile> out = CreateAllFile(ui, temp.CorePath(), "copy");
    ASSERT_TRUE(file && out);
    // Cut after opening: the copy finds the end one block and 5 bytes in, before the size measured
    // at opening.
    std::filesystem::resize_file(temp.AllFile("media"), kMediaBlockSize + 5);

    EXPECT_FALSE(CopyRest(*file, *out, GetParam()));
    // Close still succeeds, since only the input failed. The output reaches the full measured
    // size, with NUL in place of the missing bytes.
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(ReadFile(temp.AllFile("copy")),
              media.substr(0, kMediaBlockSize + 5) + std::string(media.size() - kMediaBlockSize - 5, '\0'));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"not open " + DisplayPath(AllFilePath(temp.CorePath(), "media"))});
}

// The kernel stops at a full disk; the writes that follow fail there too.
TEST_P(CopyRestTest, FailedWriteIsReportedWhenTheOutputCloses) {
    std::optional<InputFile> file = OpenMedia(Media());
    std::optional<OutputFile> out = CreateAllFile(ui, temp.CorePath(), "copy");
    ASSERT_TRUE(file && out);
    // Reading succeeds, so CopyRest returns true; the refused writes show only when Close reports
    // them once.
    testing::FileSizeLimit fullDisk(1000);
    EXPECT_TRUE(CopyRest(*file, *out, GetParam()));
    EXPECT_FALSE(out->Close());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"not write " + DisplayPath(AllFilePath(temp.CorePath(), "copy"))});
    EXPECT_EQ(ui.Failures(), 1);
}

}  // namespace
}  // namespace quendra
