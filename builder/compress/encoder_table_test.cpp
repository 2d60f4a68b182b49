/*
 * Tests the encoder-table format in both directions. FormatEncoderTable's output is checked byte
 * for byte, and ReadEncoderEntries must read it back and refuse damaged tables. BuildEncoderTable,
 * LoadEncoderTable and OnBuildEncoderTables are run against a WorkingFolder with a
 * RecordingUserInterface. kExampleTextTable and kExampleEncoderTable are the shared pair that
 * several cases start from.
 */
#include "encoder_table.h"

#include "compress_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::Bytes;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

// The code a 00, b 1, c 01, as the table tool writes it.
constexpr std::string_view kExampleTextTable = "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n";

// FormatEncoderTable's result for kExampleTextTable: G = 2, so slots 1 and 2 hold 6 and 11; the
// length-1 group holds b's 80 00 00, and the length-2 group holds a's 00 00 00 and c's 40 00 00.
const std::string kExampleEncoderTable = Bytes({0x00, 0x00, 0x06, 0x00, 0x0B, 0x00,  //
                                                0x01, 0x80, 0x00, 0x00, 0x62,        //
                                                0x02, 0x00, 0x00, 0x00, 0x61, 0x40, 0x00, 0x00, 0x63});

TEST(EncoderTable, TheThreeSymbolCodeByteForByte) {
    FormattedEncoderTable table = FormatEncoderTable(kExampleTextTable);
    EXPECT_EQ(table.bytes, kExampleEncoderTable);
    EXPECT_EQ(table.firstBadRow, 0u);
    EXPECT_EQ(ReadEncoderEntries(kExampleEncoderTable),
              (std::vector<EncoderEntry>{{0b1, 1, 'b'}, {0b00, 2, 'a'}, {0b01, 2, 'c'}}));
}

TEST(EncoderTable, CodesFillTheirBytesMostSignificantFirst) {
    // Lengths 1, 9 and 24 give G = 24, so the header is 2 * 24 + 2 = 50 bytes and the 5-byte
    // groups start at 50, 55 and 60; the 9-bit code 011111111 is 0xFF, left-aligned to 7F 80 00.
    std::string textTable = "1\t0\t1\r\n2\t0\t011111111\r\n3\t0\t" + std::string(23, '0') + "1\r\n";
    FormattedEncoderTable table = FormatEncoderTable(textTable);
    // G = 24: a header of 50 bytes, slots 1, 9 and 24 used.
    ASSERT_EQ(table.bytes.size(), 50u + 3 * 5);
    EXPECT_EQ(table.bytes.substr(0, 4), Bytes({0, 0, 50, 0}));
    EXPECT_EQ(table.bytes.substr(18, 2), Bytes({55, 0}));
    EXPECT_EQ(table.bytes.substr(48, 2), Bytes({60, 0}));
    EXPECT_EQ(table.bytes.substr(50), Bytes({1, 0x80, 0, 0, 1,  //
                                             1, 0x7F, 0x80, 0, 2,  //
                                             1, 0, 0, 1, 3}));
    EXPECT_EQ(ReadEncoderEntries(table.bytes),
              (std::vector<EncoderEntry>{{1, 1, 1}, {0xFF, 9, 2}, {1, 24, 3}}));
}

TEST(EncoderTable, RowsItCannotHoldAreLeftOut) {
    const struct {
        const char* what;
        std::string row;
    } cases[] = {
        {"a code of 25 bits", "7\t1\t" + std::string(25, '1')},
        {"no TAB", "7 1 01"},
        {"no code", "7\t1\t"},
    };
    // Each bad row comes second, so firstBadRow is 2, and the remaining rows still give the
    // example table.
    for (const auto& c : cases) {
        FormattedEncoderTable table = FormatEncoderTable("98\t2\t1\r\n" + c.row + "\r\n97\t2\t00\r\n99\t1\t01\r\n");
        EXPECT_EQ(table.bytes, kExampleEncoderTable) << c.what;
        EXPECT_EQ(table.firstBadRow, 2u) << c.what;
    }
}

TEST(EncoderTable, GroupsRowsByLengthAndKeepsTheirOrderWithinOne) {
    // Rows out of length order; the symbol is the low byte of the value.
    EXPECT_EQ(FormatEncoderTable("97\t2\t00\r\n98\t2\t1\r\n355\t1\t01\r\nlast\t1\t11").bytes, kExampleEncoderTable);
}

TEST(EncoderTable, EmptyTextTableGivesATableWithoutCodes) {
    // With no codes G stays 1: two zero slots and no groups.
    EXPECT_EQ(FormatEncoderTable("").bytes, Bytes({0, 0, 0, 0}));
    EXPECT_EQ(ReadEncoderEntries(Bytes({0, 0, 0, 0})), std::vector<EncoderEntry>{});
    EXPECT_EQ(ReadEncoderEntries(""), std::vector<EncoderEntry>{});
}

TEST(EncoderTable, AGroupHoldsAt255Codes) {
    std::string textTable;
    // All 256 rows have length 8, so the 256th, value 255, finds its group full and becomes the
    // first bad row; 254 is the last code kept.
    for (int value = 0; value < 256; ++value) {
        std::string bits;
        for (int bit = 7; bit >= 0; --bit) bits += (value >> bit & 1) != 0 ? '1' : '0';
        textTable += std::to_string(value) + "\t1\t" + bits + "\r\n";
    }
    FormattedEncoderTable table = FormatEncoderTable(textTable);
    EXPECT_EQ(table.firstBadRow, 256u);
    std::vector<EncoderEntry> entries = ReadEncoderEntries(table.bytes).value();
    ASSERT_EQ(entries.size(), 255u);
    EXPECT_EQ(entries.back(), (EncoderEntry{254, 8, 254}));
}

