// The document scan takes a run of ordinary text at once and tries the rules
// only at a byte that can start one. It must write exactly what the scan
// that tries every rule at every byte writes: on texts that put each such
// byte beside plain text, on the sample book's documents and on a generated
// text-heavy book.
#include "document_formatter.h"
#include "document_scan_test_support.h"
#include "document_structure.h"
#include "generated_documents.h"
#include "host_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::HostName;
using testing::OutputDifferences;
using testing::ScanCharacterByCharacter;
using testing::ScanOutputs;
using testing::ScanRun;
using testing::TempFolder;
using testing::WorkingFolder;

// Each marker in the structure and pair tables, and the tag, media, CR and blank bytes, must start
// a rule. Otherwise the scan would take that byte as ordinary text.
TEST(RuleStart, TheFirstByteOfEveryMarkerStartsARule) {
    for (std::string_view marker : kStructureMarkerTable) EXPECT_TRUE(CanStartRule(marker.front())) << marker;
    for (const PairMarker& pair : kPairMarkerTable) EXPECT_TRUE(CanStartRule(pair.marker.front())) << pair.marker;
    for (char byte : {'<', '@', '\r', ' '}) EXPECT_TRUE(CanStartRule(byte)) << byte;
}

// Whatever follows a byte outside the table, the rules take the character
// it begins as ordinary text: no rule of up to four bytes made of two
// characters starts there.
TEST(RuleStart, AnyOtherByteIsOrdinaryTextWhateverFollows) {
    // The recording interface keeps every message, so the end of the test can check that none of
    // the 65536 pairs raised one.
    testing::RecordingUserInterface ui;
    StepState step(ui, "");
    FormatterState formatter;
    // Every first byte that cannot start a rule is tried against every second byte.
    for (int first = 0; first < 256; ++first) {
        if (CanStartRule(static_cast<char>(first))) continue;
        for (int second = 0; second < 256; ++second) {
            // The two bytes are repeated so that any rule of up to four bytes built from these two
            // characters would find the bytes it needs.
            const std::string text{static_cast<char>(first), static_cast<char>(second), static_cast<char>(first),
                                   static_cast<char>(second)};
            // A first byte from 0x80 with a second from 0x40 makes one two-byte character; any
            // other pair yields a single byte. For example, 0xB0 0xA1 gives 2 and 0xB0 0x20 gives
            // 1.
            const std::size_t length = first >= 0x80 && second >= 0x40 ? 2 : 1;
            // The paragraph is cleared on each pass so that the check sees only this call's text.
            formatter.paragraph.clear();
            ASSERT_EQ(FormatAt(step, formatter, text, 0), length) << testing::Hex(text);
            ASSERT_EQ(formatter.paragraph, text.substr(0, length)) << testing::Hex(text);
        }
    }
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
}

// A book folder with the documents' media, and a working folder for each scan.
class BothScans {
public:
    // Creates the document folder and its 图形计算 subfolder, where tests put the media the documents
    // name.
    BothScans() { fs::create_directories(Documents() / HostName("图形计算")); }

    fs::path Documents() const { return book_.path() / "book" / HostName("Orvande文档"); }

    // Formats the documents with both scans and expects the same bytes.
    void ExpectSameOutputs(const std::vector<std::string>& texts, std::uint8_t heading = 0) {
        // Both runs read media from the same book folder; they differ only in the scan and in
        // where they write.
        const std::string sheetDir = book_.CorePath() + "\\book";
        ScanRun fast(fastFolder_, sheetDir, ScanDocumentText);
        ScanRun byCharacter(characterFolder_, sheetDir, ScanCharacterByCharacter);
        for (std::size_t n = 0; n < texts.size(); ++n) {
            std::string name = "文档" + std::to_string(n);
            // Each document takes the next heading choice, so a list of texts also varies the
            // heading written before each. The uint8 wraps after 255.
            auto choice = static_cast<std::uint8_t>(heading + n);
            fast.Format(name, texts[n], choice);
            byCharacter.Format(name, texts[n], choice);
        }
        // Finish closes the four files and reads them back, so each output is complete before the
        // comparison.
        ScanOutputs ours = fast.Finish();
        ScanOutputs reference = byCharacter.Finish();
        // An empty list means the four files and every message match.
        EXPECT_EQ(OutputDifferences(ours, reference), std::vector<std::string>{});
    }

private:
    TempFolder book_;
    WorkingFolder fastFolder_;
    WorkingFolder characterFolder_;
};

struct ScanCase {
    std::string name;
    std::string text;
};

// Makes gtest print a case by its name rather than by its raw bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// An opening font tag with empty attributes, used by the cases that leave styles pending before
// the text that follows.
const std::string kFont = "<font b=True c=#ff0000 i= sub= sup=>";

