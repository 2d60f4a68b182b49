// The sample book built by `quendra all`, as a new user runs it, and its
// package read back as the device reads it: the head, every directory
// field, the menu tree, every text and question record, every media record,
// the word bank and the guess list.
#include "child_process.h"
#include "little_endian.h"
#include "media_store_walk.h"
#include "media_types.h"
#include "menu_tables_reader.h"
#include "numbering_rule.h"
#include "package_reader.h"
#include "test_support.h"
#include "text_encoding.h"
#include "text_fields.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::CodedRecordAt;
using testing::DecodeTwoCodes;
using testing::HostName;
using testing::ReadFile;
using testing::ReadMediaRecord;

constexpr const char* kEpoch = "1700000000";  // 2023-11-14 22:13:20 UTC
constexpr std::string_view kPackageName = "示例数学_七年级上册.qvsx";

// Set by the test runner for every test program.
fs::path SourceDir() {
    // When the variable is unset, the sample and hufftable folders are looked up relative to the
    // current folder.
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// A working folder as the README prepares it, with a copy of the sample book.
fs::path PrepareWorkingFolder(const fs::path& folder) {
    // The build leaves its intermediate files in "all", which the tests read back. Each build gets
    // its own copy of the book, settings and hfm.bat, and its package lands in the copied book
    // folder.
    fs::create_directories(folder / "all");
    fs::copy(SourceDir() / "sample" / "book", folder / "book", fs::copy_options::recursive);
    fs::copy_file(SourceDir() / "sample" / HostName("配置.txt"), folder / HostName("配置.txt"));
    fs::copy_file(SourceDir() / "hufftable" / "hfm.bat", folder / "hfm.bat");
    return folder;
}

// Runs the program with the working folder as its current folder, so the sheet and cover paths are
// relative to it, and returns its exit status. The fixed SOURCE_DATE_EPOCH makes the stamp in the
// package head the same in every build, which the byte-for-byte comparisons rely on.
int BuildWholeBook(const fs::path& folder) {
    return RunAndWait({QUENDRA_EXECUTABLE,
                       {"--sheet", "book/" + GbkToUtf8("目录.xls"), "--cover", "book/" + GbkToUtf8("封面.png"), "all"},
                       folder.string(),
                       {std::string("SOURCE_DATE_EPOCH=") + kEpoch}});
}

// A text with its complete lines, which point into it: it stays where it
// was made.
struct Text {
    // bytes is declared before lines, so it is filled before CompleteLines reads it. Copies are
    // deleted because a copy's views would still point into the source's bytes. No move is
    // declared either, so a Text is only returned as a temporary, through guaranteed copy elision,
    // as AllText does.
    explicit Text(std::string text) : bytes(std::move(text)), lines(CompleteLines(bytes)) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    std::string bytes;
    std::vector<std::string_view> lines;
};

// The whole book is built once for the suite into "first", and every test reads that build's
// outputs. Tests that need another build make their own folder under the same scratch folder,
// which TearDownTestSuite deletes with everything in it.
class WholeBook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new testing::TempFolder;
        status_ = BuildWholeBook(PrepareWorkingFolder(scratch_->path() / "first"));
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // A failed build fails each test here instead of letting it read missing files; gtest does not
    // run the test body after a fatal failure in SetUp.
    void SetUp() override { ASSERT_EQ(status_, 0) << "quendra all ended early; its messages are above"; }

    static fs::path Folder() { return scratch_->path() / "first"; }
    static std::string All(std::string_view gbkName) { return ReadFile(Folder() / "all" / HostName(gbkName)); }
    static Text AllText(std::string_view gbkName) { return Text(All(gbkName)); }
    static std::string Package() { return ReadFile(Folder() / "book" / HostName(kPackageName)); }
    // The package past its head, which the head test checks to equal lib.bin.
    static std::string Library() { return Package().substr(testing::kPackageHeadSize); }

    static testing::TempFolder* scratch_;
    static int status_;
};

testing::TempFolder* WholeBook::scratch_ = nullptr;
// Stays -1 until SetUpTestSuite stores the exit status, so a suite whose build never ran fails
// every SetUp too.
int WholeBook::status_ = -1;

