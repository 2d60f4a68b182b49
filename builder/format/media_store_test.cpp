#include "media_store.h"

#include "device_values.h"
#include "figure_block.h"
#include "host_path.h"
#include "little_endian.h"
#include "scrambled_entry.h"
#include "store_test_support.h"
#include "tarvix.h"

#include <filesystem>

namespace quendra {
namespace {

using testing::ExpectedRecord;
using testing::HostName;
using testing::ReadFile;
using testing::WriteFile;

// A spreadsheet folder whose document folder holds the media, and a working
// folder with "all" and the open store.
class MediaStoreTest : public testing::MediaStoreFixture {
protected:
    MediaStoreTest() {
        std::filesystem::create_directories(folder.path() / "docs" / HostName("图形计算"));
        state.mediaDir = folder.CorePath() + "\\docs";
    }

    void AddMedia(std::string_view name, std::string_view bytes) {
        WriteFile(folder.path() / "docs" / HostName(name), bytes);
    }
};

TEST_F(MediaStoreTest, ScrambledTypesScrambleTitleAndBytesAtTheRecordOffset) {
    AddMedia("cover.PNG", "\x89PNG picture");
    AddMedia("a.b.mp3", "ID3 sound");
    AddMedia("empty.mp3", "");
    PackDocumentMedia(state, "cover.PNG", "");
    std::uint32_t second = MediaStorePosition(state);
    PackDocumentMedia(state, "a.b.mp3", "");
    std::uint32_t third = MediaStorePosition(state);
    PackDocumentMedia(state, "empty.mp3", "");

    EXPECT_EQ(Store(), ExpectedRecord(17, 0, "cover", "\x89PNG picture", EncodeVoiceData) +
                           ExpectedRecord(14, second, "a.b", "ID3 sound", EncodeVoiceData) +
                           ExpectedRecord(14, third, "empty", "", EncodeVoiceData));
    EXPECT_EQ(state.recordLen, 6u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MediaStoreTest, PlainTypesAreStoredByteForByteAfterTheTitle) {
    std::string binary("dms\0\x11\r\n\xFF", 8);
    AddMedia("lab.dms", binary);
    AddMedia("table.wtb", "wtb");
    PackDocumentMedia(state, "lab.dms", "");
    PackDocumentMedia(state, "table.wtb", "");
    EXPECT_EQ(Store(), ExpectedRecord(3, 0, "lab", binary) + ExpectedRecord(20, 17, "table", "wtb"));
}

TEST_F(MediaStoreTest, NameWithoutExtensionGivesTypeZeroAndTheMessage) {
    AddMedia("readme", "plain");
    PackDocumentMedia(state, "readme", "");
    EXPECT_EQ(Store(), ExpectedRecord(0, 0, "readme", "plain"));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"找不到\"" + DisplayPath(state.mediaDir) + "/readme\" 文件 !"});
}

TEST_F(MediaStoreTest, FlashRecordEndsWhereItsEntrysBodyEnds) {
    std::string flash(70000, 'f');
    AddMedia("anim.swf", flash);
    PackDocumentMedia(state, "anim.swf", "");
    AddMedia("next.lrc", "[00:01]");
    std::uint32_t next = MediaStorePosition(state);
    PackDocumentMedia(state, "next.lrc", "");

    std::string store = Store();
    std::uint32_t length = 5 + 10240 + 70000;  // title, NUL, entry
    EXPECT_EQ(store.substr(0, 11), "\x04" + LittleEndian32(length) + std::string("anim\0", 5) + "z");
    EXPECT_EQ(next, 5 + length);
    EXPECT_EQ(store.substr(next), ExpectedRecord(16, next, "next", "[00:01]", EncodeVoiceData));

    std::string entry = store.substr(10, 10240 + 70000);
    RandomBlock block;
    std::copy_n(entry.begin() + kEntryHeadSize, block.size(), block.begin());
    KeyStream keyStream;
    BuildKeyStream(block, keyStream);
    EXPECT_EQ(entry[kEntryBodyOffset + 69999], static_cast<char>('f' ^ keyStream[69999 - 65536]));
}

TEST_F(MediaStoreTest, UnreadableFileLeavesAWholeRecord) {
    PackDocumentMedia(state, "missing.mp3", "");
    PackDocumentMedia(state, "missing.avi", "");
    std::uint32_t next = MediaStorePosition(state);
    AddMedia("there.gif", "GIF");
    PackDocumentMedia(state, "there.gif", "");

    EXPECT_EQ(Store(), ExpectedRecord(14, 0, "missing", "", EncodeVoiceData) + ExpectedRecord(13, 13, "missing", "") +
                           ExpectedRecord(1, next, "there", "GIF", EncodeVoiceData));
    EXPECT_EQ(next, 26u);
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open "));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
}

TEST_F(MediaStoreTest, OverlongPathIsRefusedAndStillLeavesAWholeRecord) {
    std::string name = std::string(600, 'x') + ".jpg";
    PackDocumentMedia(state, name, "");
    EXPECT_EQ(Store(), ExpectedRecord(2, 0, std::string(600, 'x'), "", EncodeVoiceData));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].starts_with(" the path is too long! "));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
}