std::vector<ScanCase> Texts() {
    // Most cases open with a page keyword line, which as a free heading opens a menu line. Without
    // it, the text after it would have no entry and would be reported as left out.
    std::vector<ScanCase> cases{
        {"PlainTextToTheEnd", "##页##\r\nabc数学xyz"},
        {"LeadByteA1WithoutItsMarker", "##页##\r\n“引号”。、《书名》\xA1\xA1\r\n"},
        {"LeadByteA1WithHalfAMarker", "##页##\r\n\xA1\xE8x\xA1\xF2\xA1y\xA1\xE8\xA1\xF2¤¤甲¤¤\r\n"},
        {"LeadByteA8WithoutItsMarker", "##页##\r\nbā dǎo ◥x◢y\xA8\x90\xA8\x8D\r\n"},
        {"TrailByteA1StartsAPairMarker", "##页##\r\n啊\xE8\xA1\xE8上\xA1\xE8\xA1\xE8后\r\n"},
        {"TrailByteAtInText", "##页##\r\n這個這樣這\r\n"},
        {"TrailByteAtBeforeAtAndPercent", "##页##\r\n這@a.gif@@ 這%题@%@$x@$尾\r\n"},
        {"AtSignsAlone", "##页##\r\na@b@ @c @@@\r\n"},
        {"KeywordMarkerBytesAlone", "##页##\r\n$5 #1 a&b 50% $#& <3 a<b\r\n"},
        {"CrWithoutLf", "##页##\r\n甲\r乙\r\r\n丙\n丁\r\n\r戊\r"},
        {"BlanksAndLineEndsBeforeText", "  \r\n \r##页##\r\n  甲  乙 \r\n \r\n"},
        {"PendingStylesOpenBeforeARun", "##页##\r\n" + kFont + " 甲 乙\r\n##二##\r\n \r\n丙</font>丁\r\n"},
        {"PendingStylesOpenBeforeALeadByte", "##页##\r\n" + kFont + "。甲\r\n##二##\r\n這\r\n"},
        {"ControlAndHighBytes", "##页##\r\n\x01\x11\t\x7F\x80\xFF\xFE\r\n"},
        {"OnlyLineEndsAndBlanks", "\r\n\r\n  \r"},
        {"Empty", ""},
        {"KeywordsRightAfterText",
         "##页##\r\n甲##题型##\r\n单选\r\n##题干##乙$$练习$$丙&%试卷总分&%100"},
        {"RuleBytesInsidePairRuns", "##页##\r\n◥◥<b>@@\r\n##◥◥后¤¤ \r\n¤¤\r\n"},
    };
    // Each mark cut by the end of the text.
    const std::vector<std::pair<std::string, std::string>> ends{
        {"Dollar", "$"},       {"DollarPair", "$$"},    {"Hash", "#"},         {"HashPair", "##"},
        {"Ampersand", "&"},    {"AmpersandPercent", "&%"}, {"Less", "<"},      {"At", "@"},
        {"AtPair", "@@"},      {"AtPercent", "@%"},     {"Cr", "\r"},          {"Blank", " "},
        {"LeadA1", "\xA1"},    {"HalfUnderline", "\xA1\xE8"}, {"ThreeBytesOfUnderline", "\xA1\xE8\xA1"},
        {"LeadA8", "\xA8"},    {"ThreeBytesOfSuperscript", "\xA8\x90\xA8"}, {"TrailAt", "這"},
    };
    // Each cut mark ends a short text after the page line. For example, EndsWithDollar is the page
    // line, 文字, then a single $.
    for (const auto& [name, end] : ends) cases.push_back({"EndsWith" + name, "##页##\r\n文字" + end});
    return cases;
}

class ScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCases, WritesWhatTheCharacterByCharacterScanWrites) {
    BothScans scans;
    // Some texts name a.gif, so it must exist in both runs.
    testing::WriteFile(scans.Documents() / "a.gif", "GIF89a");
    // Choices 0 to 2 give, at level 1, a closed branch, a line left open, and a question-set leaf.
    for (std::uint8_t heading = 0; heading < 3; ++heading) scans.ExpectSameOutputs({GetParam().text}, heading);
}

// Test names come from the case names, so a failure names its text.
INSTANTIATE_TEST_SUITE_P(Texts, ScanCases, ::testing::ValuesIn(Texts()),
                         [](const ::testing::TestParamInfo<ScanCase>& test) { return test.param.name; });

TEST(ScanOfBooks, SampleBookDocumentsAsTheCharacterByCharacterScan) {
    // The sample book is found through this environment variable; the test fails when it is not
    // set.
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    BothScans scans;
    const fs::path sample = fs::path(source) / "sample" / "book" / HostName("Orvande文档");
    // The media are copied so that the documents' references resolve alike in both runs.
    fs::copy(sample, scans.Documents(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator(sample)) {
        if (entry.path().extension() == ".txt") texts.push_back(testing::ReadFile(entry.path()));
    }
    // Makes sure a moved or emptied sample folder fails instead of passing with nothing compared.
    ASSERT_EQ(texts.size(), 5u);
    // Choices 0 to 7 cover the three forms of bits 0-1 at both heading levels, and heading + n
    // varies them across the five documents.
    for (std::uint8_t heading = 0; heading < 8; ++heading) scans.ExpectSameOutputs(texts, heading);
}

TEST(ScanOfBooks, GeneratedTextHeavyDocumentsAsTheCharacterByCharacterScan) {
    BothScans scans;
    // The generated documents name this one picture.
    testing::WriteFile(scans.Documents() / HostName(testing::kGeneratedPicture), "JFIF");
    std::vector<std::string> texts;
    // Three hundred documents go through one pair of runs, so the state carried from one document
    // to the next is compared as well.
    for (int n = 0; n < 300; ++n) texts.push_back(testing::GeneratedDocument(n));
    scans.ExpectSameOutputs(texts);
}

}  // namespace
}  // namespace quendra