TEST_F(WholeBook, PackageHeadDescribesTheBook) {
    std::string package = Package();
    ASSERT_GE(package.size(), testing::kPackageHeadSize);
    std::string head = package.substr(0, testing::kPackageHeadSize);
    EXPECT_EQ(head.substr(0, 4), ".bin");
    EXPECT_EQ(head.substr(8, 4), "V2.1");
    // The 4-byte size at offset 12 counts only the library after the head, not the head itself.
    EXPECT_EQ(ReadLittleEndianAt(head, 12, 4), package.size() - testing::kPackageHeadSize);
    EXPECT_EQ(ReadLittleEndianAt(head, 16, 2), 64u);
    // The build stamp to the minute, taken from kEpoch: 2023-11-14 22:13 is written as
    // "202311142213" followed by a NUL.
    EXPECT_EQ(head.substr(18, 13), std::string("202311142213\0", 13));
    EXPECT_EQ(head[34], 1);
    // Only the first 22 bytes of the package name are stored, cut by byte count.
    EXPECT_EQ(head.substr(38, 22), std::string(kPackageName.substr(0, 22)));
    EXPECT_EQ(ReadLittleEndianAt(head, 60, 4), 20261u);
    // The package is the head followed by lib.bin unchanged.
    EXPECT_EQ(package.substr(testing::kPackageHeadSize), All("lib.bin"));
}

TEST_F(WholeBook, DirectoryNamesEveryPartAndTheSettings) {
    std::string library = Library();
    EXPECT_EQ(library.substr(0, 4), std::string("\0bin", 4));
    EXPECT_EQ(library[31], 1) << "subject code of 数学";
    EXPECT_EQ(library[54], 3) << "school stage 初中";
    EXPECT_EQ(library[55], 1) << "subject number of 数学";
    EXPECT_EQ(library[56], 1) << "aid type 教辅";

    // field and width locate a part's little-endian start within the library, and the part found
    // there must equal its file in "all" byte for byte.
    struct Part {
        std::string_view file;
        std::size_t field, width;
    };
    const Part parts[] = {
        {"hfmbyte.bin", 32, 3}, {"hfmword.bin", 37, 3}, {"main.ind", 67, 3},  {"EngWord.ind", 70, 3},
        {"Guess.ind", 73, 3},   {"lib.info", 76, 3},    {"menu.bin", 88, 4},  {"main.zip", 92, 4},
        {"Ti.zip", 96, 4},      {"EngWord.bin", 100, 4}, {"mp3.dat", 104, 4}, {"gif.dat", 108, 4},
        {"other.dat", 116, 4},  {"Guess.bin", 120, 4},  {"lib.ind", 124, 4},
    };
    // The directory fills the first 128 bytes and the parts follow with no gap, so the library's
    // size is 128 plus the size of every part.
    std::size_t total = 128;
    for (const Part& part : parts) {
        std::string bytes = All(part.file);
        ASSERT_FALSE(bytes.empty()) << part.file;
        EXPECT_EQ(testing::PartAt(library, part.field, part.width, bytes.size()), bytes) << part.file;
        total += bytes.size();
    }
    EXPECT_EQ(library.size(), total);
    // The two tables also have 2-byte sizes, at 35 and 40, just after their 3-byte starts at 32
    // and 37.
    EXPECT_EQ(ReadLittleEndianAt(library, 35, 2), All("hfmbyte.bin").size());
    EXPECT_EQ(ReadLittleEndianAt(library, 40, 2), All("hfmword.bin").size());
    EXPECT_EQ(ReadLittleEndianAt(library, 57, 3), 0u) << "the cover is the first record";
    // ShiYan.dat holds just the decimal text of the 4-byte number at 112.
    EXPECT_EQ(std::to_string(ReadLittleEndianAt(library, 112, 4)), All("ShiYan.dat"));

    // The 4-byte number at 63 is the length of the longest complete line across both unzipped
    // texts.
    std::size_t longest = 0;
    for (std::string_view text : {"ZhuKu1_unzip.txt", "Ti1_unzip.txt"}) {
        Text lines = AllText(text);
        for (std::string_view line : lines.lines) longest = std::max(longest, line.size());
    }
    EXPECT_EQ(ReadLittleEndianAt(library, 63, 4), longest);
}

