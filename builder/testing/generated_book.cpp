#include "generated_book.h"

#include "test_support.h"
#include "text_encoding.h"
#include "workbook_test_files.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>

namespace quendra::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, static_cast<std::size_t>(BookFeature::kCount)> kFeatureNames{
    "lone-cr",   "control-bytes",  "big-figure-block", "questions-after-group",     "deep-folders",
    "symlink-loop", "long-code",   "no-double-byte",   "exam-catalogue",            "knowledge-styles",
    "knowledge-subfolder-video",   "gb18030-names",    "paper-keyword-in-set",      "empty-practice-set",
    "separator-bytes-in-names",    "lf-line-ends",    "line-breaks-in-cells",      "marker-byte-characters",
};

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kKnowledgeFile = "知识理解1.txt";

// Words of the texts. Tokens and words are separated by blanks, so no
// marker of the documents can form across them; the two-byte characters
// include second bytes below 0x80 ('A', '[', '}', '\'). The characters of
// kMarkerByteCharacters stand right before markers instead.
constexpr std::string_view kAsciiWords[] = {"apple", "river", "stone", "light", "line", "point",
                                            "angle", "sum",   "area",  "3",     "+",    "=",
                                            "(",     ")",     ",",     "."};
constexpr std::string_view kGbkWords[] = {"数轴",   "正数",   "负数",   "方程", "函数", "三角形", "面积",
                                          "有理数", "绝对值", "相反数", "，",   "。",   "\x81\x41\x95\x5B",
                                          "\x88\x7D\x90\x5C"};
// A character outside GBK, four bytes in GB18030 ("😀"), as the host names it.
constexpr std::string_view kFourByteUtf8 = "\xF0\x9F\x98\x80";

constexpr std::string_view kQuestionTypes[] = {"单选", "多选", "判断", "填空", "连线", "改错题",
                                               "单词排序", "句子排序", "完形填空", "主观题", "主观填空题"};
constexpr std::string_view kOptionalFields[] = {"答案", "解析", "提示", "分值"};
constexpr std::string_view kPairMarkers[] = {"¤¤", "◎◎", "◥◥", "◢◢"};
// Characters whose second byte is '@' or '~': written right before a marker,
// or before a marker's second byte, where no marker may be read.
constexpr std::string_view kMarkerByteCharacters[] = {"這", "園", "嘆", "驚", "丂", "詞", "葉", "魚", "銅", "賬"};
// The last byte of one character and the first of the next spell a marker:
// "¤¤" across 啊琛琚, "文档" across 课牡丹, "”" across 小比.
constexpr std::string_view kMarkersAcrossCharacters[] = {"啊琛琚", "第五课牡丹", "大小比较"};

enum Column { kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kColumns };
using Row = std::array<std::string, kColumns>;

