/*
 * Exercises the vocabulary step through OnProcessVocabulary on a temporary working folder, with a
 * recording user interface and a fake, recording or real workbook opener. The fixture builds the
 * book folder "书" and its "词汇" subfolder on the host and points the sheet path into "书".
 * WriteCatalogue writes "Tovin目录.txt" behind a header line. Each test checks the outcome, the
 * messages collected in order, the wait cursor counts and the bytes left in "all".
 * WordBankPayloads and ExpectedPayload turn the scrambled word bank back into records that can be
 * compared with the lines of "词汇.txt".
 */
#include "process_vocabulary.h"

#include "device_values.h"
#include "fake_workbook.h"
#include "host_path.h"
#include "little_endian.h"
#include "tarvix.h"
#include "step_test.h"
#include "test_support.h"
#include "text_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace quendra {
namespace {

using testing::FakeOpener;
using testing::FakeWorksheet;
using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

using Messages = std::vector<std::string>;

// Listed in the order CreateParts creates them, which the blocked-file test relies on: the files
// before a blocked one are already emptied, and those after it keep their old bytes.
constexpr std::array<std::string_view, 8> kPartFiles{"mp3.dat",     "mp3.txt",     "gif.dat",   "gif.txt",
                                                     "EngWord.bin", "EngWord.ind", "Guess.bin", "Guess.ind"};
// The earlier-run texts. They stay only when no catalogue row names a workbook; otherwise they are
// removed before any export.
constexpr std::array<std::string_view, 4> kTextsLeftAlone{"词汇.txt", "A.txt", "File.err", "Guess.txt"};

// A signed value as its four little-endian bytes, so -1 gives FF FF FF FF, the offset a payload
// holds for a sound or picture that was not found.
std::string I32(std::int32_t value) { return LittleEndian32(static_cast<std::uint32_t>(value)); }

// A catalogue line whose column J names a workbook, or the header line.
std::string CatalogueLine(std::string_view workbook) {
    // Sixteen fields joined by fifteen TABs: index 9 is column J and index 14 is column O. An
    // empty name leaves J empty, so the step passes over that row.
    std::string line;
    for (int k = 0; k < 16; ++k) {
        if (k > 0) line += '\t';
        if (k == 9) line += workbook;
        if (k == 14) line += "topic";
    }
    // The CRLF makes the line complete; a last line without it is not read.
    return line + "\r\n";
}

// An opener that notes the path it is given and fails as an unreadable workbook.
WorkbookOpener RecordingOpener(std::string& path) {
    // The lambda holds a reference to `path`, which must outlive the step. The null workbook with
    // the error "stop" ends the step, and "stop" becomes its only message.
    return [&path](std::string_view gbkPath, std::string& error) -> std::unique_ptr<Workbook> {
        path = gbkPath;
        error = "stop";
        return nullptr;
    };
}

class ProcessVocabularyTest : public testing::StepTest {
protected:
    ProcessVocabularyTest() {
        std::filesystem::create_directories(vocabulary_);
        // SpreadsheetFolder of this path is "\书", so the step looks for the workbook in "书\词汇\",
        // the folder that vocabulary_ names on the host.
        app.sheetPath = folder.CorePath() + "\\书\\目录.xls";
    }

    void WriteCatalogue(const std::string& rows) {
        // The step skips the header line, so its "词汇" is never taken for a workbook name.
        WriteFile(folder.AllFile("Tovin目录.txt"), CatalogueLine("词汇") + rows);
    }
    std::filesystem::path Media(std::string_view mediaFolder) const { return vocabulary_ / std::string(mediaFolder); }

    std::string MissingMedia(int count) const {
        // The message shown when cells name sounds or pictures that the vocabulary folder lacks;
        // `count` is the number of names written to "File.err".
        return "词汇中有" + std::to_string(count) + "个读音或图片在词汇文件夹中没有找到, 没有打包, 名称见 \"" +
               DisplayPath(AllFilePath(app.workDir, "File.err")) + "\" !";
    }

    StepOutcome Run(FakeWorksheet sheet) { return OnProcessVocabulary(app, FakeOpener({std::move(sheet)})); }

