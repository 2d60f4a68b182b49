#include "compressed_library.h"

#include "compress_test_support.h"
#include "decimal_value.h"
#include "encoder_table.h"
#include "little_endian.h"
#include "step_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::Bytes;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

// The switch-marked line 61 02 C4 E3 02 0A, whose code is 8C 40.
const std::string kMarkedLine = Bytes({0x61, 0x02, 0xC4, 0xE3, 0x02, 0x0A});

// Number fields, question addresses and literal numbers.
TEST(DecimalValue, ReadsAsAtoiAndKeepsTheLow32Bits) {
    const struct {
        std::string_view text;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {"x1", 0},
        {"-", 0},
        {" \t\r\v-12x", -12},
        {"+7", 7},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"-4294967295", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

class CompressLibraryTest : public testing::StepTest {
protected:
    // Two small codes: a 1, 02 00, 0A 01 and E3 1, 02 00, C4 01.
    void WriteEncoderTables() {
        WriteFile(folder.AllFile("hfmbyte.txt"), FormatEncoderTable("97\t1\t1\r\n2\t1\t00\r\n10\t1\t01\r\n").bytes);
        WriteFile(folder.AllFile("hfmword.txt"), FormatEncoderTable("227\t1\t1\r\n2\t1\t00\r\n196\t1\t01\r\n").bytes);
    }
    std::string LineMessage(std::string_view file, int line, std::string_view tail) const {
        return "\"" + folder.path().string() + "/all/" + std::string(file) + "\" 文件中第" + std::to_string(line) + "行" +
               std::string(tail);
    }
};

TEST_F(CompressLibraryTest, QuestionsAreEncodedLineByLineAndAFailedLineKeepsItsRecord) {
    WriteEncoderTables();
    WriteFile(folder.AllFile("Ti1_unzip.txt"), kMarkedLine + "\r\na\n\r\nab\n\r\n\r\na\n\r\nno line end");

    EXPECT_EQ(OnCompressQuestions(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("Ti.zip"), Bytes({2, 0, 0x8C, 0x40, 1, 0, 0xA0, 0, 0, 0, 0, 1, 0, 0xA0}));
    EXPECT_EQ(All("Ti.ind"), Bytes({0, 0, 0, 4, 0, 0, 7, 0, 0, 9, 0, 0, 11, 0, 0}));
    EXPECT_EQ(All("Ti.addr"), "0\r\n4\r\n7\r\n9\r\n11\r\n");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{LineMessage("Ti1_unzip.txt", 3, "找不到压缩码"), "OK"}));
    EXPECT_EQ(ui.Failures(), 1) << "a text left out of the package";
    EXPECT_EQ(ui.waitCursorsBegun, 1);
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(CompressLibraryTest, MainLibraryRecordsFollowTheKinds) {
    WriteEncoderTables();
    WriteFile(folder.AllFile("Ti.addr"), "0\r\n4\r\n7\r\n");
    WriteFile(folder.AllFile("main.txt"),
              "1\t" + kMarkedLine + "\r\n"  // line 1
              "2\t\r\n"                      // an empty payload: one value 0
              "3\t0\t2\r\n"                  // questions 0 and 2 at their Ti.zip offsets
              "4\t10\t20\t30\r\n"            // three fields: the count 1
              "6\tx\r\n01\t5\r\n"            // no record
              "5\t7\t9\t11\r\n"              // first word, word count
              "2\t-3\t99x\r\n"
              "3\t3\r\n"                     // line 9: no question 3, left out
              "1\tab\n\r\n"                  // line 10: b has no code
              "2\r\n"                        // no TAB: kind 2, empty payload
              "3\r\n"                        // a set without questions lists none
              "3\t-1\t1\t3\r\n");              // line 13: question 1 alone has an address
    EXPECT_EQ(OnCompressMain(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("main.zip"), Bytes({2, 0, 0x8C, 0x40,                                //
                                      1, 0, 0, 0, 0, 0,                                //
                                      2, 0, 0, 0, 0, 0, 7, 0, 0, 0,                    //
                                      1, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0,     //
                                      7, 0, 0, 0, 9, 0, 0, 0,                          //
                                      2, 0, 0xFD, 0xFF, 0xFF, 0xFF, 99, 0, 0, 0,       //
                                      0, 0,                                            //
                                      0, 0,                                            //
                                      1, 0, 0, 0, 0, 0,                                //
                                      0, 0,                                            //
                                      1, 0, 4, 0, 0, 0}));
    EXPECT_EQ(All("main.ind"), Bytes({0, 0, 0, 4, 0, 0, 10, 0, 0, 20, 0, 0, 34, 0, 0, 42, 0, 0, 52, 0, 0, 54, 0, 0,
                                      56, 0, 0, 62, 0, 0, 64, 0, 0}));
    EXPECT_EQ(All("main.addr"), "0\r\n4\r\n10\r\n20\r\n34\r\n42\r\n52\r\n54\r\n56\r\n62\r\n64\r\n");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{LineMessage("main.txt", 9, "的题号3在 Ti.addr 中没有, 已略去 !"),
                                                     LineMessage("main.txt", 10, "找不到压缩码"),
                                                     LineMessage("main.txt", 13, "的题号-1在 Ti.addr 中没有, 已略去 !"),
                                                     "OK"}));
    EXPECT_EQ(ui.Failures(), 3) << "two questions and a text left out";
}

// Without them nothing is written, and an earlier book's library is gone,
// so that the merge cannot take it.
TEST_F(CompressLibraryTest, MainLibraryNeedsTheQuestionAddresses) {
    WriteEncoderTables();
    WriteFile(folder.AllFile("main.txt"), "1\t" + kMarkedLine + "\r\n");
    for (const char* earlier : {"main.zip", "main.ind", "main.addr"}) WriteFile(folder.AllFile(earlier), "earlier");

    EXPECT_EQ(OnCompressMain(app), StepOutcome::kEndedEarly);

    for (const char* earlier : {"main.zip", "main.ind", "main.addr"}) {
        EXPECT_FALSE(std::filesystem::exists(folder.AllFile(earlier))) << earlier;
    }
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + folder.path().string() + "/all/Ti.addr"}));
}