TEST_F(WholeBook, MenuTreeIsMenuTxtLineByLine) {
    std::string menu = All("menu.bin");
    ASSERT_GE(menu.size(), 8u);
    // menu.bin opens with 8 bytes whose second 4-byte word gives where the titles begin; the
    // tables lie between byte 8 and there.
    std::uint32_t titlesAt = ReadLittleEndianAt(menu, 4, 4);
    testing::MenuReading reading = testing::ReadMenuTables(std::string_view(menu).substr(8, titlesAt - 8),
                                                           std::string_view(menu).substr(titlesAt));
    ASSERT_EQ(reading.fault, "");
    Text menuText = AllText("Menu.txt");
    const std::vector<std::string_view>& lines = menuText.lines;
    // One node per line of Menu.txt, in the same order.
    ASSERT_EQ(reading.nodes.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string_view> fields = SplitFields(lines[k], '\t');
        // Each line has four TAB-separated fields: the second is the title, the third starts with
        // the type, and the fourth is empty for a branch or starts with a leaf's number.
        ASSERT_EQ(fields.size(), 4u) << GbkToUtf8(lines[k]);
        std::string title(fields[1]);
        // Menu.txt writes a TAB inside a title as "~~~". Each one is put back as a single TAB and
        // the search resumes after it, so "a~~~b~~~c" becomes "a", TAB, "b", TAB, "c".
        for (std::size_t at = title.find("~~~"); at != std::string::npos; at = title.find("~~~", at + 1)) {
            title.replace(at, 3, "\t");
        }
        const testing::MenuNode& node = reading.nodes[k];
        EXPECT_EQ(node.title, title) << "line " << k;
        EXPECT_EQ(node.type, fields[2][0]) << "line " << k;
        EXPECT_EQ(node.branch, fields[3].empty()) << "line " << k;
        if (!node.branch) {
            EXPECT_EQ(node.value, LeadingNumber(fields[3])) << "line " << k;
        }
    }
}

class WholeBookRecords : public WholeBook {
protected:
    // Reads, once per test, the library, both decoding tables and the question store that the
    // record checks use.
    void SetUp() override {
        WholeBook::SetUp();
        // The base ASSERT only leaves the base SetUp, so this one must check for it and stop
        // before reading the files of a build that failed.
        if (HasFatalFailure()) return;
        library_ = Library();
        byteTable_ = All("hfmbyte.bin");
        wordTable_ = All("hfmword.bin");
        questions_ = All("Ti.zip");
    }

    // A coded record decoded to exactly the switch-marked line it came from.
    void ExpectDecodesTo(std::string_view code, std::string_view line, std::string_view what) {
        // The line's length tells DecodeTwoCodes how many bytes to produce, so the record must
        // yield exactly that many and they must match the line.
        std::optional<std::string> decoded = DecodeTwoCodes(byteTable_, wordTable_, code, line.size());
        ASSERT_TRUE(decoded) << what;
        EXPECT_EQ(*decoded, line) << what;
    }

    std::string library_, byteTable_, wordTable_, questions_;
};