    // Each word-bank record after its length field, unscrambled at the offset that the index gives.
    std::vector<std::string> WordBankPayloads() const {
        std::string bank = All("EngWord.bin");
        std::string index = All("EngWord.ind");
        std::vector<std::string> payloads;
        // The index begins with the record count, and offset k sits at 4 + 4k. With two records
        // the offsets sit at 4 and 8 and the index is 12 bytes long, which the check below
        // requires.
        for (std::uint32_t k = 0; k < ReadU32At(index, 0); ++k) {
            std::uint32_t offset = ReadU32At(index, 4 + 4 * k);
            // Each record is a u32 length followed by that many bytes of payload.
            std::string payload = bank.substr(offset + 4, ReadU32At(bank, offset));
            EncodePageIndex(offset, kScrambleKey, reinterpret_cast<std::uint8_t*>(payload.data()),
                            static_cast<std::uint32_t>(payload.size()));
            payloads.push_back(payload);
        }
        EXPECT_EQ(index.size(), 4 + 4 * payloads.size());
        return payloads;
    }

    // What line k of "词汇.txt" should give: the three offsets, the text from column C and a NUL.
    std::string ExpectedPayload(std::size_t k, std::int32_t sound, std::int32_t picture, std::int32_t secondSound) {
        std::string words = All("词汇.txt");
        std::string_view line = CompleteLines(words).at(k);
        std::size_t textStart = 0;
        // textStart ends after the fourth TAB. For the banana row of AWholeVocabulary, the rest of
        // the line is "3\tbanana\t\t\t\t\t", as a check there shows.
        for (int tab = 0; tab < 4; ++tab) textStart = line.find('\t', textStart) + 1;
        return I32(sound) + I32(picture) + I32(secondSound) + std::string(line.substr(textStart)) + '\0';
    }

    // The base fixture's folder is built before this member, so its path exists here; HostName
    // gives the folder names in the form the host stores.
    std::filesystem::path vocabulary_ = folder.path() / HostName("书") / HostName("词汇");
};

TEST_F(ProcessVocabularyTest, WithoutAVocabularyWorkbookThePartFilesAreEmptyAndTheTextsUntouched) {
    for (std::string_view name : kPartFiles) WriteAll(name, "old");
    for (std::string_view name : kTextsLeftAlone) WriteAll(name, "old");
    std::string lastLine = CatalogueLine("词汇");
    // The third row names "词汇" but lacks its CRLF, so no complete row fills column J and the step
    // completes without opening anything.
    WriteCatalogue(CatalogueLine("") + CatalogueLine("") + lastLine.substr(0, lastLine.size() - 2));
    std::string opened;
    EXPECT_EQ(OnProcessVocabulary(app, RecordingOpener(opened)), StepOutcome::kCompleted);
    EXPECT_EQ(opened, "");
    EXPECT_EQ(ui.messages, Messages{"OK"});
    // No workbook means no export, so no wait cursor is begun.
    EXPECT_EQ(ui.waitCursorsBegun, 0);
    for (std::string_view name : kPartFiles) EXPECT_EQ(All(name), "") << name;
    for (std::string_view name : kTextsLeftAlone) EXPECT_EQ(All(name), "old") << name;
}

TEST_F(ProcessVocabularyTest, TheFirstWorkbookNameGetsXlsUnlessItEndsInIt) {
    // The extension check ignores case and looks only past the last dot: "words.XLS" stays as it
    // is, while "unit.1" and "words.xlsx" get ".xls".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"words", "words.xls"},   {"words.XLS", "words.XLS"},       {"unit.1.xls", "unit.1.xls"},
        {"unit.1", "unit.1.xls"}, {"words.xlsx", "words.xlsx.xls"},
    };
    for (const auto& [name, completed] : cases) {
        ui.messages.clear();
        // The second row is the first to fill column J; "later.xls" must never be opened.
        WriteCatalogue(CatalogueLine("") + CatalogueLine(name) + CatalogueLine("later.xls"));
        std::string opened;
        EXPECT_EQ(OnProcessVocabulary(app, RecordingOpener(opened)), StepOutcome::kEndedEarly);
        EXPECT_EQ(opened, folder.CorePath() + "\\书\\词汇\\" + std::string(completed));
        EXPECT_EQ(ui.messages, Messages{"stop"}) << "the reader's error ends the step without \"OK\"";
        EXPECT_EQ(ui.waitDepth, 0);
    }
}