// An earlier output that cannot be removed ends the step without "OK",
// before anything is written.
TEST_F(CompressLibraryTest, AnEarlierOutputThatCannotBeRemovedEndsTheStep) {
    WriteEncoderTables();
    WriteFile(folder.AllFile("Ti1_unzip.txt"), kMarkedLine + "\r\n");
    WriteFile(folder.AllFile("Ti.zip"), "earlier");
    std::filesystem::create_directory(folder.AllFile("Ti.ind"));

    EXPECT_EQ(OnCompressQuestions(app), StepOutcome::kEndedEarly);

    EXPECT_FALSE(std::filesystem::exists(folder.AllFile("Ti.zip")));
    EXPECT_FALSE(std::filesystem::exists(folder.AllFile("Ti.addr")));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"not remove " + folder.path().string() + "/all/Ti.ind"});
    EXPECT_EQ(ui.Failures(), 1);
}

TEST_F(CompressLibraryTest, WithoutEncoderTablesEveryTextLineFails) {
    WriteFile(folder.AllFile("Ti1_unzip.txt"), "a\n\r\n\r\n");

    EXPECT_EQ(OnCompressQuestions(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("Ti.zip"), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(All("Ti.ind"), Bytes({0, 0, 0, 2, 0, 0}));
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_TRUE(ui.messages[0].ends_with("/all/hfmbyte.txt"));
    EXPECT_TRUE(ui.messages[1].ends_with("/all/hfmword.txt"));
    EXPECT_EQ(ui.messages[2], LineMessage("Ti1_unzip.txt", 1, "找不到压缩码"));
    EXPECT_EQ(ui.Failures(), 3);
}

TEST_F(CompressLibraryTest, MissingSourceLeavesTheCreatedFilesEmpty) {
    WriteEncoderTables();
    WriteFile(folder.AllFile("Ti.zip"), "stale");

    EXPECT_EQ(OnCompressQuestions(app), StepOutcome::kEndedEarly);

    EXPECT_EQ(All("Ti.zip"), "");
    EXPECT_EQ(All("Ti.ind"), "");
    EXPECT_EQ(All("Ti.addr"), "");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + folder.path().string() + "/all/Ti1_unzip.txt"}));
}

// A line whose code reaches 10,240 bytes keeps its record with the count 0;
// the message names the place that the format step recorded for the line
// of "ZhuKu.txt" or "Ti.txt", or the source's line where it recorded none.
TEST_F(CompressLibraryTest, TooLongALineNamesItsPlaceInTheBook) {
    // 'a' has a code of 24 bits: 3,414 of them reach 10,240 bytes.
    WriteFile(folder.AllFile("hfmbyte.txt"), FormatEncoderTable("97\t1\t" + std::string(24, '1') + "\r\n10\t1\t01\r\n").bytes);
    WriteFile(folder.AllFile("hfmword.txt"), "");
    WriteFile(folder.AllFile("Ti.addr"), "");
    WriteFile(folder.AllFile("TextPlaces.txt"), "ZhuKu.txt\t1\t\"课文一.txt\" 文件中第3行\"阅读\"下的文字\r\n"
                                                "Ti.txt\t1\t\"课文一.txt\" 文件中第9行的题\r\n");
    const std::string tooLong = std::string(3414, 'a') + "\n";
    const std::string tail = "太长, 压缩后达到10240字节, 已略去, 请把它分成几段 !";
    const struct {
        StepOutcome (*step)(AppState&);
        std::string_view source, compressed;
        std::string kind;
        std::vector<std::string> messages;
    } cases[] = {
        {OnCompressMain, "main.txt", "main.zip", "1\t",
         {"\"课文一.txt\" 文件中第3行\"阅读\"下的文字" + tail, LineMessage("main.txt", 3, "code_make_buf flow"), "OK"}},
        {OnCompressQuestions, "Ti1_unzip.txt", "Ti.zip", "",
         {"\"课文一.txt\" 文件中第9行的题" + tail, LineMessage("Ti1_unzip.txt", 3, "code_make_buf flow"), "OK"}},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        int failures = ui.Failures();
        WriteFile(folder.AllFile(c.source), c.kind + "a\n\r\n" + c.kind + tooLong + "\r\n" + c.kind + tooLong + "\r\n");

        EXPECT_EQ(c.step(app), StepOutcome::kCompleted) << c.source;

        EXPECT_EQ(ui.messages, c.messages) << c.source;
        EXPECT_EQ(ui.Failures() - failures, 2) << c.source;
        EXPECT_EQ(All(c.compressed), Bytes({4, 0, 0xFF, 0xFF, 0xFF, 0x40, 0, 0, 0, 0})) << c.source;
    }
}

