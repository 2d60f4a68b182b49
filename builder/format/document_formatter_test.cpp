#include "document_formatter.h"

#include "host_path.h"
#include "little_endian.h"
#include "media_store.h"
#include "menu_lines.h"
#include "numbering_rule.h"
#include "store_test_support.h"
#include "tarvix.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quendra {
namespace {

using testing::ExpectedRecord;
using testing::HostName;
using testing::NumberingRuleFaults;
using testing::ReadFile;
using testing::WorkingFolder;
using testing::WriteFile;

constexpr std::string_view kDocument = "课文一";

// The mark of a message that counts as a failure: something of the book was
// left out, or a file could not be read.
constexpr std::string_view kCounted = " (counted)";

std::string Counted(std::string_view message) { return std::string(message) + std::string(kCounted); }

// Records the messages, marking those that count.
class MarkingUserInterface final : public UserInterface {
public:
    void ShowMessage(std::string_view gbkText) override {
        std::string message(gbkText);
        if (Failures() > marked_) message += kCounted;
        marked_ = Failures();
        messages.push_back(std::move(message));
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    std::vector<std::string> messages;  // GBK, in order

private:
    int marked_ = 0;
};

std::string FigureRecord(std::string_view text) {
    return "\xFF" + LittleEndian32(static_cast<std::uint32_t>(text.size() + 1)) + std::string(text) + '\0';
}

// What the catalogue walk has written before it formats the document.
enum class Heading {
    kClosed,         // topic 混排: the heading is a branch, entries one level below
    kLeftOpen,       // topic 考题: the exam paper's keywords finish it
    kQuestionSet,    // topic 中高考: the heading is the leaf of the document's questions
};

struct MediaFile {
    std::string_view name;  // below the document folder
    std::string_view bytes;
};

struct Case {
    std::string name;
    Heading heading;
    std::string document;
    std::vector<MediaFile> media;
    std::string menu, library, questions, store;
    // Document messages begin at "第<n>行"; paths below the spreadsheet
    // folder read "<book>/…"; a message that counts ends in kCounted.
    std::vector<std::string> messages;
    std::size_t storeFiller = 0;  // bytes already in "other.dat"
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A spreadsheet folder with its document folder, the step's four files in
// "all", and the heading the walk writes before a document. After the document, the line it
// left open is completed as the walk's next writer would.
class Book {
public:
    explicit Book(Heading heading, std::size_t storeFiller = 0) : step(ui, folder.CorePath()) {
        std::filesystem::create_directories(Documents() / HostName("图形计算"));
        step.sheetDir = folder.CorePath() + "\\book";
        step.menuFile = CreateAllFile(ui, step.workDir, "Menu.txt");
        step.libraryFile = CreateAllFile(ui, step.workDir, "ZhuKu.txt");
        step.questionFile = CreateAllFile(ui, step.workDir, "Ti.txt");
        step.mediaStoreFile = CreateAllFile(ui, step.workDir, "other.dat");
        step.placeFile = CreateAllFile(ui, step.workDir, "TextPlaces.txt");
        step.mediaStoreFile->Write(std::string(storeFiller, '\0'));
        step.headingLevel = 1;
        step.entryLevel = 2;  // as the walk's writers leave it under a level-1 heading
        WriteHeading(heading);
    }

    void WriteHeading(Heading heading) {
        switch (heading) {
            case Heading::kClosed:
                WriteMenuLine(step, 1, "第一章", MenuEntryType::kHeading, std::nullopt);
                break;
            case Heading::kLeftOpen:
                OpenMenuLine(step, 1, "期中试卷");
                break;
            case Heading::kQuestionSet:
                OpenMenuLine(step, 1, "中考题");
                FinishMenuLine(step, MenuEntryType::kQuestionSet, TakeRecordNo(step));
                break;
        }
    }

    void AddDocument(std::string_view name, std::string_view text) {
        WriteFile(Documents() / HostName(std::string(name) + ".txt"), text);
    }
    void AddMedia(const MediaFile& file) { WriteFile(Documents() / HostName(file.name), file.bytes); }

    std::filesystem::path Documents() const { return folder.path() / "book" / HostName("Orvande文档"); }

    void Finish() {
        CloseMenuLine(step);
        EXPECT_TRUE(step.menuFile->Close());
        EXPECT_TRUE(step.libraryFile->Close());
        EXPECT_TRUE(step.questionFile->Close());
        EXPECT_TRUE(step.mediaStoreFile->Close());
        EXPECT_TRUE(step.placeFile->Close());
    }
    std::string All(std::string_view name) const { return ReadFile(folder.AllFile(name)); }