// The workbook that column J names lies in the book's folder: one that
// leaves it is refused before any reader opens it.
TEST_F(ProcessVocabularyTest, AWorkbookOutsideTheBookIsRefused) {
    WriteFile(folder.path() / "secret.xls", "SECRET");
    // A link inside the book that points at a file outside it, which the path text alone does not
    // reveal.
    std::filesystem::create_symlink(folder.path() / "secret.xls", vocabulary_ / "linked.xls");
    const std::string shown = DisplayPath(folder.CorePath() + "\\书\\词汇\\");
    const std::pair<std::string_view, std::string> cases[] = {
        {"../../secret", "目录J列: \"" + shown + "../../secret.xls\" 用\"..\"走出了目录所在的文件夹, 没有读取 !"},
        {"linked", "目录J列: \"" + shown + "linked.xls\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
    };
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        int failuresBefore = ui.Failures();
        WriteCatalogue(CatalogueLine(name));
        std::string opened;
        EXPECT_EQ(OnProcessVocabulary(app, RecordingOpener(opened)), StepOutcome::kEndedEarly);
        // The workbook is refused before the opener is called, and the refusal counts as one file
        // failure.
        EXPECT_EQ(opened, "");
        EXPECT_EQ(ui.messages, Messages{refusal});
        EXPECT_EQ(ui.Failures(), failuresBefore + 1);
    }
}

TEST_F(ProcessVocabularyTest, PartFilesThatCannotBeCreatedEndTheStep) {
    // gif.txt is among the first four, the media files, so its failure adds "新建文件失败!"; Guess.ind,
    // the last, adds nothing beyond its own failure.
    const std::pair<std::string_view, Messages> cases[] = {
        {"gif.txt", {NotCreated("gif.txt"), "新建文件失败!"}},
        {"Guess.ind", {NotCreated("Guess.ind")}},
    };
    WriteCatalogue(CatalogueLine("x"));
    for (const auto& [blocked, messages] : cases) {
        ui.messages.clear();
        for (std::string_view name : kPartFiles) WriteAll(name, "old");
        // A folder in the file's place makes its creation fail.
        std::filesystem::remove(folder.AllFile(blocked));
        std::filesystem::create_directory(folder.AllFile(blocked));
        std::string opened;
        EXPECT_EQ(OnProcessVocabulary(app, RecordingOpener(opened)), StepOutcome::kEndedEarly);
        EXPECT_EQ(ui.messages, messages);
        EXPECT_EQ(opened, "");
        bool before = true;
        for (std::string_view name : kPartFiles) {
            if (name == blocked) {
                before = false;
                continue;
            }
            // Files created before the blocked one were emptied; the ones after it were never
            // reached.
            EXPECT_EQ(All(name), before ? "" : "old") << name << " with " << blocked << " blocked";
        }
        std::filesystem::remove(folder.AllFile(blocked));
    }
}

TEST_F(ProcessVocabularyTest, AMissingCatalogueEndsTheStepWithEmptyPartFiles) {
    for (std::string_view name : kPartFiles) WriteAll(name, "old");
    // No catalogue was written, yet the part files, created first, are already empty.
    EXPECT_EQ(Run(FakeWorksheet()), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages,
              (Messages{"not open " + DisplayPath(AllFilePath(app.workDir, "Tovin目录.txt")), "打开文件失败!"}));
    for (std::string_view name : kPartFiles) EXPECT_EQ(All(name), "") << name;
}

TEST_F(ProcessVocabularyTest, AWorkbookThatCannotBeReadEndsTheStepWithoutOk) {
    WriteCatalogue(CatalogueLine("词汇"));
    // FakeOpener with no sheets fails with "not a workbook"; the cursor was begun for the export
    // and then ended.
    EXPECT_EQ(OnProcessVocabulary(app, FakeOpener({})), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, Messages{"not a workbook"});
    EXPECT_EQ(ui.waitCursorsBegun, 1);
    EXPECT_EQ(ui.waitDepth, 0);
    for (std::string_view name : kPartFiles) EXPECT_EQ(All(name), "") << name;
}

