#include "word_bank.h"

#include "device_values.h"
#include "host_path.h"
#include "little_endian.h"
#include "tarvix.h"
#include "step_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

using Messages = std::vector<std::string>;

std::string I32(std::int32_t value) { return LittleEndian32(static_cast<std::uint32_t>(value)); }

class WordBankTest : public testing::StepTest {
protected:
    WordBankTest() {
        WriteFile(folder.AllFile("mp3.txt"), "Apple\t0\r\nbee\t57\r\n");
        WriteFile(folder.AllFile("gif.txt"), "cat\t0\r\n");
    }

    // Whether "Guess.txt" was written anew.
    bool Build(std::string_view vocabulary) {
        WriteFile(folder.AllFile("词汇.txt"), vocabulary);
        return BuildWithoutVocabulary();
    }
    bool BuildWithoutVocabulary() {
        std::optional<OutputFile> bank = CreateAllFile(ui, app.workDir, "EngWord.bin");
        std::optional<OutputFile> index = CreateAllFile(ui, app.workDir, "EngWord.ind");
        return BuildWordBank(app, {std::move(*bank), std::move(*index)});
    }
};

TEST_F(WordBankTest, OneRecordPerLineWithTheOffsetsAndTheTextFromColumnC) {
    EXPECT_TRUE(Build(
        "*\tApple.mp3\tcat.gif\tbee\t0\tcat\t\t\t\t\t\r\n"
        "\tbee\t\t\t12\tbee\t[bi:]\t蜜蜂\th\tj\tk\r\n"));
    EXPECT_EQ(ui.messages, Messages{});
    // "0\tcat" and five TABs: 10 bytes of text, so L = 12 + 10 + 1.
    std::string first = LittleEndian32(23) + I32(0) + I32(0) + I32(57) + std::string("0\tcat\t\t\t\t\t\0", 11);
    std::string secondText = "12\tbee\t[bi:]\t蜜蜂\th\tj\tk";
    std::string second = LittleEndian32(static_cast<std::uint32_t>(12 + secondText.size() + 1)) + I32(57) + I32(-1) +
                         I32(-1) + secondText + '\0';
    EXPECT_EQ(All("EngWord.bin"), first + second);
    EXPECT_EQ(All("EngWord.ind"), LittleEndian32(2) + LittleEndian32(0) + LittleEndian32(27));
    EXPECT_EQ(All("Guess.txt"), "cat\r\n");
    EXPECT_EQ(All("File.err"), "");
}

TEST_F(WordBankTest, NamesNotFoundGoToFileErrInLineOrderAndFIL) {
    EXPECT_TRUE(Build(
        "\tapple\tcat.mp3\tApple.wav\t0\tw1\t\t\t\t\t\r\n"
        "\t\t\t\t0\tw2\t\t\t\t\t\r\n"  // empty cells are no names
        "\tcat.gif\tdog\t\t0\tw3\t\t\t\t\t\r\n"));
    EXPECT_EQ(All("File.err"), "apple\r\ncat.mp3\r\nApple.wav\r\ncat.gif\r\ndog\r\n");
    // The package lacks them: one counted message with their number.
    EXPECT_EQ(ui.messages, Messages{"词汇中有5个读音或图片在词汇文件夹中没有找到, 没有打包, 名称见 \"" +
                                     DisplayPath(folder.CorePath() + "\\all\\File.err") + "\" !"});
    EXPECT_EQ(ui.Failures(), 1);
}

TEST_F(WordBankTest, GuessWordsAreColumnDOfTheLinesWithColumnM) {
    EXPECT_TRUE(Build(
        "x\t\t\t\t0\tone\t\t\t\t\t\r\n"
        "\t\t\t\t0\ttwo\t\t\t\t\t\r\n"
        " \t\t\t\t0\tthree\t\t\t\t\t\r\n"
        "\t\t\t\t0\tlast\t\t\t\t\t"));  // without its line end: not read
    EXPECT_EQ(All("Guess.txt"), "one\r\nthree\r\n");
    EXPECT_EQ(All("EngWord.ind").substr(0, 4), LittleEndian32(3));
}

