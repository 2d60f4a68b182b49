#include "docs_to_text.h"

#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

namespace quendra {
namespace {

using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

// A catalogue line of 16 fields with column H (7) and column M (12) given.
std::string CatalogueLine(std::string_view document, std::string_view knowledge) {
    std::string line;
    for (int k = 0; k < 16; ++k) {
        if (k > 0) line += '\t';
        if (k == 7) line += document;
        if (k == 12) line += knowledge;
        if (k == 14) line += "topic";
    }
    return line + "\r\n";
}

// A working folder with the book's folder "book" and a stand-in converter.
class ConverterBook {
public:
    // Stands in for the converter: notes each folder it is given, then
    // ends as `end` says.
    explicit ConverterBook(std::string_view end = "") {
        WriteFile(Converter(), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/converted.txt\"\n" +
                                   std::string(end) + "\n");
        std::filesystem::permissions(Converter(), std::filesystem::perms::owner_all);
        app.sheetPath = temp.CorePath() + "\\book\\目录.xls";
    }

    std::filesystem::path Converter() const { return temp.path() / "Quillar"; }

    // Runs the step on the catalogue text; returns the folders converted.
    std::string Run(const std::string& catalogue) {
        WriteFile(temp.AllFile("Tovin目录.txt"), catalogue);
        EXPECT_EQ(OnDocsToText(app), StepOutcome::kCompleted);
        std::filesystem::path log = temp.path() / "converted.txt";
        return std::filesystem::exists(log) ? ReadFile(log) : "";
    }

    // The converted folders named (GBK) below "book", one a line.
    std::string Folders(std::initializer_list<std::string_view> gbkNames) const {
        std::string folders;
        for (std::string_view name : gbkNames) folders += (temp.path() / "book" / HostName(name)).string() + "\n";
        return folders;
    }

    WorkingFolder temp;
    RecordingUserInterface ui;
    AppState app{ui, temp.CorePath()};
};

// The converter starts once for the documents and once for the knowledge
// folders, documents first, and only for lines that name them; the header
// line and a last line without its line end are not looked at.
TEST(DocsToText, StartsOncePerKindOfSourceDocumentsFirst) {
    std::string lastWithoutLineEnd = CatalogueLine("d", "k");
    lastWithoutLineEnd.resize(lastWithoutLineEnd.size() - 2);
    const struct {
        const char* what;
        std::string catalogue;
        std::initializer_list<std::string_view> folders;
    } cases[] = {
        {"nothing named", CatalogueLine("H", "M") + CatalogueLine("", "") + CatalogueLine("", ""), {}},
        {"documents only", CatalogueLine("", "") + CatalogueLine("第一课", ""), {"Orvande文档"}},
        {"knowledge folders only", CatalogueLine("", "") + CatalogueLine("", "数学"), {"数学同步"}},
        {"both", CatalogueLine("", "") + CatalogueLine("", "k") + CatalogueLine("d", ""), {"Orvande文档", "数学同步"}},
        {"last line without line end", CatalogueLine("", "") + lastWithoutLineEnd, {}},
    };
    for (const auto& c : cases) {
        ConverterBook book;
        EXPECT_EQ(book.Run(c.catalogue), book.Folders(c.folders)) << c.what;
        EXPECT_TRUE(book.ui.messages.empty()) << c.what;
    }
}

// A converter that cannot be run or fails leaves documents unconverted:
// the step ends with a counted message that names it and how it ended.
TEST(DocsToText, AConverterThatCannotRunOrFailsEndsTheStep) {
    const struct {
        const char* end;
        bool runnable;
        const char* how;
        const char* converted;
    } cases[] = {
        {"", false, " could not be run", ""},
        {"exit 4", true, " ended with exit status 4", "documents"},
        {"kill -9 $$", true, " was ended by signal 9", "documents"},
    };
    for (const auto& c : cases) {
        ConverterBook book(c.end);
        if (!c.runnable) std::filesystem::remove(book.Converter());
        WriteFile(book.temp.AllFile("Tovin目录.txt"), CatalogueLine("", "") + CatalogueLine("d", "k"));

        EXPECT_EQ(OnDocsToText(book.app), StepOutcome::kEndedEarly) << c.end;

        EXPECT_EQ(book.ui.messages, std::vector<std::string>{"\"" + book.Converter().string() + "\"" + c.how});
        EXPECT_EQ(book.ui.Failures(), 1) << c.end;
        std::filesystem::path log = book.temp.path() / "converted.txt";
        std::string converted = std::filesystem::exists(log) ? ReadFile(log) : "";
        EXPECT_EQ(converted, *c.converted ? book.Folders({"Orvande文档"}) : "") << "no second run after a failure";
    }
}

TEST(DocsToText, MissingCatalogueEndsTheStep) {
    ConverterBook book;
    EXPECT_EQ(OnDocsToText(book.app), StepOutcome::kEndedEarly);
    ASSERT_EQ(book.ui.messages.size(), 2u);
    EXPECT_TRUE(book.ui.messages[0].starts_with("not open "));
    EXPECT_EQ(book.ui.messages[1], "打开文件失败!");
}

}  // namespace
}  // namespace quendra