std::u16string Utf16(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        i += 1 + extra;
        if (code >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

// A workbook of two worksheets whose cells are GBK texts (the first column
// of the first worksheet numbers), written as the spreadsheet program does.
std::string CatalogueWorkbook(const std::vector<Row>& rows, const std::vector<std::array<std::string, 3>>& descriptions) {
    std::vector<SstEntry> strings;
    std::map<std::string, std::uint32_t> indexes;
    auto label = [&](std::uint16_t row, std::uint16_t column, const std::string& gbk) {
        auto [at, added] = indexes.try_emplace(gbk, static_cast<std::uint32_t>(strings.size()));
        if (added) strings.push_back({Utf16(GbkToUtf8(gbk)), 0, ""});
        return LabelSstRecord(row, column, at->second);
    };
    std::vector<Record> catalogue, contents;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto row = static_cast<std::uint16_t>(r);
        for (std::uint16_t c = 0; c < kColumns; ++c) {
            if (rows[r][c].empty()) continue;
            catalogue.push_back(r > 0 && c == kA ? NumberRecord(row, c, std::stod(rows[r][c])) : label(row, c, rows[r][c]));
        }
    }
    for (std::size_t r = 0; r < descriptions.size(); ++r) {
        for (std::uint16_t c = 0; c < 3; ++c) contents.push_back(label(static_cast<std::uint16_t>(r), c, descriptions[r][c]));
    }
    std::vector<Record> globals = SharedStrings(strings);
    globals.insert(globals.begin(), CellXf(0));
    return BuildCompoundFile({{u"Workbook", WorkbookStream(globals, {catalogue, contents})}});
}

class BookMaker {
public:
    BookMaker(std::uint64_t seed, const BookFeatures& features, int size)
        : random_(seed), features_(features), size_(std::max(size, 1)) {}

    GeneratedBook Make(const fs::path& book) {
        book_ = book;
        MakeCatalogue();
        result_.sheetArgument = "book/" + GbkToUtf8("目录.xls");
        if (Chance(0.5)) {
            Media(GbkToUtf8("封面.png"), MagicOf("png"));
            result_.coverArgument = "book/" + GbkToUtf8("封面.png");
        }
        WriteBookFiles();
        for (std::size_t f = 0; f < kFeatureNames.size(); ++f) {
            if (used_.test(f)) result_.featuresUsed.push_back(static_cast<BookFeature>(f));
        }
        return std::move(result_);
    }

private:
    // --- chances -------------------------------------------------------------
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) { return items[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))]; }
    // A feature that is switched on shows in about half of the places it can.
    bool Use(BookFeature feature, double p = 0.5) {
        if (!features_.Has(feature) || !Chance(p)) return false;
        used_.set(static_cast<std::size_t>(feature));
        return true;
    }

    // --- texts ---------------------------------------------------------------
    std::string Number() { return std::to_string(serial_++); }
    std::string Token() { return "k" + Number() + "j"; }
    std::string Anchor() { return "h" + Number() + "j"; }
    std::string Word() {
        if (asciiOnly_ || Chance(0.4)) return std::string(Pick(kAsciiWords));
        if (Use(BookFeature::kMarkerByteCharacters, 0.1)) return FalseMarkers();
        return std::string(Pick(kGbkWords));
    }
    // A character ending in '@' or '~' to stand right before a marker, or nothing.
    std::string MarkerByteCharacter() {
        if (asciiOnly_ || !Use(BookFeature::kMarkerByteCharacters, 0.3)) return "";
        return std::string(Pick(kMarkerByteCharacters));
    }
    // A word whose bytes spell markers that are none: a character's last byte
    // and the next byte ("這$", "丂%", "詞~~"), or two characters.
    std::string FalseMarkers() {
        if (Chance(0.3)) return std::string(Pick(kMarkersAcrossCharacters));
        return std::string(Pick(kMarkerByteCharacters)) + PickOf({"%", "$", "&", "#", "@", "~~"}) +
               std::string(Pick(kGbkWords));
    }
    std::string Words(int count) {
        std::string words;
        for (int i = 0; i < count; ++i) words += (i ? " " : "") + Word();
        return words;
    }
    std::string TitleWords() { return std::string(Pick(kGbkWords)) + std::string(Pick(kGbkWords)); }
    // A token that the package must hold under the anchor.
    std::string Expect(const std::string& anchor) {
        std::string token = Token();
        result_.texts.push_back({token, anchor});
        return token;
    }
    std::string StrayControl() { return Use(BookFeature::kControlBytes, 0.3) ? (Chance(0.5) ? "\x01" : "\x02") : ""; }

    std::string FontTag() {
        auto flag = [&] { return Chance(0.5) ? std::string(Chance(0.5) ? "True" : "true") : "False"; };
        std::string colour = Chance(0.5) ? "000000" : PickOf({"ff0000", "00aa33", "1234ef"});
        return "<font b=" + flag() + " c=#" + colour + " i=" + flag() + " sub=" + flag() + " sup=" + flag() + ">";
    }
    std::string PickOf(std::initializer_list<std::string_view> items) {
        return std::string(*(items.begin() + Between(0, static_cast<int>(items.size()) - 1)));
    }

    // One item of a paragraph of a marked-up document.
    std::string DocumentItem(const std::string& anchor) {
        switch (Between(0, 7)) {
            case 0:  // a style run, its first byte ordinary text
                return FontTag() + Words(1) + " " + Expect(anchor) + " <u>" + Words(1) + "</u></font>";
            case 1: {
                std::string marker(Pick(kPairMarkers));
                return MarkerByteCharacter() + marker + Word() + MarkerByteCharacter() + marker;
            }
            case 2: return MarkerByteCharacter() + "@@" + DocumentMedia(PickOf({"gif", "png", "mp3"})) + "@@";
            case 3: return "<src>" + DocumentMedia(PickOf({"mp3", "jpg"})) + "</src>";
            case 4: return FigureBlock();
            case 5: return "<br/> " + Words(1);
            default: return Words(Between(1, 3));
        }
    }
    // A paragraph of one to three lines; it holds at least one token.
    std::string DocumentParagraph(const std::string& anchor) {
        std::string paragraph = Chance(0.2) ? std::string(kCrLf) + "  " : "";
        paragraph += Words(1) + " " + Expect(anchor);
        int lines = Between(1, 3);
        for (int line = 0; line < lines; ++line) {
            if (line > 0) paragraph += Chance(0.2) ? "\r" : std::string(kCrLf);
            int items = Between(1, 3);
            for (int i = 0; i < items; ++i) paragraph += " " + StrayControl() + DocumentItem(anchor);
        }
        return paragraph + (Chance(0.3) ? "  " : "");
    }

    std::string DocumentMedia(std::string_view extension) {
        std::string name = "m" + Number();
        if (Use(BookFeature::kGb18030Names, 0.3)) {
            name += Utf8ToGb18030(kFourByteUtf8);
        }
        name += "." + std::string(extension);
        Media(GbkToUtf8("Orvande文档/") + GbkToUtf8(name), MagicOf(extension));
        return name;
    }
    std::string FigureBlock() {
        std::string body = Words(Between(1, 4));
        if (Use(BookFeature::kBigFigureBlock, 0.2)) {
            while (body.size() < 10'500) body += " " + Words(8);
        }
        body += " " + Token();
        result_.figureTokens.push_back(body.substr(body.rfind(' ') + 1));
        std::string item = "f" + Number() + ".gif";
        Media(GbkToUtf8("Orvande文档/图形计算/") + item, MagicOf("gif"));
        std::string path = "g" + Number() + ".png";
        Media(GbkToUtf8("Orvande文档/图形计算/") + path, MagicOf("png"));
        return MarkerByteCharacter() + "@%" + TitleWords() + MarkerByteCharacter() + "@%\r\n@$" + body + " " +
               MarkerByteCharacter() + "@&" + item + "@& " + MarkerByteCharacter() + "@#sub/" + path + "@# " + Words(1) +
               MarkerByteCharacter() + "@$";
    }

    // --- questions -----------------------------------------------------------
    std::string Question(const std::string& anchor) {
        std::string question = "##题型##" + std::string(Pick(kQuestionTypes));
        if (Chance(0.3)) question += "@@" + DocumentMedia("mp3") + "@@";
        question += kCrLf;
        std::vector<std::string> fields{"题干"};
        for (std::string_view field : kOptionalFields) {
            if (Chance(0.5)) fields.emplace_back(field);
        }
        std::ranges::shuffle(fields, random_);
        for (const std::string& field : fields) {
            question += "##" + field + "##" + (field == "题干" ? DocumentParagraph(anchor) : Words(Between(1, 3))) +
                        std::string(kCrLf);
        }
        return question;
    }
    std::string Questions(const std::string& anchor) {
        std::string questions;
        for (int n = Between(1, 3); n > 0; --n) {
            questions += Question(anchor);
            // An "&%" keyword that is not the exam paper's leaves the set
            // open: the questions before and after it stay in it.
            if (Use(BookFeature::kPaperKeywordInSet, 0.2)) questions += "&%备注&%" + std::string(kCrLf);
        }
        return questions;
    }

    // --- documents -----------------------------------------------------------
    // A free heading with its text page, its question set, or nothing.
    std::string FreeHeading() {
        std::string heading = Anchor();
        std::string text = "##" + TitleWords() + heading + MarkerByteCharacter() + "##" + std::string(kCrLf);
        int kind = Between(0, 5);
        if (kind <= 2) return text + DocumentParagraph(heading) + std::string(kCrLf);
        if (kind <= 4) return text + Questions(heading);
        return text;
    }
    // A page below the catalogue heading `heading`, which anchors its sets.
    std::string TextbookPage(const std::string& heading) {
        std::string page = "$$Orvande$$" + TitleWords() + Anchor() + MarkerByteCharacter() + "$$" + std::string(kCrLf);
        for (int blocks = Between(1, 2 + size_); blocks > 0; --blocks) {
            switch (Between(0, 4)) {
                case 0:
                case 1: page += FreeHeading(); break;
                case 2: {
                    page += Chance(0.5) ? "$$练习$$" : "$$更多练习$$";
                    if (!Use(BookFeature::kEmptyPracticeSet, 0.3)) page += Questions(heading);
                    break;
                }
                default: {
                    page += Chance(0.5) ? "$$典型$$" : "$$语法练习$$";
                    if (Use(BookFeature::kQuestionsAfterGroup, 0.5)) page += Questions(heading);
                    page += FreeHeading();
                }
            }
        }
        return page;
    }
    std::string ExamPaper(const std::string& heading) {
        // The heading, score, catalogue title and set content are joined to
        // what follows them with "~~~".
        std::string paper = "&%试卷总分&%" + std::to_string(Between(50, 150)) + MarkerByteCharacter() +
                            std::string(kCrLf) + "&%试卷时间&%" + std::to_string(Between(30, 120)) + "分钟" +
                            std::string(kCrLf);
        for (int parts = Between(1, 2); parts > 0; --parts) {
            paper += "##试题目录##" + TitleWords() + MarkerByteCharacter() + std::string(kCrLf) + "##题型说明##" +
                     Words(2) + std::string(kCrLf);
            if (Chance(0.5)) {
                paper += Questions(heading);
            } else {
                paper += "##套题内容##" + Words(2) + MarkerByteCharacter() + std::string(kCrLf) + "##听力原文##" + Words(3) +
                         std::string(kCrLf) + Questions(heading) + "##套题结束##" + std::string(kCrLf);
            }
        }
        return paper;
    }
    // A text as an editor on another system saves it: each of its line ends
    // a lone LF, or some of them.
    std::string WithLineFeeds(std::string text) {
        if (!Use(BookFeature::kLfLineEnds, 0.5)) return text;
        bool every = Chance(0.5);
        std::string changed;
        for (std::size_t at = 0; at < text.size(); ++at) {
            bool lineEnd = text.compare(at, kCrLf.size(), kCrLf) == 0;
            if (lineEnd && (every || Chance(0.3))) ++at;  // the LF alone
            changed += text[at];
        }
        return changed;
    }
    // The document of a row under a heading: its name for column H.
    std::string Document(const std::string& topic, const std::string& heading) {
        std::string name = TitleWords() + "d" + Number();
        std::string text;
        if (topic == "中高考") {
            text = Questions(heading);
        } else if (topic == "考题") {
            text = ExamPaper(heading);
        } else {
            text = TextbookPage(heading);
        }
        files_[GbkToUtf8("Orvande文档/") + GbkToUtf8(name) + ".txt"] = WithLineFeeds(std::move(text));
        return Chance(0.2) ? " " + name + ".doc " : name;
    }

    // --- knowledge folders ---------------------------------------------------
    std::string KnowledgeSection(const std::string& anchor, const std::string& folder) {
        std::string text = "##" + KnowledgeMedia(folder, "dms") + "##" + std::string(kCrLf);
        text += MarkerByteCharacter() + "@$" + Words(1) + " " + Expect(anchor) + MarkerByteCharacter() + "$@";
        if (Chance(0.4)) text += FontTag() + Words(1) + " " + Expect(anchor) + "</font>";
        text += " " + StrayControl() + Words(2) + std::string(kCrLf);
        if (Chance(0.5)) text += MarkerByteCharacter() + "@&" + Words(2) + MarkerByteCharacter() + "&@ ";
        if (Chance(0.4)) text += "##" + KnowledgeMedia(folder, "mp3") + "## ";
        if (Chance(0.3)) text += "<src>" + KnowledgeMedia(folder, "gif") + "</src> ";
        text += MarkerByteCharacter() + "@#" + Words(1) + " " + Expect(anchor);
        bool styleLeftOpen = Use(BookFeature::kKnowledgeStyles, 0.5);
        if (styleLeftOpen) text += " " + FontTag() + Words(1) + " " + Expect(anchor);
        if (!styleLeftOpen || Chance(0.5)) {
            text += MarkerByteCharacter() + "#@" + std::string(kCrLf);
        } else {
            text += std::string(kCrLf);  // the video below ends the section
        }
        if (styleLeftOpen || Chance(0.3)) {
            std::string video = Use(BookFeature::kKnowledgeSubfolderVideo, 0.5) ? KnowledgeMedia(folder + "/sub" + Number(), "avi", "sub")
                                                                               : KnowledgeMedia(folder, "avi");
            text += "##" + video + "##" + std::string(kCrLf);
        }
        if (styleLeftOpen) text += "</font>";
        return text;
    }
    std::string KnowledgeFile(const std::string& anchor, const std::string& folder) {
        std::string text;
        if (Chance(0.5)) text += Words(2) + std::string(kCrLf);  // before any section: dropped
        for (int sections = Between(1, 2); sections > 0; --sections) text += KnowledgeSection(anchor, folder);
        if (Chance(0.3)) text += "##" + KnowledgeMedia(folder, "avi") + "##" + std::string(kCrLf);
        return text;
    }
    // A media file of a knowledge folder (host path below the book), named
    // as the file reference names it: relative to the folder, or to its
    // sub-folder `sub` with '/'.
    std::string KnowledgeMedia(const std::string& hostFolder, std::string_view extension, std::string_view sub = "") {
        std::string name = "n" + Number() + "." + std::string(extension);
        std::string hostName = name;
        if (extension != "avi" && Use(BookFeature::kGb18030Names, 0.3)) {
            hostName = "n" + Number() + std::string(kFourByteUtf8) + "." + std::string(extension);
            name = Utf8ToGb18030(hostName);
        }
        Media(hostFolder + "/" + hostName, MagicOf(extension));
        if (sub.empty()) return name;
        std::string subName = hostFolder.substr(hostFolder.rfind('/') + 1);
        return subName + "/" + name;
    }
    // A folder of the tree with its name as the menu shows it: GBK, "?" for
    // a character that GBK cannot hold.
    void KnowledgeFolder(const std::string& hostFolder, const std::string& coreName, int depth, int maxDepth) {
        fs::create_directories(book_ / hostFolder);
        if (depth == 0 || Chance(0.7)) {
            files_[hostFolder + "/" + GbkToUtf8(kKnowledgeFile)] = WithLineFeeds(KnowledgeFile(coreName, hostFolder));
        }
        int children = depth < maxDepth ? Between(0, 2) : 0;
        for (int c = 0; c < children; ++c) {
            std::string hostName = GbkToUtf8(TitleWords()) + Anchor();
            if (Use(BookFeature::kGb18030Names, 0.3)) hostName += kFourByteUtf8;
            KnowledgeFolder(hostFolder + "/" + hostName, Utf8ToGbk(hostName), depth + 1, maxDepth);
        }
        if (Chance(0.2)) files_[hostFolder + "/x.files/" + GbkToUtf8(kKnowledgeFile)] = Words(3);  // passed over
        if (Chance(0.2)) files_[hostFolder + "/.hidden/" + GbkToUtf8(kKnowledgeFile)] = Words(3);
    }
    // Column M: a folder below "数学同步" with its tree.
    std::string KnowledgeTree() {
        std::string name = TitleWords() + Anchor();
        std::string host = GbkToUtf8("数学同步/") + GbkToUtf8(name);
        int maxDepth = Between(0, 2);
        if (Use(BookFeature::kDeepFolders, 0.5)) {
            // A chain of folders below the tree's level, each with a knowledge file.
            std::string chain = host;
            for (int depth = 1; depth <= 8; ++depth) {
                std::string folder = "deep" + Anchor();
                chain += "/" + folder;
                fs::create_directories(book_ / chain);
                files_[chain + "/" + GbkToUtf8(kKnowledgeFile)] = KnowledgeFile(folder, chain);
            }
        }
        KnowledgeFolder(host, name, 0, maxDepth);
        if (Use(BookFeature::kSymlinkLoop, 0.5)) {
            fs::create_directory_symlink("..", book_ / host / "loop");
        }
        return name;
    }

    // --- catalogue -----------------------------------------------------------
    // A cell's second line, after the line break an editor types with Alt+Enter.
    std::string SecondCellLine() { return Use(BookFeature::kLineBreaksInCells, 0.3) ? "\n" + TitleWords() : ""; }
    std::string CellText(std::string text) {
        if (Use(BookFeature::kLoneCr, 0.5)) text += "\r";
        return text;
    }
    std::string Names(std::string_view folder, std::string_view extension, bool lyrics = false) {
        std::string cell;
        for (int n = Between(1, 2); n > 0; --n) {
            std::string name = TitleWords() + "c" + Number();
            // "保" ends in A3 and "护" and "机" begin with BB: the separator's bytes.
            if (Use(BookFeature::kSeparatorBytesInNames, 0.3)) name = PickOf({"环境保护", "保护", "埃机"}) + name;
            Media(GbkToUtf8(folder) + "/" + GbkToUtf8(name) + "." + std::string(extension), MagicOf(extension));
            if (lyrics) files_[GbkToUtf8(folder) + "/" + GbkToUtf8(name) + ".lrc"] = "[00:00.00]" + Words(2) + "\r\n";
            cell += (cell.empty() ? "" : Chance(0.5) ? "；" : " ； ") + name;
        }
        return cell;
    }

    // The columns of a row below its heading, hd the heading's level.
    void FillRow(Row& row, int hd, const std::string& heading) {
        bool lineOpen = true;  // the heading line stays open until something completes it
        if (Chance(0.15)) {
            row[kG] = CellText(StrayControl() + "v" + Expect(heading));
            lineOpen = false;
        }
        if (Chance(0.12)) {
            row[kI] = Names("Flash", "swf");
            lineOpen = false;
        }
        row[kO] = "VX";
        if (Chance(0.5)) {
            std::vector<std::string> topics{"混排", "名师", "语法"};
            // The heading line stays open for the document unless lesson
            // audio of its section closes it first.
            if (lineOpen && (hd == 2 || row[kK].empty())) {
                topics.emplace_back("中高考");
                if (features_.Has(BookFeature::kExamCatalogue)) topics.insert(topics.end(), 3, "考题");
            }
            std::string topic = topics[static_cast<std::size_t>(Between(0, static_cast<int>(topics.size()) - 1))];
            if (topic == "考题") Use(BookFeature::kExamCatalogue, 1.0);
            row[kH] = Document(topic, heading);
            row[kO] = Chance(0.2) ? " " + topic + " " : topic;
            lineOpen = false;
            // The heading became the paper or the set; entries after it
            // would not stand below it.
            if (topic == "考题" || topic == "中高考") {
                if (hd == 1) sectionWithoutLessons_ = true;
                return;
            }
        }
        if (Chance(0.12)) {
            if (!labWritten_ && Chance(0.3)) {
                labWritten_ = true;
                std::string name = TitleWords() + "l" + Number();
                // 小 (D0 A1) and 比 (B1 C8) hold the closing quote's bytes.
                if (Use(BookFeature::kMarkerByteCharacters, 0.5)) name = "大小比较" + name;
                Media(GbkToUtf8("实验室/") + GbkToUtf8(name) + ".wtb", "WTB");
                row[kL] = "“" + name + ".wtb”" + (Chance(0.5) ? Words(2) + " " + Expect(heading) : "");
            } else {
                row[kL] = CellText(Words(2) + " " + StrayControl() + Expect(heading));
            }
            lineOpen = false;
        }
        if (Chance(0.2)) {
            row[kM] = KnowledgeTree();
            lineOpen = false;
        }
        // A Flash lab takes the place of the row's hands-on text.
        if (Chance(0.08) && (row[kL].empty() || row[kL].ends_with(".wtb”"))) {
            row[kP] = Names("Flash实验室", "swf");
            lineOpen = false;
        }
        if (lineOpen && hd == 2 && Chance(0.15)) {
            std::string name = TitleWords() + "x" + Number() + ".swf";
            Media(GbkToUtf8("VX/") + GbkToUtf8(name), MagicOf("swf"));
            row[kN] = name;
        }
    }

    void MakeCatalogue() {
        rows_.push_back({"序号", "版本", "科目", "年级", "一级", "二级", "视频ID", "文档", "Flash", "词汇", "课文",
                         "实验", "数学同步", "VX", "主题", "Flash实验室"});
        if (Use(BookFeature::kLongCode, 0.5)) return LongCodeBook();
        asciiOnly_ = Use(BookFeature::kNoDoubleByte, 0.5);
        for (int sections = Between(1, 1 + size_); sections > 0; --sections) {
            Row first{};
            if (rows_.size() == 1) {
                first[kB] = "人教版";
                first[kC] = PickOf({"数学", "语文", "英语", "物理", "化学", "生物", "道德与法治"});
                first[kD] = "七年级";
            }
            std::string heading = TitleWords() + Anchor();
            // An exam paper's heading is joined to its score with "~~~".
            first[kE] = heading + MarkerByteCharacter() + SecondCellLine();
            if (Chance(0.2)) first[kK] = Names("课文", "mp3", true);
            sectionWithoutLessons_ = false;
            FillRow(first, 1, heading);
            AddRow(first);
            for (int subsections = Between(0, 1 + size_); subsections > 0; --subsections) {
                Row row{};
                std::string subheading = TitleWords() + Anchor();
                row[kF] = subheading + SecondCellLine();
                FillRow(row, 2, subheading);
                if (!sectionWithoutLessons_ && Chance(0.1)) row[kK] = Names("课文", "mp3", true);
                AddRow(row);
            }
        }
        // A text of single-byte and double-byte characters, so that neither
        // symbol stream is empty.
        Row last{};
        last[kF] = TitleWords() + Anchor();
        last[kL] = Words(2) + " " + (asciiOnly_ ? "apple" : "数轴") + " " + Expect(last[kF]);
        last[kO] = "VX";
        AddRow(last);
    }
    void AddRow(Row row) {
        row[kA] = std::to_string(rows_.size());
        rows_.push_back(std::move(row));
    }

    // A book of text pages alone whose double-byte stream is counted so
    // that its rarest byte gets a code of 26 bits: 27 byte values whose
    // counts grow like the Fibonacci numbers, each the sum of all smaller
    // ones plus one. Every character repeats its byte (B0 B0, B1 B1, ...),
    // and the 0x02 that ends each line's run is one of the 27: its count is
    // the number of lines, 68 = 2 * F(9).
    void LongCodeBook() {
        used_.set(static_cast<std::size_t>(BookFeature::kLongCode));
        constexpr int kSymbols = 27, kSwitchRank = 9, kLines = 68;
        std::string characters;
        std::uint64_t previous = 1, current = 1;
        unsigned char value = 0xB0;
        for (int rank = 1; rank <= kSymbols; ++rank) {
            if (rank != kSwitchRank) {
                for (std::uint64_t n = 0; n < previous; ++n) characters += std::string(2, static_cast<char>(value));
                ++value;
            }
            std::uint64_t next = previous + current;
            previous = current;
            current = next;
        }
        std::vector<std::string> pairs;
        for (std::size_t at = 0; at < characters.size(); at += 2) pairs.push_back(characters.substr(at, 2));
        std::ranges::shuffle(pairs, random_);
        std::string page = "$$Orvande$$" + TitleWords() + Anchor() + "$$" + std::string(kCrLf);
        std::size_t perLine = (pairs.size() + kLines - 1) / kLines;
        for (std::size_t line = 0; line < kLines; ++line) {
            page += "##" + Anchor() + "##" + std::string(kCrLf);
            for (std::size_t at = line * perLine; at < std::min(pairs.size(), (line + 1) * perLine); ++at) page += pairs[at];
            page += kCrLf;
        }
        std::string name = "long" + Number();
        files_[GbkToUtf8("Orvande文档/") + name + ".txt"] = page;
        Row version{};
        version[kB] = "人教版";
        version[kC] = "数学";
        version[kD] = "七年级";
        version[kE] = TitleWords() + Anchor();
        version[kO] = "VX";
        AddRow(version);
        Row row{};
        row[kF] = TitleWords() + Anchor();
        row[kH] = name;
        row[kO] = "混排";
        AddRow(row);
    }

    // --- files ---------------------------------------------------------------
    static std::string MagicOf(std::string_view extension) {
        if (extension == "gif") return "GIF89a";
        if (extension == "png") return "\x89PNG\r\n\x1A\n";
        if (extension == "mp3") return "ID3";
        if (extension == "swf") return "FWS";
        if (extension == "avi") return "RIFF";
        return std::string(extension);
    }
    void Media(const std::string& hostRelative, std::string_view magic) {
        std::string bytes(magic);
        for (int n = Between(8, 200); n > 0; --n) bytes += static_cast<char>(Between(0, 255));
        files_[hostRelative] = bytes;
    }

    void WriteBookFiles() {
        // A content is joined to its introduction with "~~~"; "第五课牡丹"
        // holds the bytes of "文档" across its characters.
        std::vector<std::array<std::string, 3>> descriptions{
            {"关键字", "内容", "简介"},
            {"视频ID", "课堂实录" + MarkerByteCharacter(), Words(1) + SecondCellLine()},
            {"Flash", "动画演示" + MarkerByteCharacter(), Words(1) + SecondCellLine()},
            {"文档", "名师点拨" + MarkerByteCharacter(), Words(1) + SecondCellLine()},
        };
        if (Use(BookFeature::kMarkerByteCharacters, 0.5)) {
            descriptions.insert(descriptions.begin() + 1, {"第五课牡丹", "课文", "牡丹"});
        }
        files_[GbkToUtf8("目录.xls")] = CatalogueWorkbook(rows_, descriptions);
        files_["flag.txt"] = "书号\t包名\t出版社\t年份\r\n" + std::to_string(Between(1, 60000)) + "\t书" + Number() +
                             "_" + TitleWords() + "\t出版社\t2026\r\n";
        for (const auto& [relative, bytes] : files_) {
            fs::path path = book_ / relative;
            fs::create_directories(path.parent_path());
            WriteFile(path, bytes);
        }
    }

    std::mt19937_64 random_;
    BookFeatures features_;
    int size_;
    fs::path book_;
    GeneratedBook result_;
    std::bitset<static_cast<std::size_t>(BookFeature::kCount)> used_;
    std::vector<Row> rows_;
    std::map<std::string, std::string> files_;  // host path below the book folder -> bytes
    int serial_ = 0;
    bool asciiOnly_ = false;
    bool labWritten_ = false;
    bool sectionWithoutLessons_ = false;  // the level-1 heading's line waits for its document
};

}  // namespace