TEST_F(MediaStoreTest, EachOperationReadsItsOwnPath) {
    WriteFile(folder.path() / "cover.png", "c");
    std::filesystem::create_directory(folder.path() / "docs" / "sub");
    AddMedia("sub/pic.jpg", "p");
    WriteFile(folder.path() / "docs" / HostName("图形计算") / "fig.bmp", "f");

    PackMediaFile(state, folder.CorePath() + "\\cover.png");
    PackDocumentMedia(state, "sub/pic.jpg", "");
    std::uint32_t third = MediaStorePosition(state);
    PackFigureMedia(state, "fig.bmp", "");
    std::uint32_t fourth = MediaStorePosition(state);
    PackFigureMedia(state, "fig", "");

    EXPECT_EQ(Store(), ExpectedRecord(17, 0, "cover", "c", EncodeVoiceData) + ExpectedRecord(2, 12, "pic", "p", EncodeVoiceData) +
                           ExpectedRecord(18, third, "fig", "f", EncodeVoiceData) + ExpectedRecord(0, fourth, "fig", ""));
    std::string figurePath = DisplayPath(state.mediaDir) + "/图形计算/fig";
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0], "找不到\"" + figurePath + "\" 文件!");
}

TEST_F(MediaStoreTest, CoverWithoutKnownExtensionNamesMediaFolderAndPath) {
    WriteFile(folder.path() / "cover", "c");
    PackMediaFile(state, folder.CorePath() + "\\cover");
    EXPECT_EQ(Store(), ExpectedRecord(0, 0, "cover", "c"));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"找不到\"" + DisplayPath(state.mediaDir) + "/" +
                                                    DisplayPath(folder.CorePath()) + "/cover\" 文件 !"});
}

// A cover that cannot be opened gets no record, so that no offset names it.
TEST_F(MediaStoreTest, CoverThatCannotBeOpenedGetsNoRecord) {
    EXPECT_FALSE(PackMediaFile(state, folder.CorePath() + "\\none.png"));
    EXPECT_EQ(Store(), "");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + (folder.path() / "none.png").string(),
                                                     "打开文件失败!"}));
    EXPECT_EQ(ui.Failures(), 1);
}