TEST_F(WholeBookRecords, EveryTextAndQuestionRecordDecodesToItsLine) {
    std::string mainIndex = All("main.ind");
    std::string mainZip = All("main.zip");
    Text mainText = AllText("main.txt");
    Text libraryText = AllText("ZhuKu.txt");
    Text questionText = AllText("Ti1_unzip.txt");
    Text addressText = AllText("Ti.addr");
    const std::vector<std::string_view>& mainLines = mainText.lines;
    const std::vector<std::string_view>& libraryLines = libraryText.lines;
    const std::vector<std::string_view>& questionLines = questionText.lines;
    const std::vector<std::string_view>& addressLines = addressText.lines;
    ASSERT_EQ(mainLines.size(), libraryLines.size());
    ASSERT_EQ(mainIndex.size(), 3 * mainLines.size()) << "one record per line: the kinds are 1 to 5";
    ASSERT_EQ(addressLines.size(), questionLines.size());

    // Line v of Ti.addr starts with the offset in Ti.zip of question v's record, which must decode
    // to line v of Ti1_unzip.txt.
    for (std::size_t v = 0; v < questionLines.size(); ++v) {
        ExpectDecodesTo(CodedRecordAt(questions_, static_cast<std::uint32_t>(LeadingNumber(addressLines[v]))),
                        questionLines[v], "question " + std::to_string(v));
    }
    for (std::size_t k = 0; k < mainLines.size(); ++k) {
        // main.ind holds one 3-byte offset into main.zip per line; the record's kind is the first
        // character of that line in ZhuKu.txt.
        std::uint32_t offset = ReadLittleEndianAt(mainIndex, 3 * k, 3);
        std::vector<std::string_view> fields = SplitFields(libraryLines[k], '\t');
        std::string what = "record " + std::to_string(k) + ": " + GbkToUtf8(libraryLines[k]);
        switch (fields[0][0]) {
            case '1':
                // A text record decodes to its main.txt line without that line's first 2 bytes.
                ExpectDecodesTo(CodedRecordAt(mainZip, offset), mainLines[k].substr(2), what);
                break;
            case '3':
                // A question list is a 2-byte count followed by one 4-byte Ti.zip offset per
                // field, found through Ti.addr by the question's number. For example, the third
                // field's offset sits at offset + 2 + 4 * 2 = offset + 10.
                ASSERT_EQ(ReadLittleEndianAt(mainZip, offset, 2), fields.size() - 1) << what;
                for (std::size_t f = 1; f < fields.size(); ++f) {
                    std::size_t v = static_cast<std::size_t>(LeadingNumber(fields[f]));
                    ASSERT_LT(v, addressLines.size()) << what;
                    EXPECT_EQ(ReadLittleEndianAt(mainZip, offset + 2 + 4 * (f - 1), 4),
                              LeadingNumber(addressLines[v]))
                        << what;
                }
                break;
            case '5':
                // Kind 5 holds the first two numbers, 4 bytes each, with no count before them.
                EXPECT_EQ(ReadLittleEndianAt(mainZip, offset, 4), LeadingNumber(fields[1])) << what;
                EXPECT_EQ(ReadLittleEndianAt(mainZip, offset + 4, 4), LeadingNumber(fields[2])) << what;
                break;
            default: {  // 2 and 4: the numbers, counted whole or in pairs
                std::size_t count = fields.size() - 1;
                // Kind 4 counts pairs: 6 numbers give a count of 3 where kind 2 would store 6. The
                // numbers themselves follow in 4-byte slots either way.
                EXPECT_EQ(ReadLittleEndianAt(mainZip, offset, 2), fields[0][0] == '4' ? count / 2 : count) << what;
                for (std::size_t f = 1; f < fields.size(); ++f) {
                    EXPECT_EQ(ReadLittleEndianAt(mainZip, offset + 2 + 4 * (f - 1), 4), LeadingNumber(fields[f]))
                        << what;
                }
            }
        }
    }
}

// The files of the sample book by name without extension and extension.
std::multimap<std::pair<std::string, std::string>, fs::path> BookFiles(const fs::path& book) {
    // A multimap, since files of the same name and extension may lie in several folders; the
    // lookups below take the first match.
    std::multimap<std::pair<std::string, std::string>, fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(book)) {
        if (!entry.is_regular_file()) continue;
        // The extension is lower-cased and its dot dropped, and the stem is converted to GBK to
        // match the record titles, so "Movie.AVI" gives ("Movie", "avi"). A file with no extension
        // gets "", since the min keeps substr from being called past the end.
        std::string extension = entry.path().extension().string();
        std::ranges::transform(extension, extension.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        files.insert({{Utf8ToGbk(entry.path().stem().string()), extension.substr(std::min<std::size_t>(1, extension.size()))},
                      entry.path()});
    }
    return files;
}

std::string ExtensionOfType(std::uint8_t type) {
    // An unknown type gives "", which matches no file and so fails the lookup that uses it.
    for (const MediaTypeRow& row : kMediaTypeTable) {
        if (row.type == type) return std::string(row.extension);
    }
    return {};
}

TEST_F(WholeBookRecords, EveryMediaRecordUnscramblesToItsFileAndEveryOffsetNamesARecord) {
    std::string store = All("other.dat");
    testing::MediaStoreWalk walk = testing::WalkMediaStore(Folder() / "all" / "other.dat");
    // The walk must find no fault and at least one record before each record it found is read.
    ASSERT_EQ(walk.faults, std::vector<std::string>{});
    ASSERT_FALSE(walk.recordStarts.empty());
    auto files = BookFiles(Folder() / "book");
    std::set<std::string> kinds;
    for (std::uint64_t offset : walk.recordStarts) {
        std::optional<testing::MediaRecordContent> record =
            ReadMediaRecord(store, static_cast<std::uint32_t>(offset), true);
        ASSERT_TRUE(record) << offset;
        if (record->type == 0xFF) continue;  // a figure block: its text alone
        std::string title = record->title;
        // The lab's quote takes two bytes as the titles store it, and is dropped before the title
        // is looked up.
        if (title.starts_with("“")) title.erase(0, 2);  // the lab's opening quote
        // Records are matched to files by title and by the extension of their type; with several
        // matches, the first one is read.
        auto [first, last] = files.equal_range({title, ExtensionOfType(record->type)});
        ASSERT_NE(first, last) << "no file for the record at " << offset << ": " << GbkToUtf8(record->title);
        EXPECT_EQ(record->content, ReadFile(first->second)) << first->second;
        kinds.insert(ExtensionOfType(record->type) + (record->entry ? " entry" : ""));
    }
    // Each kind the sample holds must appear at least once and no other kind may appear; an entry
    // record counts apart from a plain one of the same type.
    EXPECT_EQ(kinds, (std::set<std::string>{"avi entry", "dms", "gif", "lrc", "mp3", "png", "swf", "swf entry", "wtb"}));

    // Besides the store, the offsets held by the other outputs in "all" must name records, and the
    // numbering rule must hold there, each check giving an empty list of faults.
    EXPECT_EQ(testing::MediaOffsetFaultsIn(Folder() / "all"), std::vector<std::string>{});
    EXPECT_EQ(testing::NumberingRuleFaultsIn(Folder() / "all"), std::vector<std::string>{});
}