// "main.ind" goes into the package: a text that it cannot index ends the
// step and leaves no index for the merge. Questions are found through
// "Ti.addr", which holds every offset; "Ti.ind" keeps the low 24 bits.
TEST_F(CompressLibraryTest, RecordsFrom16MiBOn) {
    // 'a' has a code of 24 bits: a line of 3000 gives a record of 9003 bytes.
    WriteFile(folder.AllFile("hfmbyte.txt"), FormatEncoderTable("97\t1\t" + std::string(24, '1') + "\r\n10\t1\t01\r\n").bytes);
    WriteFile(folder.AllFile("hfmword.txt"), "");
    WriteFile(folder.AllFile("Ti.addr"), "");
    constexpr std::size_t kRecordSize = 9003;
    constexpr std::size_t kBelow16MiB = (1 << 24) / kRecordSize + 1;  // records that start below 16 MiB
    const std::string text = std::string(3000, 'a') + "\n";
    // The record that passes 16 MiB has no place; the next text has.
    WriteFile(folder.AllFile("TextPlaces.txt"),
              "ZhuKu.txt\t0\t\"课文一.txt\" 文件中第3行\"阅读\"下的文字\r\n"
              "ZhuKu.txt\t" + std::to_string(kBelow16MiB + 1) + "\t\"课文九.txt\" 文件中第3行\"阅读\"下的文字\r\n");
    const struct {
        const char* what;
        StepOutcome (*step)(AppState&);
        std::string_view source, compressed, index, addresses;
        std::string_view kind;
        std::vector<std::string> messages;
        int failures;
        std::size_t records;  // written, each with its address line
        bool indexKept;
    } cases[] = {
        {"main library", OnCompressMain, "main.txt", "main.zip", "main.ind", "main.addr", "1\t",
         {"这本书的文字压缩后超过16MB, 一个包的索引放不下: 从\"课文九.txt\" 文件中第3行\"阅读\"下的文字起都没有放入, "
          "请把这本书分成几本 !"},
         1, kBelow16MiB, false},
        {"questions", OnCompressQuestions, "Ti1_unzip.txt", "Ti.zip", "Ti.ind", "Ti.addr", "",
         {LineMessage("Ti1_unzip.txt", kBelow16MiB + 1, "的记录超过16MB, Ti.ind 只存偏移的低24位 !"), "OK"}, 0,
         kBelow16MiB + 2, true},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        std::string source;
        for (std::size_t k = 0; k < kBelow16MiB + 2; ++k) source += std::string(c.kind) + text + "\r\n";
        WriteFile(folder.AllFile(c.source), source);
        int failures = ui.Failures();

        EXPECT_EQ(c.step(app), c.failures == 0 ? StepOutcome::kCompleted : StepOutcome::kEndedEarly) << c.what;

        EXPECT_EQ(ui.messages, c.messages) << c.what;
        EXPECT_EQ(ui.Failures() - failures, c.failures) << c.what;
        EXPECT_EQ(std::filesystem::file_size(folder.AllFile(c.compressed)), c.records * kRecordSize) << c.what;
        std::string addresses = All(c.addresses);
        EXPECT_TRUE(addresses.ends_with("\r\n" + std::to_string((c.records - 1) * kRecordSize) + "\r\n")) << c.what;
        EXPECT_EQ(std::filesystem::exists(folder.AllFile(c.index)), c.indexKept) << c.what;
        if (!c.indexKept) continue;
        std::string index = All(c.index);
        ASSERT_EQ(index.size(), 3 * c.records) << c.what;
        EXPECT_EQ(ReadLittleEndianAt(index, 3 * kBelow16MiB, 3), (kBelow16MiB * kRecordSize) & 0xFFFFFF) << c.what;
    }
}

}  // namespace
}  // namespace quendra