// No text of an earlier book stays for the catalogue walk or the guess
// list: the step removes them before the export, and one that cannot be
// removed ends it.
TEST_F(ProcessVocabularyTest, TheTextsOfAnEarlierRunAreRemovedFirst) {
    for (std::string_view name : kTextsLeftAlone) WriteAll(name, "an earlier book's");
    std::string workbook;
    WriteCatalogue(CatalogueLine("词汇"));
    // The recording opener stops the step after the removal, so the four texts are gone even
    // though the export failed.
    EXPECT_EQ(OnProcessVocabulary(app, RecordingOpener(workbook)), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, Messages{"stop"});
    for (std::string_view name : kTextsLeftAlone) EXPECT_FALSE(std::filesystem::exists(folder.AllFile(name))) << name;

    ui.messages.clear();
    ui.waitCursorsBegun = 0;
    for (std::string_view name : kTextsLeftAlone) WriteAll(name, "an earlier book's");
    std::filesystem::remove(folder.AllFile("词汇.txt"));
    // A folder named "词汇.txt" cannot be removed as a file. The other three are still removed,
    // since every removal is tried.
    std::filesystem::create_directory(folder.AllFile("词汇.txt"));
    EXPECT_EQ(Run(FakeWorksheet()), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, Messages{"not remove " + DisplayPath(AllFilePath(app.workDir, "词汇.txt"))});
    for (std::string_view name : {"A.txt", "File.err", "Guess.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(folder.AllFile(name))) << name;
    }
    // The step ends before the wait cursor, and the counter was reset after the first half began
    // one.
    EXPECT_EQ(ui.waitCursorsBegun, 0);
}

// A refused cell writes no text, and the texts of the last run are gone:
// the message says so, not that they were left as they were.
TEST_F(ProcessVocabularyTest, ARefusedCellSaysWhichTextsWereRemoved) {
    for (std::string_view name : kTextsLeftAlone) WriteAll(name, "an earlier book's");
    WriteCatalogue(CatalogueLine("词汇"));
    FakeWorksheet sheet;
    // The export refuses a TAB inside column E, and by then the earlier texts are already gone.
    sheet.Text(2, 'B', "Unit 1").Text(2, 'D', "apple").Text(2, 'E', "[\tapl]");
    EXPECT_EQ(Run(sheet), StepOutcome::kEndedEarly);
    const std::string workbook = DisplayPath(folder.CorePath() + "\\书\\词汇\\词汇.xls");
    EXPECT_EQ(ui.messages, Messages{"cannot export \"" + workbook + "\": sheet 1, row 2, column E holds a TAB; the "
                                    "texts of the last run, \"词汇.txt\", \"A.txt\", \"File.err\" and \"Guess.txt\" in \"" +
                                    DisplayPath(folder.CorePath() + "\\all") + "\", were removed and none is written"});
    for (std::string_view name : kTextsLeftAlone) EXPECT_FALSE(std::filesystem::exists(folder.AllFile(name))) << name;
}

TEST_F(ProcessVocabularyTest, AWholeVocabulary) {
    const std::string appleSound = "an apple's sound";
    std::filesystem::create_directories(Media("mp3"));
    std::filesystem::create_directories(Media("png"));
    WriteFile(Media("mp3") / "Apple.MP3", appleSound);
    WriteFile(Media("mp3") / "bee.mp3", "bzz");
    WriteFile(Media("png") / "cat.gif", "meow");
    // Apple is stored first, at 0; bee follows its 16 bytes and four more, so its offset is 20.
    const auto beeOffset = static_cast<std::int32_t>(4 + appleSound.size());
    WriteCatalogue(CatalogueLine("") + CatalogueLine("词汇"));
    FakeWorksheet sheet;
    sheet.Text(2, 'B', "Unit 1").Text(2, 'D', "banana").Text(2, 'M', "*").Number(2, 'C', 3);
    sheet.Text(2, 'F', "Apple").Text(2, 'I', "cat.gif").Text(2, 'L', "Apple.wav");
    sheet.Text(3, 'D', "Apple").Text(3, 'M', "*").Text(3, 'F', "Apple.mp3").Text(3, 'L', "bee");
    sheet.Text(4, 'D', "kitten").Text(4, 'F', "cat.gif").Text(4, 'I', "cat");
    sheet.Text(5, 'D', "_x").Text(5, 'M', "y").Text(5, 'F', "Apple.MP3");
    sheet.Text(6, 'D', "apple").Text(6, 'M', "*").Text(6, 'F', "apple").Text(6, 'E', "[apl]").Text(6, 'K', "苹果");
    EXPECT_EQ(Run(sheet), StepOutcome::kCompleted);
    // Three names are missing: "Apple.wav" and "apple" match no sound, since names keep their case
    // while extensions need not, and "cat.gif" names no sound.
    EXPECT_EQ(ui.messages, (Messages{MissingMedia(3), "OK"}));
    EXPECT_EQ(ui.Failures(), 1);
    EXPECT_EQ(ui.waitCursorsBegun, 1);
    EXPECT_EQ(ui.waitDepth, 0);

    EXPECT_EQ(All("A.txt"), "Unit 1\t1\t5\r\n");
    EXPECT_EQ(All("mp3.txt"), "Apple\t0\r\nbee\t" + std::to_string(beeOffset) + "\r\n");
    EXPECT_EQ(All("gif.txt"), "cat\t0\r\n");
    EXPECT_EQ(All("File.err"), "Apple.wav\r\ncat.gif\r\napple\r\n");
    // Row by row: banana finds Apple and cat but not Apple.wav, row 3 finds Apple and bee, kitten
    // finds only the picture cat, _x finds only Apple, and apple finds nothing.
    EXPECT_EQ(WordBankPayloads(), (std::vector<std::string>{
                                      ExpectedPayload(0, 0, 0, -1),
                                      ExpectedPayload(1, 0, -1, beeOffset),
                                      ExpectedPayload(2, -1, 0, -1),
                                      ExpectedPayload(3, 0, -1, -1),
                                      ExpectedPayload(4, -1, -1, -1),
                                  }));
    EXPECT_EQ(ExpectedPayload(0, 0, 0, -1).substr(12), std::string("3\tbanana\t\t\t\t\t\0", 14));
    EXPECT_EQ(All("Guess.txt"), "banana\r\nApple\r\n_x\r\napple\r\n");
    // Each word is stored as a u16 length that counts the NUL, then the word and the NUL, in an
    // order that puts "_x" first and "Apple" before "apple".
    EXPECT_EQ(All("Guess.bin"), LittleEndian16(3) + std::string("_x\0", 3) + LittleEndian16(6) +
                                    std::string("Apple\0", 6) + LittleEndian16(6) + std::string("apple\0", 6) +
                                    LittleEndian16(7) + std::string("banana\0", 7));
}

TEST_F(ProcessVocabularyTest, AMissingMediaFolderLeavesItsStoreEmptyAndItsNamesInFileErr) {
    for (std::string_view present : {"mp3", "png"}) {
        // Each round starts from a vocabulary folder that holds only one media folder with one
        // file.
        std::filesystem::remove_all(vocabulary_);
        std::filesystem::create_directories(Media(present));
        WriteFile(Media(present) / (present == "mp3" ? "bee.mp3" : "cat.gif"), "bytes");
        WriteCatalogue(CatalogueLine("词汇"));
        FakeWorksheet sheet;
        sheet.Text(2, 'D', "word").Text(2, 'F', "bee").Text(2, 'I', "cat").Text(2, 'L', "bee.mp3");
        EXPECT_EQ(Run(sheet), StepOutcome::kCompleted);
        bool soundsMissing = present == "png";
        EXPECT_EQ(All("mp3.dat").empty(), soundsMissing);
        EXPECT_EQ(All("mp3.txt").empty(), soundsMissing);
        EXPECT_EQ(All("gif.dat").empty(), !soundsMissing);
        EXPECT_EQ(All("gif.txt").empty(), !soundsMissing);
        // Without the sound folder, both "bee" in F and "bee.mp3" in L are missing; without the
        // picture folder, only "cat" is.
        EXPECT_EQ(All("File.err"), soundsMissing ? "bee\r\nbee.mp3\r\n" : "cat\r\n");
        EXPECT_EQ(ui.messages, (Messages{MissingMedia(soundsMissing ? 2 : 1), "OK"}));
        ui.messages.clear();
        // The row keeps the offset 0 of whatever its present folder held, and -1 for the rest.
        EXPECT_EQ(WordBankPayloads(), std::vector<std::string>{soundsMissing ? ExpectedPayload(0, -1, 0, -1)
                                                                             : ExpectedPayload(0, 0, -1, 0)});
    }
}

// The sound folder as the host holds it: names in UTF-8 or in GBK (a book
// unzipped without converting its names) are packed and found by the cells;
// an entry the core has no name for, or a folder that cannot be listed, is
// reported and counted, and the rest of the folder is packed.
TEST(ProcessVocabularyMediaFolders, AsTheHostNamesThem) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& book)> prepare;  // the spreadsheet folder "书" is made here
        std::string unnamed;  // the entry reported below the sound folder, if any
        std::string_view why;
        std::string missing;  // "File.err"
    };
    // Writes each name as a five-byte file in the given folder, making the folder first.
    auto soundsIn = [](const fs::path& mp3, std::vector<std::string> names) {
        fs::create_directories(mp3);
        for (const std::string& name : names) WriteFile(mp3 / name, "sound");
    };
    const std::string apple = "苹果.mp3";  // GBK bytes, not UTF-8
    const Case cases[] = {
        {"UTF-8 names",
         [&](const fs::path& book) { soundsIn(book / HostName("书/词汇/mp3"), {HostName(apple).string(), "bee.mp3"}); },
         {}, {}, ""},
        {"GBK names, the folders' too",
         [&](const fs::path& book) { soundsIn(book / std::string("书/词汇/mp3"), {apple, "bee.mp3"}); },
         {}, {}, ""},
        {"a name neither in UTF-8 nor in GBK",
         [&](const fs::path& book) { soundsIn(book / HostName("书/词汇/mp3"), {apple, "\xFF.mp3", "bee.mp3"}); },
         "/\\xFF.mp3", "the name is neither UTF-8 nor GBK", ""},
        {"a name with a backslash",
         [&](const fs::path& book) { soundsIn(book / HostName("书/词汇/mp3"), {"a\\b.mp3", apple, "bee.mp3"}); },
         "/a\\b.mp3", "the name holds a backslash, which separates folders in the builder", ""},
        {"a folder that no one can list",
         [](const fs::path& book) {
             fs::create_directories(book / HostName("书/词汇"));
             // A link named "mp3" that points at itself cannot be followed, so the sound folder
             // cannot be listed and both sound names go to "File.err".
             fs::create_symlink("mp3", book / HostName("书/词汇/mp3"));
         },
         "", {}, "苹果\r\nbee.mp3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder;
        RecordingUserInterface ui;
        AppState app(ui, folder.CorePath());
        app.sheetPath = folder.CorePath() + "\\书\\目录.xls";
        c.prepare(folder.path());
        WriteFile(folder.AllFile("Tovin目录.txt"), CatalogueLine("") + CatalogueLine("词汇"));
        FakeWorksheet sheet;
        sheet.Text(2, 'D', "apple").Text(2, 'F', "苹果").Text(2, 'L', "bee.mp3");
        EXPECT_EQ(OnProcessVocabulary(app, FakeOpener({std::move(sheet)})), StepOutcome::kCompleted);

        // Each message about an unreadable entry starts with the folder's not-open text, followed
        // by the entry below it and the reason.
        const std::string soundFolder = "not open " + DisplayPath(folder.CorePath() + "\\书\\词汇\\mp3");
        // Only the unlistable folder leaves names missing; there the folder's own failure comes
        // first and the missing count last.
        bool listed = c.missing.empty();
        Messages messages;
        if (!listed) messages.push_back(soundFolder);
        if (!c.unnamed.empty()) messages.push_back(soundFolder + c.unnamed + ": " + std::string(c.why));
        if (!listed) {
            messages.push_back("词汇中有2个读音或图片在词汇文件夹中没有找到, 没有打包, 名称见 \"" +
                               DisplayPath(AllFilePath(app.workDir, "File.err")) + "\" !");
        }
        messages.push_back("OK");
        EXPECT_EQ(ui.messages, messages);
        // Every message but the final "OK" counts as a failure.
        EXPECT_EQ(ui.Failures(), static_cast<int>(messages.size()) - 1);
        EXPECT_EQ(ReadFile(folder.AllFile("File.err")), c.missing);
        // bee is at 0 and 苹果 at 9, that is four bytes plus the five of "sound" further on.
        EXPECT_EQ(ReadFile(folder.AllFile("mp3.txt")), listed ? "bee\t0\r\n苹果\t9\r\n" : "");
    }
}

TEST_F(ProcessVocabularyTest, TheVocabularyWorkbookOfTheTestData) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata/vocabulary.xls",
                               vocabulary_ / HostName("词汇.xls"));
    WriteCatalogue(CatalogueLine("词汇"));
    // The real opener reads the copied "词汇.xls" from inside the book folder.
    EXPECT_EQ(OnProcessVocabulary(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, (Messages{MissingMedia(3), "OK"}));
    EXPECT_EQ(All("File.err"), "apple.mp3\r\napple.gif\r\napple2.mp3\r\n");
    std::vector<std::string> payloads = WordBankPayloads();
    ASSERT_EQ(payloads.size(), 4u);
    // The third record found no sound or picture; its 25 bytes of text are the seven fields from
    // column C on, joined by TABs, and a NUL.
    EXPECT_EQ(payloads[2], I32(-1) + I32(-1) + I32(-1) + std::string("0\tapple\t[apl]\t苹果\th\tj\tk\0", 25));
    EXPECT_EQ(All("Guess.bin"), LittleEndian16(6) + std::string("apple\0", 6));
    EXPECT_EQ(All("Guess.ind"), LittleEndian24(1) + LittleEndian24(0));
}

}  // namespace
}  // namespace quendra