TEST_F(WholeBookRecords, WordBankAndGuessListHoldTheVocabulary) {
    std::string index = All("EngWord.ind");
    std::string wordBank = All("EngWord.bin");
    std::string sounds = All("mp3.dat");
    std::string pictures = All("gif.dat");
    Text wordText = AllText("词汇.txt");
    const std::vector<std::string_view>& words = wordText.lines;
    // EngWord.ind opens with a 4-byte word count, followed by one 4-byte offset into EngWord.bin
    // per word.
    ASSERT_EQ(ReadLittleEndianAt(index, 0, 4), words.size());
    auto files = BookFiles(Folder() / "book" / HostName("词汇"));
    // A word whose media file is missing from the vocabulary folder must store -1 as its offset;
    // otherwise the media read at that offset must equal the file.
    auto expectMedia = [&](const std::string& store, std::int32_t offset, std::string_view name,
                           const std::string& extension) {
        auto file = files.find({std::string(name), extension});
        if (file == files.end()) {
            EXPECT_EQ(offset, -1) << GbkToUtf8(name);
            return;
        }
        std::optional<std::string> media = testing::ReadVocabularyMedia(store, static_cast<std::uint32_t>(offset));
        ASSERT_TRUE(media) << GbkToUtf8(name);
        EXPECT_EQ(*media, ReadFile(file->second)) << GbkToUtf8(name);
    };
    for (std::size_t k = 0; k < words.size(); ++k) {
        std::optional<testing::WordBankEntry> entry =
            testing::ReadWordBankEntry(wordBank, ReadLittleEndianAt(index, 4 + 4 * k, 4));
        ASSERT_TRUE(entry) << k;
        std::vector<std::string_view> fields = SplitFields(words[k], '\t');
        // From the fifth field (column C) to the line's end, TABs kept.
        EXPECT_EQ(entry->text, words[k].substr(static_cast<std::size_t>(fields[4].data() - words[k].data()))) << k;
        // Fields 1 to 3 name the sound, the picture and the second sound, without extension.
        expectMedia(sounds, entry->sound, fields[1], "mp3");
        expectMedia(pictures, entry->picture, fields[2], "gif");
        expectMedia(sounds, entry->secondSound, fields[3], "mp3");
    }

    std::string guessIndex = All("Guess.ind");
    std::string guesses = All("Guess.bin");
    std::vector<std::string> stored;
    // Guess.ind opens with a 3-byte count, then one 3-byte offset into Guess.bin per word.
    for (std::size_t k = 0; k < ReadLittleEndianAt(guessIndex, 0, 3); ++k) {
        std::uint32_t offset = ReadLittleEndianAt(guessIndex, 3 + 3 * k, 3);
        ASSERT_LE(offset + 2u, guesses.size()) << k;
        // Each word is a 2-byte length followed by that many bytes, the last of which is a NUL the
        // length counts, so "Apple" is stored with length 6.
        std::uint32_t length = ReadLittleEndianAt(guesses, offset, 2);
        std::string_view word = std::string_view(guesses).substr(offset + 2, length);
        ASSERT_TRUE(length > 0 && word.size() == length && word.back() == '\0') << k;
        stored.emplace_back(word.substr(0, length - 1));
    }
    // Both cases of apple are kept as separate words, listed in byte order.
    EXPECT_EQ(stored, (std::vector<std::string>{"Apple", "apple", "negative", "positive"}));
}

