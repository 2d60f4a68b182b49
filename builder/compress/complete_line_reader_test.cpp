#include "complete_line_reader.h"

#include "test_support.h"
#include "text_fields.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::RecordingUserInterface;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> ReadLines(CompleteLineReader& reader) {
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = reader.Next()) lines.emplace_back(*line);
    return lines;
}

class CompleteLineReaderTest : public ::testing::Test {
protected:
    std::optional<InputFile> Open(std::string_view text) {
        WriteFile(folder.path() / "text", text);
        return OpenInputFile(ui, folder.CorePath() + "\\text");
    }

    TempFolder folder;
    RecordingUserInterface ui;
};

// Every block size, so that each CR LF falls on a block's edge somewhere.
TEST_F(CompleteLineReaderTest, ReadsTheLinesThatTheWholeTextHolds) {
    const std::string texts[] = {
        "",
        "no line end",
        "\r\n\r\n",
        "a\r\nbc\r\n\r\ndef\r\nlast",
        "a\r\r\nb\rc\n\r\n\r",        // lone CRs and LFs stay in their lines
        std::string(40, 'x') + "\r\ny\r\n",  // a line longer than a block
    };
    for (const std::string& text : texts) {
        std::vector<std::string> expected;
        for (std::string_view line : CompleteLines(text)) expected.emplace_back(line);
        for (std::size_t blockSize = 1; blockSize <= 9; ++blockSize) {
            std::optional<InputFile> file = Open(text);
            ASSERT_TRUE(file);
            CompleteLineReader reader(*file, blockSize);
            EXPECT_EQ(ReadLines(reader), expected) << ::testing::PrintToString(text) << " in blocks of " << blockSize;
            EXPECT_EQ(reader.Next(), std::nullopt);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CompleteLineReaderTest, StopsWhereTheFileFails) {
    // Longer than what the stream reads ahead.
    std::optional<InputFile> file = Open("a\r\n" + std::string(100000, 'b') + "\r\nc\r\n");
    ASSERT_TRUE(file);
    CompleteLineReader reader(*file, 4);
    EXPECT_EQ(reader.Next(), "a");
    std::filesystem::resize_file(folder.path() / "text", 1000);  // cut short while it is read

    EXPECT_EQ(ReadLines(reader), std::vector<std::string>{});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"not open " + folder.path().string() + "/text"});
    EXPECT_EQ(ui.Failures(), 1);
}

}  // namespace
}  // namespace quendra