bool MayBeRefused(BookFeature feature) { return feature <= BookFeature::kLongCode; }

std::string_view BookFeatureName(BookFeature feature) { return kFeatureNames[static_cast<std::size_t>(feature)]; }

std::optional<BookFeatures> ParseBookFeatures(std::string_view list, std::string& error) {
    BookFeatures features;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) continue;
        if (name == "all") {
            features.on.set();
            continue;
        }
        auto known = std::ranges::find(kFeatureNames, name);
        if (known == kFeatureNames.end()) {
            error = "unknown book feature \"" + std::string(name) + "\"; known:";
            for (std::string_view each : kFeatureNames) error += " " + std::string(each);
            return std::nullopt;
        }
        features.on.set(static_cast<std::size_t>(known - kFeatureNames.begin()));
    }
    return features;
}

GeneratedBook WriteGeneratedBook(std::uint64_t seed, const BookFeatures& features, int size,
                                 const fs::path& workingFolder, const fs::path& hfmBat) {
    fs::create_directories(workingFolder / "all");
    fs::copy_file(hfmBat, workingFolder / "hfm.bat");
    WriteFile(workingFolder / HostName("配置.txt"), "名称:显示名\r\n同步训练:课后练习\r\n动手做做看:动手做一做");
    return BookMaker(seed, features, size).Make(workingFolder / "book");
}

}  // namespace quendra::testing