TEST_F(WholeBook, SecondBuildWithTheSameEpochIsByteIdentical) {
    // Built from a fresh copy in its own folder at the same epoch. The comparison uses == inside
    // EXPECT_TRUE so that a failure does not print both packages.
    fs::path second = scratch_->path() / "second";
    ASSERT_EQ(BuildWholeBook(PrepareWorkingFolder(second)), 0);
    EXPECT_TRUE(Package() == ReadFile(second / "book" / HostName(kPackageName)));
}

// A book unzipped without converting its names holds them in GBK bytes; its
// package is the same. (The GBK bytes of 目录 read as UTF-8 too.)
TEST_F(WholeBook, BookWithItsNamesInGbkGivesTheSamePackage) {
    fs::path gbk = PrepareWorkingFolder(scratch_->path() / "gbk");
    std::vector<fs::path> entries(fs::recursive_directory_iterator(gbk / "book"), fs::recursive_directory_iterator());
    // Deepest first, so that each entry is renamed before its folder.
    std::ranges::sort(entries, std::greater<>(), [](const fs::path& path) { return std::ranges::distance(path); });
    for (const fs::path& entry : entries) fs::rename(entry, entry.parent_path() / Utf8ToGbk(entry.filename().string()));
    // The file is reached through the renamed names, which shows that the renaming took place.
    ASSERT_TRUE(fs::exists(gbk / "book" / std::string("数学同步") / std::string("数轴") / std::string("知识理解1.txt")));
    ASSERT_EQ(BuildWholeBook(gbk), 0);
    // Compared with the package of the suite's first build.
    EXPECT_TRUE(Package() == ReadFile(gbk / "book" / HostName(kPackageName)));
}

// Another user swaps folders of the book for links to copies outside, whose
// files differ, and back, again and again while whole builds run (a book in
// a shared folder): a build refuses what led out, and then writes no
// package, or packs the book as it is; never a byte of the copies.
TEST_F(WholeBook, FoldersSwappedForLinksOutWhileBuildingNeverReachThePackage) {
    fs::path work = PrepareWorkingFolder(scratch_->path() / "swapped");
    fs::path outside = scratch_->path() / "outside";
    std::vector<std::pair<fs::path, fs::path>> swaps;  // a folder of the book, a link to its copy beside it
    for (std::string_view name : {"Orvande文档", "数学同步", "词汇"}) {
        fs::path folder = work / "book" / HostName(name);
        fs::create_directories(outside / HostName(name));
        fs::copy(folder, outside / HostName(name), fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(outside / HostName(name))) {
            // Every copied file gets "OUTSIDE" appended, so any byte a build takes from a copy
            // shows up as that marker in its outputs.
            if (entry.is_regular_file()) testing::WriteFile(entry.path(), ReadFile(entry.path()) + "OUTSIDE");
        }
        // The link sits beside its folder, so one exchange swaps the folder for a path that leads
        // out of the book.
        fs::path link = work / "book" / (HostName(name).string() + "-link");
        fs::create_directory_symlink(outside / HostName(name), link);
        swaps.emplace_back(folder, link);
    }
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done) {
            // Out for a moment and back for longer: some builds see the book whole.
            for (const auto& [folder, link] : swaps) {
                for (useconds_t pause : {200, 1000}) {
                    // RENAME_EXCHANGE swaps both names in one step, so each name always exists.
                    // The first exchange puts the link in the folder's place for 200 microseconds,
                    // and the second puts the folder back for 1000.
                    syscall(SYS_renameat2, AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
                    ::usleep(pause);
                }
            }
        }
    });
    const fs::path package = work / "book" / HostName(kPackageName);
    for (int build = 0; build < 8; ++build) {
        // The package is removed before each build, so finding it afterwards shows that this build
        // wrote it.
        fs::remove(package);
        int status = BuildWholeBook(work);
        for (const fs::directory_entry& entry : fs::directory_iterator(work / "all")) {
            // No intermediate file of any build may hold the marker, whether the build succeeded
            // or not.
            EXPECT_EQ(ReadFile(entry.path()).find("OUTSIDE"), std::string::npos) << entry.path() << ", build " << build;
        }
        if (fs::exists(package)) {
            EXPECT_TRUE(ReadFile(package) == Package()) << "build " << build << " packed what lies outside the book";
        } else {
            // A build that wrote no package must have refused with status 1.
            EXPECT_EQ(status, 1) << "build " << build;
        }
    }
    // The swapper checks done only after a full round over the three folders, and each round ends
    // with every folder back in place, so after join the book is whole again.
    done = true;
    swapper.join();
}

}  // namespace
}  // namespace quendra