    // A document's path as messages name it.
    std::string DocumentPath(std::string_view name) const {
        return DisplayPath(step.sheetDir) + "/Orvande文档/" + std::string(name) + ".txt";
    }

    // Messages with the document's prefix and the book's folder shortened.
    std::vector<std::string> Messages() const {
        std::string book = DisplayPath(step.sheetDir);
        std::string prefix = "\"" + DocumentPath(kDocument) + "\" 文件中";
        std::vector<std::string> shown;
        for (std::string message : ui.messages) {
            if (message.starts_with(prefix)) message.erase(0, prefix.size());
            for (std::size_t at; (at = message.find(book)) != std::string::npos;) {
                message.replace(at, book.size(), "<book>");
            }
            shown.push_back(message);
        }
        return shown;
    }

    WorkingFolder folder;
    MarkingUserInterface ui;
    StepState step;
    FormatterState formatter;
};

// Headings each extended into a catalogue: each one's entries stand a level
// deeper, down to level 9.
Case CataloguesDownToLevelNine() {
    Case c{"CataloguesExtendingHeadingsGoNoDeeperThanLevelNine", Heading::kClosed, "", {}, "1\t第一章\t0\t\r\n",
           "", "", "", {}};
    for (int k = 0; k < 9; ++k) {
        std::string title = "第" + std::to_string(k + 1) + "部分";
        c.document += "##" + title + "##\r\n##题型说明##\r\n说明\r\n";
        c.menu += std::to_string(std::min(2 + k, 9)) + "\t" + title + "~~~说明\tc\t\r\n";
        c.messages.push_back("第" + std::to_string(3 * k + 2) + "行前没有试题目录 !");
    }
    return c;
}

std::vector<Case> Cases() {
    const std::string sound = "ID3 sound";
    return {
        {"TitlePageWithAHeadingAndItsText", Heading::kClosed,
         "$$Orvande$$勾股定理$$\r\n##定理内容##\r\n直角三角形两直角边的平方和\r\n等于斜边的平方。\r\n",
         {},
         "1\t第一章\t0\t\r\n4\t勾股定理\t0\t\r\n5\t定理内容\t@\t0\r\n",
         "1\t直角三角形两直角边的平方和\r等于斜边的平方。\r\n", "", "", {}},

        {"ThreeQuestionsAfterPracticeThenWorkedExamples", Heading::kClosed,
         "$$练习$$\r\n"
         "##题型##\r\n单选\r\n##题干##\r\n题一\r\n##答案##\r\nA\r\n"
         "##题型##\r\n判断\r\n##题干##\r\n题二\r\n"
         "##题型##\r\n填空\r\n##题干##\r\n题三\r\n##解析##\r\n略\r\n"
         "$$典型$$\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n2\t典例精析\tP\t\r\n",
         "3\t0\t1\t2\r\n",
         "6\t\t\t题一\tA\t\t\r\n36\t\t\t题二\t\t\t\r\n45\t\t\t题三\t\t略\t\r\n", "", {}},

        {"TypeParagraphWithTheQuestionsSound", Heading::kQuestionSet,
         "##题型##\r\n单选@@sound.mp3@@\r\n##题干##\r\n听音选词\r\n",
         {{"sound.mp3", "ID3 sound"}},
         "1\t中考题\tp\t0\r\n", "3\t0\r\n", "6\t1234\t\t听音选词\t\t\t\r\n",
         ExpectedRecord(14, 1234, "sound", sound, EncodeVoiceData), {},
         1234},

        {"UnknownTypeNamesTheLineCounterItself", Heading::kQuestionSet,
         "##题型##\r\n问答\r\n##题干##\r\n为什么?\r\n", {},
         "1\t中考题\tp\t0\r\n", "3\t0\r\n", "\t\t\t为什么?\t\t\t\r\n", "", {Counted("第2行题型不对!")}},

        {"QuestionWithoutStemKeepsItsFieldsUnderTheNext", Heading::kQuestionSet,
         "##题型##\r\n单选\r\n##答案##\r\nB\r\n##题型##\r\n多选\r\n##题干##\r\n第二题\r\n", {},
         "1\t中考题\tp\t0\r\n", "3\t0\r\n", "12\t\t\t第二题\tB\t\t\r\n", "", {Counted("第5行中的前一个题少了题干 !")}},

        {"QuestionWithoutStemBeforeANewSetIsLeftOut", Heading::kClosed,
         "$$练习$$\r\n##题型##\r\n单选\r\n$$练习$$\r\n##题型##\r\n判断\r\n##题干##\r\n二\r\n", {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n3\t精选同步训练\tp\t1\r\n",
         "3\r\n3\t0\r\n", "36\t\t\t二\t\t\t\r\n", "", {Counted("第4行中的前一个题少了题干 !")}},

        {"QuestionCatalogueRightAfterAQuestion", Heading::kQuestionSet,
         "##题型##\r\n单选\r\n##题干##\r\n题一\r\n"
         "##试题目录##\r\n第一部分\r\n##题型说明##\r\n选择题\r\n"
         "##题型##\r\n判断\r\n##题干##\r\n对吗\r\n",
         {},
         "1\t中考题\tp\t0\r\n2\t第一部分~~~选择题\tc\t\r\n3\t\tp\t1\r\n", "3\t0\r\n3\t1\r\n",
         "6\t\t\t题一\t\t\t\r\n36\t\t\t对吗\t\t\t\r\n", "", {}},

        {"ExamPaperScoreAndTimeFinishTheHeading", Heading::kLeftOpen,
         "&%试卷总分&%\r\n100分\r\n&%试卷时间&%\r\n90分钟\r\n"
         "##试题目录##\r\n一、选择题\r\n##题型说明##\r\n每题5分\r\n"
         "##题型##\r\n单选\r\n##题干##\r\n1+1=?\r\n##答案##\r\n2\r\n",
         {},
         "1\t期中试卷~~~100分~~~90分钟\t\x90\t\r\n2\t一、选择题~~~每题5分\tc\t\r\n3\t\tp\t0\r\n", "3\t0\r\n",
         "6\t\t\t1+1=?\t2\t\t\r\n", "", {}},

        {"CataloguesWithoutTheirTitleParagraphsStandBelowTheHeading", Heading::kLeftOpen,
         "&%试卷总分&%\r\n100\r\n&%试卷时间&%\r\n60\r\n"
         "##试题目录##\r\n##题型说明##\r\n选择题\r\n##题型##\r\n单选\r\n##题干##\r\n问一\r\n"
         "##试题目录##\r\n##题型说明##\r\n判断题\r\n##题型##\r\n判断\r\n##题干##\r\n问二\r\n",
         {},
         "1\t期中试卷~~~100~~~60\t\x90\t\r\n2\t~~~选择题\tc\t\r\n3\t\tp\t0\r\n2\t~~~判断题\tc\t\r\n3\t\tp\t1\r\n",
         "3\t0\r\n3\t1\r\n", "6\t\t\t问一\t\t\t\r\n36\t\t\t问二\t\t\t\r\n", "", {}},

        CataloguesDownToLevelNine(),

        {"SetWithListeningText", Heading::kClosed,
         "##试题目录##\r\n听力部分\r\n##题型说明##\r\n听录音\r\n"
         "##套题内容##\r\n第一节\r\n##听力原文##\r\nHello, Tom.\r\n"
         "##题型##\r\n单选\r\n##题干##\r\nWho?\r\n##套题结束##\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t听力部分~~~听录音\tc\t\r\n3\t第一节~~~Hello, Tom.\td\t0\r\n", "3\t0\r\n",
         "6\t\t\tWho?\t\t\t\r\n", "", {}},

        {"BoldWithBlackAcrossTwoParagraphs", Heading::kClosed,
         "##样式##\r\n前<font b=True c=#000000 i=False sub=False sup=False>粗</font>后\r\n"
         "##甲##\r\n<font b=true c=#000000 i= sub= sup=>一\r\n##乙##\r\n二</font>\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t样式\t@\t0\r\n2\t甲\t@\t1\r\n2\t乙\t@\t2\r\n",
         "1\t前<b>粗</b>后\r\n1\t<b>一</b>\r\n1\t<b>二</b>\r\n", "", "", {}},

        {"AllFlagsWithRedAndNoSuperscript", Heading::kClosed,
         "##红##\r\n<font b=TRUE c=#ff0000 i=true sub=True sup=tRUE>红</font>\r\n"
         "##空##\r\n</font>正文<font b=True c=#000000 i= sub= sup=></font>尾\r\n"
         "##错##\r\n<font b= c=#G0ff00 i= sub= sup=>绿</font>\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t红\t@\t0\r\n2\t空\t@\t1\r\n2\t错\t@\t2\r\n",
         "1\t<b><i><sub><font color=\"#ff0000\">红</b></i></sub></font>\r\n"
         "1\t正文</b>尾\r\n"
         "1\t<font color=\"#G0ff00\">绿</font>\r\n",
         "", "", {"第6行font标记不对 !"}},

        {"PairMarkersAndTheirLineEnds", Heading::kClosed,
         "##标记##\r\n¤¤下划线¤¤和◎◎着重◎◎x◥◥2◥◥y◢◢1◢◢\r\n◥◥上\r\n标◥◥\r\n¤¤不成对\r\n", {},
         "1\t第一章\t0\t\r\n2\t标记\t@\t0\r\n",
         "1\t<u>下划线</u>和<udot>着重</udot>x<sup>2</sup>y<sub>1</sub>\r<sup>上\r标</sup>\r<u>不成对\r\n", "", "",
         {"第5行¤¤没有成对出现 !"}},

        {"LineFeedsRightAfterACrGoWhenTheParagraphEnds", Heading::kClosed,
         "##行##\r\n甲\r\n乙◥◥\r\n上◥◥\r\n丙\r\n", {},
         "1\t第一章\t0\t\r\n2\t行\t@\t0\r\n", "1\t甲\r乙<sup>\r上</sup>\r丙\r\n", "", "", {}},

        // A line feed that follows no CR is the line end that it marks, in
        // text, pair runs, fields and keywords alike; the line ends of pair
        // runs count, so the messages name their lines.
        {"LoneLineFeedsEndLines", Heading::kClosed,
         "##行##\n甲\n乙◥◥\n上◥◥\n\n丙\r\n"
         "$$练习$$\r\n##题型##\n单选\n##题干##\n题\n干\r\n##答案##\r\nA\n##一\t二##\n##标\n题##\n尾\n",
         {},
         "1\t第一章\t0\t\r\n2\t行\t@\t0\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t1\r\n3\t一 二\t0\t\r\n"
         "3\t标\t@\t2\r\n",
         "1\t甲\r乙<sup>\r上</sup>\r\r丙\r\n3\t0\r\n1\t尾\r\n", "6\t\t\t题\r干\tA\t\t\r\n", "",
         {"第15行中的TAB已换成空格 !", Counted("第16行##号不对称 !")}},

        {"MediaNamesBrokenByALineEnd", Heading::kClosed,
         "##图##\r\n看@@pic.gif\r\n@@图@@丢\r\n",
         {{"pic.gif", "GIF89a"}},
         "1\t第一章\t0\t\r\n2\t图\t@\t0\r\n", "1\t看" + MediaReference(0) + "图丢\r\n", "",
         ExpectedRecord(1, 0, "pic", "GIF89a", EncodeVoiceData),
         {"第2行@@号不对称 !"}},

        // Only the line end before the closing "$$" is skipped: the title is
        // whole, so the message does not count.
        {"TitleWhoseClosingMarkerFollowsALineEnd", Heading::kClosed,
         "$$Orvande$$正数和负数\r\n$$\r\n##定义##\r\n正文\r\n##一\t二##\r\n", {},
         "1\t第一章\t0\t\r\n4\t正数和负数\t0\t\r\n5\t定义\t@\t0\r\n5\t一 二\t0\t\r\n", "1\t正文\r\n",
         "", "", {"第1行$$号不对称 !", "第5行中的TAB已换成空格 !"}},

        // 這 and 園 end in '@' (DF 40, 88 40): a marker right after them
        // works as it does after a blank.
        {"MediaReferenceRightAfterACharacterEndingInAt", Heading::kClosed,
         "##繁##\r\n園中看這@@a.dms@@\r\n",
         {{"a.dms", "dms"}},
         "1\t第一章\t0\t\r\n2\t繁\t@\t0\r\n", "1\t園中看這" + MediaReference(0) + "\r\n", "",
         ExpectedRecord(3, 0, "a", "dms"), {}},

        {"FigureBlockRightAfterCharactersEndingInAt", Heading::kClosed,
         "##圖##\r\n如圖這@%圖一@%\r\n見圖這@$三角@&a.phx@&這@#sub/b.phc@#@$之後\r\n",
         {{"图形计算/a.phx", "AX"}, {"图形计算/b.phc", "BC"}},
         "1\t第一章\t0\t\r\n2\t圖\t@\t0\r\n", "1\t如圖這" + MediaReference(18) + "之後\r\n", "",
         ExpectedRecord(22, 0, "a", "AX") + ExpectedRecord(23, 9, "b", "BC") +
             FigureRecord("\r見圖這@$三角" + MediaReference(0) + "這@#sub/b.phc" + MediaReference(9) + "@#@$"),
         {}},

        // Marker bytes inside a character or across two are text: 丂 (81 40)
        // before '%', "¤¤" (A1E8 A1E8) across 啊琛琚 (B0A1 E8A1 E8A2); a
        // "</font" whose '>' is missing takes the whole character after it.
        {"MarkerBytesInsideOrAcrossCharactersAreText", Heading::kClosed,
         "##文##\r\n整數和丂%分數\r\n第二行啊琛琚¤¤下¤¤\r\n這@丂@\r\n粗</font這%尾\r\n##下一##\r\n正文\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t文\t@\t0\r\n2\t下一\t@\t1\r\n",
         "1\t整數和丂%分數\r第二行啊琛琚<u>下</u>\r這@丂@\r粗%尾\r\n1\t正文\r\n", "", "", {}},

        {"FigureBlockWithTitleAndItems", Heading::kClosed,
         "##图形##\r\n见@%标题@%\r\n@$正文@&a.phx@&与@#sub/b.phc@#@$后\r\n",
         {{"图形计算/a.phx", "AX"}, {"图形计算/b.phc", "BC"}},
         "1\t第一章\t0\t\r\n2\t图形\t@\t0\r\n", "1\t见" + MediaReference(18) + "后\r\n", "",
         ExpectedRecord(22, 0, "a", "AX") + ExpectedRecord(23, 9, "b", "BC") +
             FigureRecord("\r@$正文" + MediaReference(0) + "与@#sub/b.phc" + MediaReference(9) + "@#@$"),
         {}},

        {"FigureBlockWithoutItsClosingMarks", Heading::kClosed,
         "##图形##\r\n见@%标题@%@$甲<b>乙@&x.phx\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t图形\t@\t0\r\n", "1\t见" + MediaReference(0) + "\r\n", "",
         FigureRecord("@$甲乙x.phx\r"),
         {Counted("第2行@&号不对称 !"), Counted("第2行的图形块没有第二个@$, 其后的文字都读进了图形块, 没有写入 !")}},

        // The block runs to the end of the document: the heading after it
        // and its text are not in the book.
        {"FigureBlockWithoutItsBodyTakesTheRestOfTheDocument", Heading::kClosed,
         "##图形##\r\n见@%标题@%正文\r\n##第二##\r\n第二段\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t图形\t@\t0\r\n", "1\t见" + MediaReference(0) + "\r\n", "",
         FigureRecord("正文\r##第二##\r第二段\r"),
         {Counted("第2行的图形块没有第二个@$, 其后的文字都读进了图形块, 没有写入 !")}},

        {"FigureBlockOfMoreThan9999BytesIsLeftOut", Heading::kClosed,
         "##图形##\r\n甲@%题@%@$" + std::string(9995, 'x') + "@$\r\n乙@%题@%@$" + std::string(9996, 'x') + "@$\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t图形\t@\t0\r\n", "1\t甲" + MediaReference(0) + "\r乙" + MediaReference(10005) + "\r\n",
         "", FigureRecord("@$" + std::string(9995, 'x') + "@$") + FigureRecord(""),
         {Counted("第3行的图形块超过9999字节, 已略去 !")}},

        {"TextWithNoLeafIsLeftOut", Heading::kClosed,
         "$$语法练习$$\r\n没有标题的文字\r\n$$典型$$\r\n也没有\r\n", {},
         "1\t第一章\t0\t\r\n2\t语法练习\tP\t\r\n2\t典例精析\tP\t\r\n", "", "", "",
         {Counted("第2行的文字没有目录项, 已略去 !"), Counted("第4行的文字没有目录项, 已略去 !")}},

        {"QuestionsWithNoLeafAreLeftOut", Heading::kClosed,
         "##课文##\r\n正文\r\n##题型##\r\n单选\r\n##题干##\r\n无主\r\n"
         "$$练习$$\r\n##题型##\r\n单选\r\n##题干##\r\n有主\r\n$$典型$$\r\n##题型##\r\n判断\r\n##题干##\r\n又无主\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t课文\t@\t0\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t1\r\n2\t典例精析\tP\t\r\n",
         "1\t正文\r\n3\t0\r\n", "6\t\t\t有主\t\t\t\r\n", "",
         {Counted("第7行中的前一个题没有目录项, 已略去 !"), Counted("第17行中的前一个题没有目录项, 已略去 !")}},

        {"KeywordsAfterAnEmptyPracticeSetEndIt", Heading::kClosed,
         "$$练习$$\r\n$$语法练习$$\r\n##题型##\r\n单选\r\n##题干##\r\n一\r\n"
         "$$练习$$\r\n$$Orvande$$标题$$\r\n##题型##\r\n单选\r\n##题干##\r\n二\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n2\t语法练习\tP\t\r\n"
         "3\t精选同步训练\tp\t1\r\n4\t标题\t0\t\r\n",
         "3\r\n3\r\n", "", "",
         {Counted("第7行中的前一个题没有目录项, 已略去 !"), Counted("第13行中的前一个题没有目录项, 已略去 !")}},

        // Any other "&%" keyword has nothing to do with questions: what
        // follows it belongs to the open question and its set, an empty
        // one too.
        {"OtherPaperKeywordsLeaveTheQuestionAndItsSetOpen", Heading::kClosed,
         "$$练习$$\r\n##题型##\r\n单选\r\n##题干##\r\n甲\r\n##答案##\r\nA\r\n&%其他&%\r\n"
         "##题型##\r\n判断\r\n##题干##\r\n乙\r\n&%其他&%\r\n丙\r\n##答案##\r\nB\r\n"
         "$$练习$$\r\n&%其它&%\r\n##题型##\r\n单选\r\n##题干##\r\n丁\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n3\t精选同步训练\tp\t1\r\n",
         "3\t0\t1\r\n3\t2\r\n", "6\t\t\t甲\tA\t\t\r\n36\t\t\t丙\tB\t\t\r\n6\t\t\t丁\t\t\t\r\n", "", {}},

        // As every open question at its document's end.
        {"AQuestionBeforeAnotherPaperKeywordAtTheEndIsWrittenIntoItsSet", Heading::kClosed,
         "$$练习$$\r\n##题型##\r\n单选\r\n##题干##\r\n一\r\n&%备注&%\r\n", {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n", "3\t0\r\n",
         "6\t\t\t一\t\t\t\r\n", "", {}},

        {"PaperKeywordsAfterAQuestionOfTheHeadingsSet", Heading::kQuestionSet,
         "##题型##\r\n单选\r\n##题干##\r\n一\r\n&%试卷总分&%\r\n100\r\n", {},
         "1\t中考题\tp\t0\r\n", "3\t0\r\n", "6\t\t\t一\t\t\t\r\n", "",
         {Counted("第6行的试卷总分和时间没有可写入的试卷标题 !")}},

        {"PracticeWithoutQuestionsGetsAnEmptyLine", Heading::kClosed,
         "$$练习$$\r\n##小结##\r\n文字\r\n$$更多练习$$\r\n", {},
         "1\t第一章\t0\t\r\n2\t同步训练\tP\t\r\n3\t精选同步训练\tp\t0\r\n3\t小结\t@\t1\r\n3\t更多训练\tp\t2\r\n",
         "3\r\n1\t文字\r\n3\r\n", "", "", {}},

        {"SetAndHeadingLeavesWithoutQuestionsGetEmptyLines", Heading::kQuestionSet,
         "##套题内容##\r\n第一节\r\n##听力原文##\r\n原文\r\n##说明##\r\n说明文字\r\n", {},
         "1\t中考题\tp\t0\r\n2\t第一节~~~原文\td\t1\r\n2\t说明\t@\t2\r\n", "3\r\n3\r\n1\t说明文字\r\n", "", "", {}},

        {"ExamHeadingFinishedAsItStands", Heading::kLeftOpen,
         "##试题目录##\r\n目录\r\n&%试卷总分&%\r\n100\r\n&%试卷时间&%\r\n60\r\n", {},
         "1\t期中试卷\t\x90\t\r\n2\t目录\t0\t\r\n", "", "", "",
         {"第3行前的试卷标题没有试卷总分和试卷时间 !", Counted("第4行的试卷总分和时间没有可写入的试卷标题 !"),
          Counted("第6行的试卷总分和时间没有可写入的试卷标题 !")}},

        {"ExamHeadingWithoutScoreAtTheDocumentsEnd", Heading::kLeftOpen,
         "&%其它&%\r\n", {},
         "1\t期中试卷\t\x90\t\r\n", "", "", "", {"第2行前的试卷标题没有试卷总分和试卷时间 !"}},

        {"TabsInTitlesAndFieldsBecomeBlanks", Heading::kQuestionSet,
         "##题型##\r\n单选\r\n##题干##\r\n甲\t乙\r\n##一\t二##\r\n正文\t有TAB\r\n", {},
         "1\t中考题\tp\t0\r\n2\t一 二\t@\t1\r\n", "3\t0\r\n1\t正文\t有TAB\r\n", "6\t\t\t甲 乙\t\t\t\r\n", "",
         {"第4行中的TAB已换成空格 !", "第5行中的TAB已换成空格 !"}},

        {"TagsThatBreakTheirForms", Heading::kClosed,
         "##坏##\r\n<font b=True>x\r\n<src>no.gif\r\n<u>\r\n<font b=False>斜 i=True<font b=True", {},
         "1\t第一章\t0\t\r\n2\t坏\t@\t0\r\n",
         "1\t<b>x\r<src>no.gif\r<u>\r<b>斜 i=True<font b=True</b>\r\n", "", "", {}},

        {"KeywordsThatBreakTheirForms", Heading::kClosed,
         "##标\r\n题##\r\n正文##没有\r\n&%总分", {},
         "1\t第一章\t0\t\r\n2\t标\t@\t0\r\n", "1\t正文\r\n", "", "",
         {Counted("第1行##号不对称 !"), "\"课文一.doc\"文件中##号不匹配 !", Counted("第3行的文字没有目录项, 已略去 !"),
          "\"课文一.doc\"文件中&%号不匹配 !", Counted("第4行的文字没有目录项, 已略去 !")}},

        {"KeywordOrdersTheDocumentsDoNotFollow", Heading::kClosed,
         "\r\n  \r\n##题型说明##\r\n说明\r\n##听力原文##\r\n原文\r\n&%试卷时间&%\r\n60\r\n", {},
         "1\t第一章\t0\t\r\n2\t~~~说明\tc\t\r\n3\t~~~原文\td\t0\r\n", "3\r\n", "", "",
         {"第3行前没有试题目录 !", "第5行前没有套题内容说明 !", "第7行前没有试题总分 !",
          Counted("第8行的试卷总分和时间没有可写入的试卷标题 !")}},

        {"TypeDescriptionsWithoutCatalogueTitlesStandBelowTheHeading", Heading::kClosed,
         "##题型说明##\r\n一\r\n##题型说明##\r\n二\r\n##题型说明##\r\n三\r\n##题型说明##\r\n四\r\n"
         "##题型说明##\r\n五\r\n##题型说明##\r\n六\r\n##题型说明##\r\n七\r\n##题型说明##\r\n八\r\n"
         "##题型说明##\r\n九\r\n",
         {},
         "1\t第一章\t0\t\r\n2\t~~~一\tc\t\r\n2\t~~~二\tc\t\r\n2\t~~~三\tc\t\r\n2\t~~~四\tc\t\r\n"
         "2\t~~~五\tc\t\r\n2\t~~~六\tc\t\r\n2\t~~~七\tc\t\r\n2\t~~~八\tc\t\r\n2\t~~~九\tc\t\r\n",
         "", "", "",
         {"第1行前没有试题目录 !", "第3行前没有试题目录 !", "第5行前没有试题目录 !", "第7行前没有试题目录 !",
          "第9行前没有试题目录 !", "第11行前没有试题目录 !", "第13行前没有试题目录 !", "第15行前没有试题目录 !",
          "第17行前没有试题目录 !"}},

        {"SourceTagAndTagsNotRecognised", Heading::kClosed,
         "##标签##\r\n<FONT b=True>大<br/>a</src>b<font b=True c=#000000 i= sub= sup=><src>pic.gif</src>y</font>\r\n",
         {{"pic.gif", "GIF"}},
         "1\t第一章\t0\t\r\n2\t标签\t@\t0\r\n", "1\t<FONT b=True>大<br/>a>b" + MediaReference(0) + "<b>y</b>\r\n", "",
         ExpectedRecord(1, 0, "pic", "GIF", EncodeVoiceData), {}},

        {"TextEndsAtItsFirstNul", Heading::kClosed,
         std::string("##页##\r\n前\0后\r\n", 14), {},
         "1\t第一章\t0\t\r\n2\t页\t@\t0\r\n", "1\t前\r\n", "", "", {}},
    };
}

class DocumentFormatterCases : public ::testing::TestWithParam<Case> {};

TEST_P(DocumentFormatterCases, WritesTheExpectedFilesAndKeepsTheNumberingRule) {
    const Case& c = GetParam();
    Book book(c.heading, c.storeFiller);
    for (const MediaFile& file : c.media) book.AddMedia(file);
    book.AddDocument(kDocument, c.document);
    FormatDocument(book.step, book.formatter, kDocument);
    book.Finish();

    EXPECT_EQ(book.All("Menu.txt"), c.menu);
    EXPECT_EQ(book.All("ZhuKu.txt"), c.library);
    EXPECT_EQ(book.All("Ti.txt"), c.questions);
    EXPECT_EQ(book.All("other.dat"), std::string(c.storeFiller, '\0') + c.store);
    EXPECT_EQ(book.Messages(), c.messages);
    EXPECT_EQ(NumberingRuleFaults(book.All("Menu.txt"), book.All("ZhuKu.txt"), book.All("Ti.txt")),
              std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentFormatterCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& test) { return test.param.name; });

// The question being collected goes on into the next document; styles, the
// exam heading and the structure states start anew. Its stem may still come
// there, so the message at the first document's end does not count. A
// document that cannot be read still leaves the heading's leaf its (empty)
// question line.
TEST(DocumentSequence, QuestionCarriesOverAndStylesStartAnew) {
    Book book(Heading::kQuestionSet);
    book.AddDocument(kDocument, "##题型##\r\n单选\r\n##答案##\r\nA<font b=True c=#000000 i= sub= sup=>\r\n");
    book.AddDocument("课文二", "##题干##\r\n后来的题干\r\n");
    FormatDocument(book.step, book.formatter, kDocument);
    book.WriteHeading(Heading::kQuestionSet);
    FormatDocument(book.step, book.formatter, "课文二.DOC");
    book.WriteHeading(Heading::kQuestionSet);
    FormatDocument(book.step, book.formatter, "没有这个.docx");
    book.Finish();

    EXPECT_EQ(book.All("Menu.txt"), "1\t中考题\tp\t0\r\n1\t中考题\tp\t1\r\n1\t中考题\tp\t2\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"), "3\r\n3\t0\r\n3\r\n");
    EXPECT_EQ(book.All("Ti.txt"), "6\t\t\t后来的题干\tA\t\t\r\n");
    EXPECT_EQ(book.All("TextPlaces.txt"), "Ti.txt\t0\t\"" + book.DocumentPath(kDocument) + "\" 文件中第1行的题\r\n")
        << "where its type stands";
    std::vector<std::string> messages = book.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "第5行中的前一个题少了题干 !");
    EXPECT_EQ(messages[1], Counted("目录H列: not open <book>/Orvande文档/没有这个.docx.txt"));
    EXPECT_EQ(messages[2], "打开文件失败!");
}

// The exam paper's keywords leave a question without its stem waiting for
// it, as any keyword that does not end its group: no word at each of them,
// only at the document's end.
TEST(DocumentSequence, AStemlessQuestionCarriedIntoAnExamPaperWaitsWithoutAWord) {
    Book book(Heading::kQuestionSet);
    book.AddDocument(kDocument, "##题型##\r\n单选\r\n");
    book.AddDocument("试卷", "&%试卷总分&%\r\n100\r\n&%试卷时间&%\r\n90\r\n&%其他&%\r\n");
    FormatDocument(book.step, book.formatter, kDocument);
    book.WriteHeading(Heading::kLeftOpen);
    FormatDocument(book.step, book.formatter, "试卷");
    book.Finish();

    EXPECT_EQ(book.All("Menu.txt"), "1\t中考题\tp\t0\r\n1\t期中试卷~~~100~~~90\t\x90\t\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"), "3\r\n");
    EXPECT_EQ(book.All("Ti.txt"), "");
    EXPECT_EQ(book.Messages(),
              (std::vector<std::string>{"第3行中的前一个题少了题干 !",
                                        "\"<book>/Orvande文档/试卷.txt\" 文件中第6行中的前一个题少了题干 !"}));
}

// The compress steps name the book's place of a text or question they
// cannot take: the document's line and heading of each text page, the line
// of each question's type.
TEST(DocumentPlaces, EachTextAndQuestionLineHasItsPlace) {
    Book book(Heading::kClosed);
    book.AddDocument(kDocument,
                     "$$Orvande$$标题$$\r\n##阅读##\r\n正文\r\n$$练习$$\r\n"
                     "##题型##\r\n单选\r\n##题干##\r\n题一\r\n##题型##\r\n判断\r\n##题干##\r\n题二\r\n");
    FormatDocument(book.step, book.formatter, kDocument);
    book.Finish();

    ASSERT_EQ(book.All("ZhuKu.txt"), "1\t正文\r\n3\t0\t1\r\n");
    const std::string document = "\"" + book.DocumentPath(kDocument) + "\" 文件中";
    EXPECT_EQ(book.All("TextPlaces.txt"), "ZhuKu.txt\t0\t" + document + "第3行\"阅读\"下的文字\r\n"
                                          "Ti.txt\t0\t" + document + "第5行的题\r\n"
                                          "Ti.txt\t1\t" + document + "第9行的题\r\n");
}

// The source files are converted to GBK for the fuzz build; the markers must
// be these bytes in both builds.
TEST(PairMarkerTable, MarkersAreTwoEqualGbkCharacters) {
    EXPECT_EQ(kPairMarkerTable[0].marker, "\xA1\xE8\xA1\xE8");
    EXPECT_EQ(kPairMarkerTable[1].marker, "\xA1\xF2\xA1\xF2");
    EXPECT_EQ(kPairMarkerTable[2].marker, "\xA8\x90\xA8\x90");
    EXPECT_EQ(kPairMarkerTable[3].marker, "\xA8\x8D\xA8\x8D");
    for (const PairMarker& pair : kPairMarkerTable) EXPECT_TRUE(pair.unpairedTail.starts_with(pair.marker));
}

}  // namespace
}  // namespace quendra
