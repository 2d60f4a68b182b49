#include "docs_to_text.h"

#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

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

class DocsToText : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for the converter: notes each folder it is given.
        std::filesystem::path converter = temp.path() / "Quillar";
        WriteFile(converter, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/converted.txt\"\n");
        std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
        app.sheetPath = temp.CorePath() + "\\book\\目录.xls";
    }

    // Runs the step on the catalogue text; returns the folders converted.
    std::string Run(const std::string& catalogue) {
        WriteFile(temp.AllFile("Tovin目录.txt"), catalogue);
        EXPECT_EQ(OnDocsToText(app), StepOutcome::kCompleted);
        std::filesystem::path log = temp.path() / "converted.txt";
        return std::filesystem::exists(log) ? ReadFile(log) : "";
    }

    std::string Folder(std::string_view gbkName) const {
        return (temp.path() / "book" / HostName(gbkName)).string() + "\n";
    }

    WorkingFolder temp;
    RecordingUserInterface ui;
    AppState app{ui, temp.CorePath()};
};

TEST_F(DocsToText, StartsNothingWithoutDocumentsOrKnowledgeFolders) {
    EXPECT_EQ(Run(CatalogueLine("H", "M") + CatalogueLine("", "") + CatalogueLine("", "")), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocsToText, StartsOnceForDocumentsOnly) {
    EXPECT_EQ(Run(CatalogueLine("", "") + CatalogueLine("第一课", "")), Folder("Orvande文档"));
}

TEST_F(DocsToText, StartsOnceForKnowledgeFoldersOnly) {
    EXPECT_EQ(Run(CatalogueLine("", "") + CatalogueLine("", "数学")), Folder("数学同步"));
}

TEST_F(DocsToText, StartsTwiceDocumentsFirst) {
    EXPECT_EQ(Run(CatalogueLine("", "") + CatalogueLine("", "k") + CatalogueLine("d", "")),
              Folder("Orvande文档") + Folder("数学同步"));
}

TEST_F(DocsToText, LastLineWithoutLineEndIsNotLookedAt) {
    std::string last = CatalogueLine("d", "k");
    last.resize(last.size() - 2);
    EXPECT_EQ(Run(CatalogueLine("", "") + last), "");
}

TEST_F(DocsToText, MissingCatalogueEndsTheStep) {
    EXPECT_EQ(OnDocsToText(app), StepOutcome::kEndedEarly);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open "));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
}

}  // namespace
}  // namespace quendra
