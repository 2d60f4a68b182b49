// Books made at random from a seed, for the property test of the whole
// road: a catalogue workbook (written here as .xls), marked-up documents,
// knowledge folders and small media in a working folder laid out as the
// editor prepares it. The same seed and switches make the same book.
#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

// Inputs beyond the books that every run makes, each switched on by name.
// A book that holds one of the first seven may be refused (exit 1 with a
// reason); the others are books like any other, which must be built whole.
enum class BookFeature : unsigned {
    kLoneCr,                   // catalogue cells whose text ends in CR
    kControlBytes,             // 0x01 and 0x02 inside text lines
    kBigFigureBlock,           // a figure block of more than 9,999 bytes
    kQuestionsAfterGroup,      // questions right after "$$语法练习$$" or "$$典型$$"
    kDeepFolders,              // knowledge folders nested past level 9
    kSymlinkLoop,              // a knowledge folder holding a link to its parent
    kLongCode,                 // byte counts so skewed that a Huffman code passes 24 bits (refused)
    kNoDoubleByte,             // texts and questions without a double-byte character
    kExamCatalogue,            // exam papers: score, time, catalogue and question sets
    kKnowledgeStyles,          // knowledge style runs ended by "#@" or a video
    kKnowledgeSubfolderVideo,  // a knowledge video named with its folder, "sub/v.avi"
    kGb18030Names,             // folder and file names with four-byte GB18030 characters
    kPaperKeywordInSet,        // an "&%" keyword other than the exam paper's between or after a set's questions
    kEmptyPracticeSet,         // "$$练习$$" with no question before the next keyword
    kSeparatorBytesInNames,    // lesson audio, Flash and lab names holding A3 BB across two characters ("保护")
    kLfLineEnds,               // documents and knowledge files with lone LFs or LF line ends alone
    kLineBreaksInCells,        // headings and descriptions of the workbooks holding a line break (Alt+Enter)
    kMarkerByteCharacters,     // characters ending in '@' or '~' (這 DF 40, 詞 D4 7E) next to every marker, and
                               // marker bytes inside or across characters (丂%, 小比 holding "”")
    kCount
};

// Whether a book that holds the feature may be refused.
bool MayBeRefused(BookFeature feature);

struct BookFeatures {
    std::bitset<static_cast<std::size_t>(BookFeature::kCount)> on;
    bool Has(BookFeature feature) const { return on.test(static_cast<std::size_t>(feature)); }
    void Set(BookFeature feature) { on.set(static_cast<std::size_t>(feature)); }
};

// Features by their names, comma-separated ("lone-cr,deep-folders"; "all"
// for every one); nothing and a message naming the known ones otherwise.
std::optional<BookFeatures> ParseBookFeatures(std::string_view list, std::string& error);
std::string_view BookFeatureName(BookFeature feature);

// A token of the book's texts that the package must hold exactly once, in
// the contents of a menu leaf whose title, or the title of one of whose
// branches above it, begins with the anchor (its part before a TAB).
struct ExpectedText {
    std::string token;   // ASCII
    std::string anchor;  // GBK; empty: any leaf
};

struct GeneratedBook {
    std::string sheetArgument;  // the workbook, relative to the working folder (UTF-8)
    std::string coverArgument;  // empty without a cover
    std::vector<ExpectedText> texts;
    std::vector<std::string> figureTokens;  // each once in the figure blocks of the media store
    // The switched-on features that this book holds; none means the book
    // keeps to every rule of its inputs, so it must be built whole.
    std::vector<BookFeature> featuresUsed;
};

// Writes the book of `seed` into `workingFolder` (created beforehand, empty):
// "all", "配置.txt", "hfm.bat" (copied from `hfmBat`) and the book folder.
// `size` scales the number of rows, documents and folders (1 is small).
GeneratedBook WriteGeneratedBook(std::uint64_t seed, const BookFeatures& features, int size,
                                 const std::filesystem::path& workingFolder, const std::filesystem::path& hfmBat);

}  // namespace quendra::testing