TEST(EncoderTable, DamagedTablesAreRefused) {
    const struct {
        const char* what;
        std::string table;
    } cases[] = {
        {"group beyond the file", Bytes({0, 0, 6, 0, 0x0B, 0, 1, 0x80, 0, 0, 0x62})},
        {"group cut short", kExampleEncoderTable.substr(0, 19)},
        {"slot 0 used", Bytes({4, 0, 0, 0, 1, 0x80, 0, 0, 0x62})},
        {"group inside the header", Bytes({0, 0, 6, 0, 2, 0, 1, 0x80, 0, 0, 0x62})},
        {"header ending before its slot", Bytes({0, 0, 0, 0, 2, 0, 1, 0x80, 0, 0, 0x62})},
        {"length beyond 24", std::string(50, '\0') + Bytes({52, 0, 1, 0x80, 0, 0, 0x62})},
    };
    // Per case: slot 2 points at 11 in an 11-byte file; group 2 needs 20 of 19 bytes; slot 0 holds
    // 4; slot 2 holds 2 after slot 1 holds 6; slot 2 holds 2, inside its own slots; slot 25 is
    // read at bytes 50 and 51 because slots 0 to 24 are zero.
    for (const auto& c : cases) EXPECT_EQ(ReadEncoderEntries(c.table), std::nullopt) << c.what;
}

TEST(EncoderTable, LowBitsBeyondACodeAreIgnored) {
    // Byte 7 is b's first code byte; shifting right by 23 keeps only its top bit.
    std::string table = kExampleEncoderTable;
    table[7] = static_cast<char>(0xBF);  // b: 1 followed by stray bits
    EXPECT_EQ(ReadEncoderEntries(table).value().front(), (EncoderEntry{1, 1, 'b'}));
}

TEST(EncoderTable, CodesOfGeneratedStreamsReadBack) {
    std::mt19937 random(7);
    std::string stream = testing::RandomGbkText(random, 20000);
    std::vector<EncoderEntry> entries = testing::EncoderEntriesOf(stream);
    EXPECT_GT(entries.size(), 100u);
    // Entries built from a RandomGbkText stream must come out in ascending length, with symbols
    // ascending within a length.
    for (std::size_t k = 1; k < entries.size(); ++k) {
        EXPECT_TRUE(entries[k - 1].length < entries[k].length ||
                    (entries[k - 1].length == entries[k].length && entries[k - 1].symbol < entries[k].symbol));
    }
}

class EncoderTableStep : public ::testing::Test {
protected:
    WorkingFolder folder;
    RecordingUserInterface ui;
    AppState app{ui, folder.CorePath()};
};

TEST_F(EncoderTableStep, BuildsBothTablesAndEndsWithItsMessage) {
    // byte.cod exists but word.cod does not: hfmword.txt is still recreated empty over its old
    // content, the missing file is reported, and the final message follows anyway, without a wait
    // cursor.
    WriteFile(folder.AllFile("byte.cod"), kExampleTextTable);
    WriteFile(folder.AllFile("hfmword.txt"), "stale");

    EXPECT_EQ(OnBuildEncoderTables(app), StepOutcome::kCompleted);

    EXPECT_EQ(ReadFile(folder.AllFile("hfmbyte.txt")), kExampleEncoderTable);
    EXPECT_EQ(ReadFile(folder.AllFile("hfmword.txt")), "");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "not open " + folder.path().string() + "/all/word.cod");
    EXPECT_EQ(ui.messages[1], "Get Hfm Code Tab OK");
    EXPECT_EQ(ui.waitCursorsBegun, 0);
}

TEST_F(EncoderTableStep, NamesTheFirstRowLeftOut) {
    // The third row's 30-bit code exceeds 24 bits, so it is reported as row 3 and the other two
    // codes are still written.
    WriteFile(folder.AllFile("word.cod"), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t" + std::string(30, '1') + "\r\n");

    BuildEncoderTable(app, kDoubleByteTables);

    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"\"" + folder.path().string() + "/all/word.cod\" 文件中第3行压缩码不对 !"});
    EXPECT_EQ(ui.Failures(), 1) << "a code left out";
    EXPECT_EQ(ReadEncoderEntries(ReadFile(folder.AllFile("hfmword.txt"))).value().size(), 2u);
}

TEST_F(EncoderTableStep, LoadingReportsADamagedTable) {
    // Twelve bytes keep slot 2's offset 11 but cut its group short, so the table reads as damaged;
    // hfmword.txt does not exist and fails on opening instead.
    WriteFile(folder.AllFile("hfmbyte.txt"), kExampleEncoderTable.substr(0, 12));

    EXPECT_TRUE(LoadEncoderTable(app, "hfmbyte.txt").empty());
    EXPECT_TRUE(LoadEncoderTable(app, "hfmword.txt").empty());

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "\"" + folder.path().string() + "/all/hfmbyte.txt\" 压缩码表已损坏 !");
    EXPECT_TRUE(ui.messages[1].starts_with("not open "));
    EXPECT_EQ(ui.Failures(), 2);
}

}  // namespace
}  // namespace quendra