TEST_F(WordBankTest, AShortLineStillGivesItsRecordSoThatWordNumbersStay) {
    EXPECT_TRUE(Build("*\r\n\r\n"));
    std::string empty = LittleEndian32(13) + I32(-1) + I32(-1) + I32(-1) + std::string(1, '\0');
    EXPECT_EQ(All("EngWord.bin"), empty + empty);
    EXPECT_EQ(All("Guess.txt"), "\r\n");  // an empty word
}

TEST_F(WordBankTest, NoLinesGiveAnEmptyBankAndACountOfZero) {
    EXPECT_TRUE(Build("")) << "an empty \"Guess.txt\" of this run";
    EXPECT_EQ(All("EngWord.bin"), "");
    EXPECT_EQ(All("EngWord.ind"), LittleEndian32(0));
    EXPECT_EQ(All("File.err"), "");
    EXPECT_EQ(All("Guess.txt"), "");
    EXPECT_EQ(ui.messages, Messages{});
}

TEST_F(WordBankTest, WithoutTheVocabularyTextNothingIsWrittenOrRewritten) {
    WriteFile(folder.AllFile("File.err"), "old");
    WriteFile(folder.AllFile("Guess.txt"), "old\r\n");
    EXPECT_FALSE(BuildWithoutVocabulary());
    EXPECT_EQ(ui.messages, Messages{"not open " + DisplayPath(folder.CorePath() + "\\all\\词汇.txt")});
    EXPECT_EQ(All("EngWord.bin"), "");
    EXPECT_EQ(All("EngWord.ind"), "");
    EXPECT_EQ(All("File.err"), "old");
    EXPECT_EQ(All("Guess.txt"), "old\r\n");
}

TEST_F(WordBankTest, AnUncreatableFileErrLeavesTheCountAloneAndGuessTxtUntouched) {
    std::filesystem::create_directory(folder.AllFile("File.err"));
    WriteFile(folder.AllFile("Guess.txt"), "old\r\n");
    EXPECT_FALSE(Build("*\t\t\t\t0\tw\t\t\t\t\t\r\n"));
    EXPECT_EQ(ui.messages, Messages{"not create " + DisplayPath(folder.CorePath() + "\\all\\File.err")});
    EXPECT_EQ(All("EngWord.bin"), "");
    EXPECT_EQ(All("EngWord.ind"), LittleEndian32(0));
    EXPECT_EQ(All("Guess.txt"), "old\r\n");
}

TEST_F(WordBankTest, ScramblingGivesEachRecordOneMaskAndLeavesItsLengthPlain) {
    std::string vocabulary;
    for (int i = 0; i < 40; ++i)
        vocabulary += "\tApple\t\t\t" + std::to_string(i) + "\tword number " + std::to_string(i) + "\t\t\t\t\t\r\n";
    ASSERT_TRUE(Build(vocabulary));
    std::string plain = All("EngWord.bin");
    ScrambleWordBank(app);
    EXPECT_EQ(ui.messages, Messages{});
    std::string scrambled = All("EngWord.bin");
    ASSERT_EQ(scrambled.size(), plain.size());
    std::string index = All("EngWord.ind");
    std::set<char> masks;
    for (std::uint32_t k = 0; k < ReadU32At(index, 0); ++k) {
        std::uint32_t offset = ReadU32At(index, 4 + 4 * k);
        std::uint32_t length = ReadU32At(plain, offset);
        EXPECT_EQ(ReadU32At(scrambled, offset), length);
        char mask = static_cast<char>(plain[offset + 4] ^ scrambled[offset + 4]);
        for (std::uint32_t i = 0; i < length; ++i) {
            ASSERT_EQ(static_cast<char>(plain[offset + 4 + i] ^ scrambled[offset + 4 + i]), mask) << k << " " << i;
        }
        std::string payload = scrambled.substr(offset + 4, length);
        EncodePageIndex(offset, kScrambleKey, reinterpret_cast<std::uint8_t*>(payload.data()), length);
        EXPECT_EQ(payload, plain.substr(offset + 4, length));
        masks.insert(mask);
    }
    EXPECT_GT(masks.size(), 1u) << "the mask follows the record's offset";
}

}  // namespace
}  // namespace quendra