// The package addresses the store with 32 bits: the first record that would
// reach 4 GiB is refused with a counted message, and no record follows it.
// The store is sparse up to its position.
TEST_F(MediaStoreTest, ARecordThatWouldReachFourGibEndsTheStore) {
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
    AddMedia("b.jpg", "b");  // a record of 1 + 4 + 2 + 1 = 8 bytes
    const std::string refusal = "\"" + (folder.path() / "all" / "other.dat").string() +
                                "\" 将超过 4 GiB, 总包无法寻址: \"" + (folder.path() / "docs" / "b.jpg").string() +
                                "\" 没有打包, 格式化文本停止 !";
    const struct {
        std::uint64_t room;
        bool taken;
    } cases[] = {{9, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
        state.mediaStoreFull = false;
        ui.messages.clear();
        state.mediaStoreFile->Seek(kLimit - c.room);

        PackDocumentMedia(state, "b.jpg", "");

        EXPECT_EQ(state.mediaStoreFile->Position(), kLimit - c.room + (c.taken ? 8 : 0));
        EXPECT_EQ(state.mediaStoreFull, !c.taken);
        EXPECT_EQ(ui.messages, c.taken ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    }
    std::uint64_t full = state.mediaStoreFile->Position();
    WriteFigureBlockRecord(state, "");
    PackMediaFile(state, folder.CorePath() + "\\docs\\b.jpg");
    EXPECT_EQ(state.mediaStoreFile->Position(), full) << "nothing after the refused record";
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.Failures(), 1);
    EXPECT_TRUE(state.mediaStoreFile->Close());
}

TEST_F(MediaStoreTest, FlashOfTheSameNameInTwoFoldersLeavesTheLaterKeyFile) {
    AddMedia("anim.swf", "first");
    std::filesystem::create_directory(folder.path() / "docs" / "other");
    AddMedia("other/anim.swf", "second");
    PackDocumentMedia(state, "anim.swf", "");
    std::uint32_t second = MediaStorePosition(state);
    PackDocumentMedia(state, "other/anim.swf", "");

    std::string store = Store();
    std::string keyFile = ReadFile(folder.AllFile("anim.key"));
    std::string entry = store.substr(second + 10);
    ASSERT_EQ(entry.size(), kEntryBodyOffset + 6);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(entry[kEntryBodyOffset + i], static_cast<char>("second"[i] ^ keyFile[i])) << i;
    }
}

// 禱 is B6 5C in GBK: its trail byte is the byte of '\'. Every writer keeps
// the whole name without its extension as the title.
TEST_F(MediaStoreTest, TitlesWithATrailByte0x5CAreWhole) {
    AddMedia("禱告.gif", "GIF89a+++");
    AddMedia("图形计算/祈禱.bmp", "BM");
    PackDocumentMedia(state, "禱告.gif", "");
    std::uint32_t figure = MediaStorePosition(state);
    PackFigureMedia(state, "祈禱.bmp", "");

    std::string store = Store();
    EXPECT_EQ(store.substr(0, 5), "\x01" + LittleEndian32(14));  // 禱告 is 4 bytes: L = 4 + 1 + 9
    EXPECT_EQ(store, ExpectedRecord(1, 0, "禱告", "GIF89a+++", EncodeVoiceData) + ExpectedRecord(18, figure, "祈禱", "BM", EncodeVoiceData));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MediaStoreTest, FlashTitleWithATrailByte0x5CNamesItsEntryAndKeyFile) {
    const std::string flash = "FWS flash";
    AddMedia("祈禱.swf", flash);
    PackDocumentMedia(state, "祈禱.swf", "");

    std::string store = Store();
    const std::string title("祈禱\0", 5);
    ASSERT_EQ(store.size(), 5 + title.size() + kEntryBodyOffset + flash.size());
    EXPECT_EQ(store.substr(0, 10), "\x04" + LittleEndian32(5 + kEntryBodyOffset + 9) + title);
    std::string entry = store.substr(10);
    EXPECT_EQ(entry.substr(0, 17), std::string("zelkAVY\0", 8) + LittleEndian32(kEntryBodyOffset + 9) + title);
    std::string keyFile = ReadFile(folder.AllFile("祈禱.key"));
    ASSERT_EQ(keyFile.size(), kKeyStreamSize);
    for (std::size_t i = 0; i < flash.size(); ++i) {
        EXPECT_EQ(entry[kEntryBodyOffset + i] ^ keyFile[i], flash[i]) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.AllFile(".key")));
}

TEST(MediaReference, IsTheOffsetBetweenTwoBytes0x11) {
    EXPECT_EQ(MediaReference(0), "\x11" "0\x11");
    EXPECT_EQ(MediaReference(4294967295u), "\x11" "4294967295\x11");
}

}  // namespace
}  // namespace quendra
