#include "format_text_step.h"

#include "book_test_support.h"
#include "catalogue_row.h"
#include "catalogue_walk.h"
#include "host_path.h"
#include "text_encoding.h"
#include "unprivileged_run.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace quendra {
namespace {

using enum CatalogueColumn;
using testing::ExpectedStore;
using testing::HostName;
using testing::ReadFile;
using testing::Ref;
using testing::WriteFile;

using Messages = std::vector<std::string>;
using Cells = std::initializer_list<std::pair<CatalogueColumn, std::string_view>>;

// A line of the catalogue text: the sixteen columns A to P, TAB between.
std::string Row(Cells cells) {
    std::array<std::string_view, 16> fields{};
    for (const auto& [column, text] : cells) fields[static_cast<std::size_t>(column)] = text;
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) line += (k == 0 ? "" : "\t") + std::string(fields[k]);
    return line + "\r\n";
}

constexpr std::string_view kDescriptions =
    "关键字\t内容\t简介\r\n"
    "视频ID\t视频内容\t视频简介\r\n"
    "Flash\tFlash内容\tFlash简介\r\n"
    "文档\t文档内容\t文档简介\r\n";

constexpr std::string_view kVideo = "视频内容~~~视频简介\t`\t";
constexpr std::string_view kFlash = "Flash内容~~~Flash简介\ta\t";

enum class HostNames { kUtf8, kGbk };

// A working folder with "all", "配置.txt" (which renames "实践探究") and the
// descriptions, and the spreadsheet folder "book" below it for the media.
class Book {
public:
    Book() : app(ui, folder.CorePath()) {
        setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        std::filesystem::create_directories(folder.path() / "book");
        app.sheetPath = folder.CorePath() + "\\book\\目录.xls";
        WriteFile(folder.path() / HostName("配置.txt"), "显示名称\r\n实践探究:动手实践");
        WriteFile(folder.AllFile("目录内容.txt"), kDescriptions);
    }
    ~Book() { unsetenv("SOURCE_DATE_EPOCH"); }

    // The header line, then the rows.
    void Catalogue(std::initializer_list<std::string> rows) {
        std::string text = Row({{kA, "序号"}, {kE, "章"}, {kO, "专题"}});
        for (const std::string& row : rows) text += row;
        WriteFile(folder.AllFile("Tovin目录.txt"), text);
    }
    // A file below the spreadsheet folder; the path is GBK with '/'. The
    // host holds its names in UTF-8, or in the GBK bytes of a book unzipped
    // without converting them.
    void Add(std::string_view path, std::string_view bytes, HostNames names = HostNames::kUtf8) {
        std::filesystem::path file =
            folder.path() / "book" / (names == HostNames::kUtf8 ? HostName(path) : std::filesystem::path(path));
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, bytes);
    }
    void Cover(std::string_view name) { app.coverPath = folder.CorePath() + "\\book\\" + std::string(name); }

    StepOutcome Run() { return OnFormatText(app); }

    std::string All(std::string_view name) const { return ReadFile(folder.AllFile(name)); }
    bool Has(std::string_view name) const { return std::filesystem::exists(folder.AllFile(name)); }

    Messages Shown() const { return testing::MessagesShown(ui, folder); }

    testing::WorkingFolder folder;
    testing::RecordingUserInterface ui;
    AppState app;
};

// The seven files as they must be.
struct Outputs {
    std::string version = "";
    std::string menu = "";
    std::string library = "";
    std::string questions = "";
    std::string lab = "";
    std::string cover = "";
    std::string store = "";
};

void ExpectOutputs(const Book& book, const Outputs& expected) {
    EXPECT_EQ(book.All("Version.txt"), expected.version);
    EXPECT_EQ(book.All("Menu.txt"), expected.menu);
    EXPECT_EQ(book.All("ZhuKu.txt"), expected.library);
    EXPECT_EQ(book.All("Ti.txt"), expected.questions);
    EXPECT_EQ(book.All("ShiYan.dat"), expected.lab);
    EXPECT_EQ(book.All("Fenmian.txt"), expected.cover);
    EXPECT_EQ(book.All("other.dat"), expected.store);
    testing::ExpectWholeBook(book.folder.path() / "all");
}

std::string Offsets(std::initializer_list<std::uint32_t> offsets) {
    std::string text;
    for (std::uint32_t offset : offsets) text += "\t" + std::to_string(offset);
    return text;
}

TEST(FormatText, CatalogueWithOnlyItsHeaderGivesSevenFilesAndTheCover) {
    Book book;
    book.Catalogue({});
    book.Add("封面.PNG", "PNG!");
    book.Cover("封面.PNG");
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectedStore store;
    store.Voice(17, "封面", "PNG!");
    ExpectOutputs(book, {.cover = "0", .store = store.bytes});
    EXPECT_EQ(book.Shown(), Messages{"OK"});
    EXPECT_EQ(book.ui.waitCursorsBegun, 1);
    EXPECT_EQ(book.ui.waitDepth, 0);
}

TEST(FormatText, CoverThatIsNotPngIsLeftOut) {
    for (std::string_view cover : {"封面.jpg", "封面"}) {
        SCOPED_TRACE(cover);
        Book book;
        book.Catalogue({});
        book.Add(cover, "JPG");
        book.Cover(cover);
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        ExpectOutputs(book, {});
        EXPECT_EQ(book.Shown(), (Messages{"封面图片不为png图片, 封面将不进行处理!", "OK"}));
        EXPECT_EQ(book.ui.Failures(), 1) << "the book's cover is not in the package";
    }
}

// No record and no offset for a cover that cannot be opened.
TEST(FormatText, CoverThatCannotBeOpenedLeavesNoRecord) {
    Book book;
    book.Catalogue({});
    book.Cover("封面.png");
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectOutputs(book, {});
    EXPECT_EQ(book.ui.Failures(), 1);
}

// Once a media record would take "other.dat" to 4 GiB, the rows end with
// the row that named it. The store is sparse up to its position.
TEST(FormatText, AFullMediaStoreEndsTheStepWithItsRow) {
    Book book;
    book.Add("Flash/动画.swf", "SWF");
    StepState step(book.ui, book.folder.CorePath());
    step.sheetDir = book.folder.CorePath() + "\\book";
    for (auto [name, file] : {std::pair{"Menu.txt", &step.menuFile}, {"ZhuKu.txt", &step.libraryFile},
                              {"Ti.txt", &step.questionFile}, {"other.dat", &step.mediaStoreFile},
                              {"ShiYan.dat", &step.labOffsetFile}, {"TextPlaces.txt", &step.placeFile}}) {
        *file = CreateAllFile(book.ui, step.workDir, name);
    }
    step.mediaStoreFile->Seek((std::uint64_t{1} << 32) - 100);
    std::optional<OutputFile> version = CreateAllFile(book.ui, step.workDir, "Version.txt");
    FormatterState formatter;
    CatalogueWalk walk{step, formatter, *version, book.app.sheetPath};
    std::string text = Row({{kA, "序号"}}) + Row({{kE, "第一章"}, {kI, "动画"}}) + Row({{kE, "第二章"}});

    EXPECT_EQ(WalkCatalogueRows(walk, text), WalkEnd::kStepEnds);

    EXPECT_TRUE(step.mediaStoreFull);
    EXPECT_EQ(book.ui.Failures(), 1);
    ASSERT_TRUE(step.menuFile->Close());
    std::string menu = book.All("Menu.txt");
    EXPECT_NE(menu.find("第一章"), std::string::npos);
    EXPECT_EQ(menu.find("第二章"), std::string::npos) << "no row after the full store";
    EXPECT_TRUE(step.mediaStoreFile->Close());
}

// The cover is the editor's choice, but the README's road takes it from the
// book: there it is one of the book's files; anywhere it is a regular file.
TEST(FormatText, CoverIsARegularFileAndInTheBookOneOfTheBooks) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<fs::path(Book&)> prepare;  // the cover's host path
        std::string refusal;                      // "" when it is packed
        const char* title = "封面";               // the record's, when it is packed
    };
    auto inBook = [](Book& book) { return book.folder.path() / "book" / HostName("封面.png"); };
    const Case cases[] = {
        {"a link out of the book",
         [&](Book& book) {
             fs::create_symlink(book.folder.path() / "secret.png", inBook(book));
             return inBook(book);
         },
         "\"<wd>/book/封面.png\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
        {"a link to a device",
         [&](Book& book) {
             fs::create_symlink("/dev/urandom", inBook(book));
             return inBook(book);
         },
         "\"<wd>/book/封面.png\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
        {"a FIFO in the book",
         [&](Book& book) {
             mkfifo(inBook(book).c_str(), 0600);
             return inBook(book);
         },
         "\"<wd>/book/封面.png\" 不是普通文件, 没有读取 !"},
        {"a FIFO elsewhere",
         [](Book& book) {
             mkfifo((book.folder.path() / "cover.png").c_str(), 0600);
             return book.folder.path() / "cover.png";
         },
         "\"<wd>/cover.png\" 不是普通文件, 没有读取 !", "cover"},
        {"a regular file elsewhere, through a link",
         [](Book& book) {
             fs::create_symlink(book.folder.path() / "secret.png", book.folder.path() / "cover.png");
             return book.folder.path() / "cover.png";
         },
         "", "cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        book.Catalogue({});
        WriteFile(book.folder.path() / "secret.png", "SECRET");
        book.app.coverPath = CorePath(c.prepare(book).string());
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        ExpectedStore store;
        if (c.refusal.empty()) store.Voice(17, c.title, "SECRET");
        EXPECT_EQ(book.All("other.dat"), store.bytes) << "a refused cover gets no record";
        Messages shown = book.Shown();
        if (c.refusal.empty()) {
            EXPECT_EQ(shown, Messages{"OK"});
        } else {
            EXPECT_NE(std::ranges::find(shown, c.refusal), shown.end()) << ::testing::PrintToString(shown);
            EXPECT_GE(book.ui.Failures(), 1);
        }
    }
}

TEST(FormatText, HeadingsStayOpenForWhatFollowsAndEndAsBranches) {
    struct Case {
        const char* name;
        std::initializer_list<std::string> rows;
        std::string version, menu;
    };
    const Case cases[] = {
        {"version row with E and F",
         {Row({{kB, "人教版"}, {kC, "数学"}, {kD, "七年级"}, {kE, "第一章"}, {kF, "第一节"}})},
         "人教版\t数学\t七年级\r\n",
         "1\t第一章\t0\t\r\n2\t第一节\t0\t\r\n"},
        {"E while an F heading is open", {Row({{kF, "前言"}}), Row({{kE, "第一章"}})}, "",
         "2\t前言\t0\t\r\n1\t第一章\t0\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        book.Catalogue(c.rows);
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        ExpectOutputs(book, {.version = c.version, .menu = c.menu});
        EXPECT_EQ(book.Shown(), Messages{"OK"});
    }
}

TEST(FormatText, LessonAudioOfASectionFollowsItsHeadingAndVocabularyInOneLeaf) {
    Book book;
    WriteFile(book.folder.AllFile("A.txt"), "第一章\t1\t3\r\n第三章\t4\t2\r\n");
    for (std::string_view lesson : {"一", "二", "三"}) {
        book.Add("课文/" + std::string(lesson) + ".mp3", "M" + std::string(lesson));
        book.Add("课文/" + std::string(lesson) + ".lrc", "L" + std::string(lesson));
    }
    book.Catalogue({Row({{kE, "第一章"}, {kJ, "词汇.xls"}}), Row({{kG, "V001"}}), Row({{kK, "一；二"}}),
                    Row({{kE, "第二章"}, {kK, " 三 "}}), Row({{kE, "第三章"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectedStore store;
    std::uint32_t one = store.Voice(14, "一", "M一");
    std::uint32_t oneLyrics = store.Lyrics("一", "L一");
    std::uint32_t two = store.Voice(14, "二", "M二");
    std::uint32_t twoLyrics = store.Lyrics("二", "L二");
    std::uint32_t three = store.Voice(14, "三", "M三");
    std::uint32_t threeLyrics = store.Lyrics("三", "L三");
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n"
                                 "2\t词汇\tD\t0\r\n"
                                 "2\t课文\tE\t1\r\n"
                                 "2\t名师点拨\tP\t\r\n"
                                 "3\t" + std::string(kVideo) + "2\r\n"
                                 "1\t第二章\t0\t\r\n"
                                 "2\t课文\tE\t3\r\n"
                                 "1\t第三章\t0\t\r\n"
                                 "2\t词汇\tD\t4\r\n",
                         .library = "5\t1\t3\r\n"
                                    "4" + Offsets({one, oneLyrics, two, twoLyrics}) + "\r\n"
                                    "1\tV001\r\n"
                                    "4" + Offsets({three, threeLyrics}) + "\r\n"
                                    "5\t4\t2\r\n",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), Messages{"OK"});
}

// A unit whose title differs from every heading (a blank at its end, a
// second unit of one title, a unit of another volume) is named in one
// message after the rows; it is not a failure. Rows that a message stopped
// are not taken to lack their units.
TEST(FormatText, UnitsThatNoHeadingTakesAreNamedInOneMessage) {
    Book book;
    WriteFile(book.folder.AllFile("A.txt"), "第一章\t1\t2\r\nUnit 1 Hello \t3\t1\r\n第一章\t4\t1\r\nUnit 9\t5\t0\r\n");
    book.Catalogue({Row({{kE, "第一章"}, {kJ, "词汇"}}), Row({{kE, "Unit 1 Hello"}}), Row({{kE, "第二章"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n2\t词汇\tD\t0\r\n1\tUnit 1 Hello\t0\t\r\n1\t第二章\t0\t\r\n",
                         .library = "5\t1\t2\r\n"});
    EXPECT_EQ(book.Shown(), (Messages{"词汇表中有3个单元没有同名的一级标题, 它们的词汇不在目录中: \"Unit 1 Hello \", "
                                      "\"第一章\", \"Unit 9\" (单元名要与目录E列的一级标题完全相同, 空格也算; "
                                      "别册的单元不必理会) !",
                                      "OK"}));
    EXPECT_EQ(book.ui.Failures(), 0);

    Book stopped;
    WriteFile(stopped.folder.AllFile("A.txt"), "第一章\t1\t2\r\n第二章\t3\t1\r\n");
    stopped.Catalogue({Row({{kB, "人教版"}, {kC, "数学"}, {kD, "七年级"}, {kE, "第一章"}, {kJ, "词汇"}}),
                       Row({{kB, "人教版"}, {kE, "第二章"}})});
    static_cast<void>(stopped.Run());
    for (const std::string& message : stopped.Shown()) EXPECT_FALSE(message.starts_with("词汇表中")) << message;
}

TEST(FormatText, VideoAndFlashOfAHeadingStandUnderOneGroupLine) {
    Book book;
    book.Add("Flash/动画.swf", "SWF1");
    book.Add("Flash/片段.swf", "SWF2");
    book.Catalogue({Row({{kE, "第一章"}, {kG, "V1"}, {kI, "动画"}}), Row({{kG, "V2"}}),
                    Row({{kF, "第一节"}, {kI, "动画；片段"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectedStore store;
    std::uint32_t first = store.Entry(4, "动画", "动画", "SWF1");
    std::uint32_t again = store.Entry(4, "动画", "动画", "SWF1");
    std::uint32_t second = store.Entry(4, "片段", "片段", "SWF2");
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n"
                                 "2\t名师点拨\tP\t\r\n"
                                 "3\t" + std::string(kVideo) + "0\r\n"
                                 "3\t" + std::string(kFlash) + "1\r\n"
                                 "2\t名师点拨\tP\t\r\n"  // each video has its own group line
                                 "3\t" + std::string(kVideo) + "2\r\n"
                                 "2\t第一节\t0\t\r\n"
                                 "3\t名师点拨\tP\t\r\n"
                                 "4\t" + std::string(kFlash) + "3\r\n",
                         .library = "1\tV1\r\n2" + Offsets({first}) + "\r\n1\tV2\r\n2" + Offsets({again, second}) + "\r\n",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), Messages{"OK"});
}

constexpr std::string_view kExamPaper =
    "&%试卷总分&%100分\r\n&%试卷时间&%90分钟\r\n##试题目录##选择题\r\n##题型说明##每题5分\r\n"
    "##题型##单选\r\n##题干##1+1=?\r\n##答案##2\r\n";

// 考题 keeps an open heading for the paper's score and time, 中高考 makes it
// the leaf of the document's questions; a video on the row closes it first.
TEST(FormatText, ExamTopicsCompleteTheOpenHeadingFromTheDocument) {
    Book book;
    book.Add("Orvande文档/试卷.txt", kExamPaper);
    book.Add("Orvande文档/真题.txt", "##题型##判断\r\n##题干##地球是圆的\r\n##答案##对\r\n");
    book.Catalogue({Row({{kE, "期中试卷"}, {kH, "试卷"}, {kO, "考题"}}),
                    Row({{kF, "中考真题"}, {kH, " 真题 "}, {kO, " 中高考 "}}),
                    Row({{kF, "期末试卷"}, {kG, "V9"}, {kH, "试卷.doc"}, {kO, "考题"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectOutputs(book, {.menu = "1\t期中试卷~~~100分~~~90分钟\t\x90\t\r\n"
                                 "2\t选择题~~~每题5分\tc\t\r\n"
                                 "3\t\tp\t0\r\n"
                                 "2\t中考真题\tp\t1\r\n"
                                 "2\t期末试卷\t0\t\r\n"
                                 "3\t名师点拨\tP\t\r\n"
                                 "4\t" + std::string(kVideo) + "2\r\n"
                                 "3\t选择题~~~每题5分\tc\t\r\n"
                                 "4\t\tp\t3\r\n",
                         .library = "3\t0\r\n3\t1\r\n1\tV9\r\n3\t2\r\n",
                         .questions = "6\t\t\t1+1=?\t2\t\t\r\n36\t\t\t地球是圆的\t对\t\t\r\n6\t\t\t1+1=?\t2\t\t\r\n"});
    const std::string paper = "\"<wd>/book/Orvande文档/试卷.txt\" 文件中第";
    EXPECT_EQ(book.Shown(), (Messages{paper + "1行的试卷总分和时间没有可写入的试卷标题 !",
                                      paper + "2行的试卷总分和时间没有可写入的试卷标题 !", "OK"}));
}

// A question waits for its stem into the next documents; when the rows end
// without one, it is left out, and the build says so.
TEST(FormatText, QuestionStillWithoutItsStemWhenTheRowsEndIsReportedAsLeftOut) {
    Book book;
    book.Add("Orvande文档/真题.txt", "##题型##\r\n单选\r\n##答案##\r\nA\r\n");
    book.Catalogue({Row({{kE, "中考真题"}, {kH, "真题"}, {kO, "中高考"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectOutputs(book, {.menu = "1\t中考真题\tp\t0\r\n", .library = "3\r\n"});
    const std::string document = "\"<wd>/book/Orvande文档/真题.txt\" 文件中第5行中的前一个题少了题干 !";
    EXPECT_EQ(book.Shown(), (Messages{document, document, "OK"}));
    EXPECT_EQ(book.ui.Failures(), 1);
}

// Before the first heading nothing has set the level of the next line: the
// menu's top level, as the device reads one digit from 1.
TEST(FormatText, DocumentsBeforeTheFirstHeadingStandAtTheTopLevel) {
    Book book;
    book.Add("Orvande文档/试卷.txt", "##前言##\r\n文字\r\n");
    book.Add("Orvande文档/混排文.txt", "##附录##\r\n字\r\n");
    book.Catalogue({Row({{kH, "试卷"}, {kO, "考题"}}), Row({{kH, "混排文"}, {kO, "混排"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectOutputs(book, {.menu = "1\t前言\t@\t0\r\n1\t附录\t@\t1\r\n", .library = "1\t文字\r\n1\t字\r\n"});
}

TEST(FormatText, OtherTopicsPlaceTheDocumentOrRefuseIt) {
    Book book;
    book.Add("Orvande文档/名师文.txt", "$$Orvande$$名师标题$$\r\n##要点##名师内容\r\n");
    book.Add("Orvande文档/语法文.txt", "##要点##语法内容\r\n");
    book.Add("Orvande文档/混排文.txt", "##要点##混排内容\r\n");
    for (std::string_view name : {"其它文", "课件文", "无题文"}) {
        book.Add("Orvande文档/" + std::string(name) + ".txt", "##要点##不读\r\n");
    }
    book.Catalogue({Row({{kE, "第三章"}, {kH, " 名师文 "}, {kO, "名师"}}), Row({{kF, "语法节"}, {kH, "语法文"}, {kO, "语法"}}),
                    Row({{kF, "混排节"}, {kH, "混排文"}, {kO, "混排"}}), Row({{kH, "其它文"}, {kO, "其它"}}),
                    Row({{kH, "课件文"}, {kO, "VX"}}), Row({{kH, "无题文"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectOutputs(book, {.menu = "1\t第三章\t0\t\r\n"
                                 "2\t名师点拨\tP\t\r\n"
                                 "3\t文档内容~~~文档简介\tb\t\r\n"
                                 "4\t名师标题\t0\t\r\n"
                                 "5\t要点\t@\t0\r\n"
                                 "2\t语法节\t0\t\r\n"
                                 "3\t语法讲解\tP\t\r\n"
                                 "4\t要点\t@\t1\r\n"
                                 "2\t混排节\t0\t\r\n"
                                 "3\t要点\t@\t2\r\n",
                         .library = "1\t名师内容\r\n1\t语法内容\r\n1\t混排内容\r\n"});
    const std::string refused = "Excel表中的专题栏超出名师、考题、语法、中高考、混排、VX等范围!";
    EXPECT_EQ(book.Shown(), (Messages{refused, refused, "OK"}));
    EXPECT_EQ(book.ui.Failures(), 2) << "two documents are left out";
}

// A lab name refused: the row as the workbook numbers it, the cell, and why
// a cell that begins with a quote is read as a lab.
std::string LabMessage(int row, std::string_view cell, std::string_view problem) {
    return "\"<wd>/book/目录.xls\" 中第" + std::to_string(row) + "行L列\"" + std::string(cell) + "\": " +
           std::string(problem) +
           " 以“开头的单元格读作“实验室文件名.wtb”(或 .htb), 其后是动手做的文字; "
           "动手做的文字不能以“开头, 本行的实验室、动手做和Flash实验室都没有打包 !";
}

TEST(FormatText, LabCellPacksTheBooksLabAndItsHandsOnText) {
    Book book;
    book.Add("实验室/实验一.wtb", "WTB1");
    book.Add("实验室/实验二.HTB", "HTB2");
    book.Add("Flash实验室/飞行.swf", "FLY");
    book.Catalogue({Row({{kE, "第四章"}, {kL, "  “实验一.wtb”动手的说明"}}), Row({{kL, "“实验一.doc”"}}),
                    Row({{kL, "“实验二.HTB”"}, {kP, "飞行"}}), Row({{kL, "“没有结尾"}}), Row({{kL, "“实验三”"}}),
                    Row({{kL, " 普通说明 "}}), Row({{kP, "飞行"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectedStore store;
    store.Plain(20, "“实验一", "WTB1");
    store.Plain(21, "“实验二", "HTB2");
    std::uint32_t flashLab = store.Entry(4, "飞行", "飞行", "FLY");
    std::uint32_t again = store.Entry(4, "飞行", "飞行", "FLY");
    const std::string group = "2\t动手实践\tP\t\r\n";
    ExpectOutputs(book, {.menu = "1\t第四章\t0\t\r\n" + group + "3\t动手做做看\tC\t0\r\n" + group +
                                 "3\t动手做做看\tH\t1\r\n" + group + "3\t动手做做看\tC\t2\r\n" + group +
                                 "3\t动手做做看\tH\t3\r\n",
                         .library = "1\t动手的说明\r\n2" + Offsets({flashLab}) + "\r\n1\t 普通说明 \r\n2" +
                                    Offsets({again}) + "\r\n",
                         .lab = "0",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(),
              (Messages{LabMessage(3, "“实验一.doc”", "实验室的文件扩展名不对!"),
                        "\"<wd>/book/实验室/实验二.HTB\" 是本书的第二个实验室, 一本书只能有一个实验室, 只有第一个能打开 !",
                        LabMessage(5, "“没有结尾", "无实验室名称 !"), LabMessage(6, "“实验三”", "实验室文件名称没有后缀!"),
                        "OK"}));
    EXPECT_EQ(book.ui.Failures(), 4) << "three labs left out, one the device cannot open";
}

// The Flash lab takes the place of the row's hands-on text, also of the
// text after a lab's name: the text is reported as left out; a blank is no
// text.
TEST(FormatText, HandsOnTextBesideAFlashLabIsReportedAsLeftOut) {
    Book book;
    book.Add("实验室/实验一.wtb", "WTB1");
    book.Add("Flash实验室/飞行.swf", "FLY");
    book.Catalogue({Row({{kE, "第四章"}, {kL, "量一量"}, {kP, "飞行"}}), Row({{kL, "“实验一.wtb”其后的说明"}, {kP, "飞行"}}),
                    Row({{kL, " "}, {kP, "飞行"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectedStore store;
    std::uint32_t first = store.Entry(4, "飞行", "飞行", "FLY");
    std::uint32_t lab = store.Plain(20, "“实验一", "WTB1");
    std::uint32_t second = store.Entry(4, "飞行", "飞行", "FLY");
    std::uint32_t third = store.Entry(4, "飞行", "飞行", "FLY");
    const std::string group = "2\t动手实践\tP\t\r\n";
    ExpectOutputs(book, {.menu = "1\t第四章\t0\t\r\n" + group + "3\t动手做做看\tH\t0\r\n" + group +
                                 "3\t动手做做看\tH\t1\r\n" + group + "3\t动手做做看\tH\t2\r\n",
                         .library = "2" + Offsets({first}) + "\r\n2" + Offsets({second}) + "\r\n2" + Offsets({third}) +
                                    "\r\n",
                         .lab = std::to_string(lab),
                         .store = store.bytes});
    const std::string tail = ": 本行P列的Flash实验室代替了动手做的文字";
    EXPECT_EQ(book.Shown(),
              (Messages{"\"<wd>/book/目录.xls\" 中第2行L列\"量一量\"" + tail + "\"量一量\", 这段文字没有写入 !",
                        "\"<wd>/book/目录.xls\" 中第3行L列\"“实验一.wtb”其后的说明\"" + tail +
                            "\"其后的说明\", 这段文字没有写入 !",
                        "OK"}));
    EXPECT_EQ(book.ui.Failures(), 2);
}

// 小 (D0 A1) before 比 (B1 C8) holds the closing quote's bytes (A1 B1): the
// name ends at the quote that begins a character.
TEST(FormatText, LabNameEndsAtAClosingQuoteThatBeginsACharacter) {
    Book book;
    book.Add("实验室/大小比较.wtb", "WTB1");
    book.Catalogue({Row({{kE, "第四章"}, {kL, "“大小比较.wtb”动手比一比"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectedStore store;
    std::uint32_t lab = store.Plain(20, "“大小比较", "WTB1");
    ExpectOutputs(book, {.menu = "1\t第四章\t0\t\r\n2\t动手实践\tP\t\r\n3\t动手做做看\tC\t0\r\n",
                         .library = "1\t动手比一比\r\n",
                         .lab = std::to_string(lab),
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), (Messages{"OK"}));
}

TEST(FormatText, LabFileThatCannotBeReadEndsTheStepWithItsFilesClosed) {
    Book book;
    book.Catalogue({Row({{kE, "第一章"}}), Row({{kL, "“缺失.wtb”"}}), Row({{kE, "第二章"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kEndedEarly);
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n"});
    EXPECT_EQ(book.Shown(), (Messages{"\"<wd>/book/目录.xls\" 中第3行L列: not open <wd>/book/实验室/缺失.wtb", "打开文件失败!"}));
    EXPECT_EQ(book.ui.waitDepth, 0);
}

TEST(FormatText, VersionMessagesStopTheRowsAndTheStepEndsWithOK) {
    struct Case {
        const char* name;
        std::initializer_list<std::string> rows;
        std::string version, menu, message;
    };
    const Case cases[] = {
        {"a second version row",
         {Row({{kB, "人教版"}, {kC, "数学"}, {kD, "七年级"}, {kE, "第一章"}}), Row({{kE, "第二章"}}),
          Row({{kB, "新版"}, {kC, "语文"}, {kD, "八年级"}, {kE, "第三章"}}), Row({{kE, "第四章"}})},
         "人教版\t数学\t七年级\r\n",
         "1\t第一章\t0\t\r\n1\t第二章\t0\t\r\n",
         "此目录版本信息和科目信息有多个 (\"<wd>/book/目录.xls\" 中第4行B列\"新版\", 这一行和其后的行没有处理)"},
        {"no subject",
         {Row({{kB, "人教版"}, {kE, "第一章"}})},
         "人教版\t",
         "",
         "无科目信息! (\"<wd>/book/目录.xls\" 中第2行C列\"\", 这一行和其后的行没有处理)"},
        {"no grade",
         {Row({{kB, "人教版"}, {kC, "数学"}}), Row({{kE, "第一章"}})},
         "人教版\t数学\t",
         "",
         "无年级信息 ! (\"<wd>/book/目录.xls\" 中第2行D列\"\", 这一行和其后的行没有处理)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        book.Catalogue(c.rows);
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        ExpectOutputs(book, {.version = c.version, .menu = c.menu});
        EXPECT_EQ(book.Shown(), (Messages{c.message, "OK"}));
        EXPECT_EQ(book.ui.Failures(), 1) << "the rows after the stop are left out";
    }
}

// A courseware left out, with its row and cell and, where the walk knows
// it, what closed its heading; then the step's "OK".
Messages CoursewareMessage(std::size_t row, std::string_view note, std::string_view end) {
    return {"\"<wd>/book/目录.xls\" 中第" + std::to_string(row) + "行N列\"课件.pho\": VX课件行有其它内容!" +
                std::string(note) + " 课件要紧接在它的标题之后, 没有打包 !",
            std::string(end)};
}

TEST(FormatText, CoursewareTakesTheOpenHeadingAsItsLeafAndNeedsOne) {
    Book book;
    book.Add("VX/课件.pho", "PHO");
    book.Catalogue({Row({{kE, "第五章"}, {kN, "课件.pho"}}), Row({{kN, "课件.pho"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectedStore store;
    std::uint32_t courseware = store.Plain(5, "课件", "PHO");
    ExpectOutputs(book, {.menu = "1\t第五章\t\x80\t0\r\n",
                         .library = "2" + Offsets({courseware}) + "\r\n",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), CoursewareMessage(3, "", "OK"));
    EXPECT_EQ(book.ui.Failures(), 1) << "the second courseware is left out";
}

// A hands-on text that begins with a quoted word reads as a lab with that
// name, and the message says so.
TEST(FormatText, HandsOnTextInQuotesIsReportedAsALabNameWithItsRow) {
    Book book;
    book.Catalogue({Row({{kE, "第一章"}}), Row({{kF, "第一节"}}), Row({{kL, "“动手做”：用刻度尺测量课本的长度"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n2\t第一节\t0\t\r\n"});
    EXPECT_EQ(book.Shown(),
              (Messages{LabMessage(4, "“动手做”：用刻度尺测量课本的长度", "实验室文件名称没有后缀!"), "OK"}));
    EXPECT_EQ(book.ui.Failures(), 1);
}

// A heading closed by its own vocabulary entry or by its section's lesson
// audio, found ahead, leaves a courseware or an exam paper on a later row
// without it, as it leaves the questions of exam questions without their
// set: the message says which row closed it. Once anything else is
// written to the menu, that is no longer the reason, and nothing is added.
TEST(FormatText, ARowThatFindsItsHeadingClosedEarlierIsToldWhichRowClosedIt) {
    const std::string heading = "\"<wd>/book/目录.xls\" 中第2行的标题\"第一章\"之后先写入了";
    struct Case {
        const char* name;
        std::initializer_list<std::string> rows;
        std::size_t coursewareRow;  // as the workbook numbers it
        std::string note;
    };
    const Case cases[] = {
        {"the vocabulary entry",
         {Row({{kE, "第一章"}, {kJ, "词汇"}}), Row({{kN, "课件.pho"}})},
         3,
         " (" + heading + "它的词汇, 标题已结束)"},
        {"lesson audio on a later row",
         {Row({{kE, "第一章"}}), Row({{kN, "课件.pho"}}), Row({{kK, "一"}})},
         3,
         " (" + heading + "第4行的课文, 标题已结束)"},
        {"lesson audio, then a video",
         {Row({{kE, "第一章"}, {kK, "一"}}), Row({{kG, "v1"}}), Row({{kN, "课件.pho"}})},
         4,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        book.Add("VX/课件.pho", "PHO");
        book.Add("课文/一.mp3", "MP3");
        book.Add("课文/一.lrc", "LRC");
        WriteFile(book.folder.AllFile("A.txt"), "第一章\t1\t2\r\n");
        book.Catalogue(c.rows);
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        EXPECT_EQ(book.Shown(), CoursewareMessage(c.coursewareRow, c.note, "OK"));
    }

    struct Document {
        const char* topic;
        const char* text;
        const char* message;
    };
    const Document documents[] = {
        {"考题", "&%试卷总分&%\r\n100分\r\n&%试卷时间&%\r\n90分钟\r\n", "的试卷总分和时间没有可写入的试卷标题 !"},
        {"中高考", "##题型##单选\r\n##题干##一\r\n", "中的前一个题没有目录项, 已略去 !"},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.topic);
        Book book;
        book.Add("Orvande文档/试卷.txt", document.text);
        WriteFile(book.folder.AllFile("A.txt"), "第一章\t1\t2\r\n");
        book.Catalogue({Row({{kE, "第一章"}, {kJ, "词汇"}, {kH, "试卷"}, {kO, document.topic}})});
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        Messages shown = book.Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.front().ends_with(document.message + (" (" + heading + "它的词汇, 标题已结束)")))
            << GbkToUtf8(shown.front());
    }
}

// The same book, whether the host holds its names in UTF-8 or in GBK. A
// folder named in column M that does not exist keeps its branch line.
TEST(FormatText, KnowledgeFolderStandsUnderItsGroupLine) {
    for (HostNames names : {HostNames::kUtf8, HostNames::kGbk}) {
        SCOPED_TRACE(names == HostNames::kUtf8 ? "UTF-8" : "GBK");
        Book book;
        book.Add("数学同步/函数/知识理解1.txt", "##外.mp3##\r\n##a.dms##@$函数##内.mp3##\r\n##v.avi##之后\r\n", names);
        book.Add("数学同步/函数/外.mp3", "OUT", names);
        book.Add("数学同步/函数/a.dms", "DMS", names);
        book.Add("数学同步/函数/内.mp3", "IN", names);
        book.Add("数学同步/函数/v.avi", "AVI", names);
        book.Add("数学同步/函数/子/知识理解1.txt", "##b.dms##@$子", names);
        book.Add("数学同步/函数/子/b.dms", "B", names);
        book.Catalogue({Row({{kE, "第六章"}, {kM, "函数"}}), Row({{kF, "第一节"}, {kM, "没有"}})});
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

        ExpectedStore store;
        std::uint32_t dms = store.Plain(3, "a", "DMS");
        std::uint32_t sound = store.Voice(14, "内", "IN");
        std::uint32_t video = store.Entry(13, "v", "v", "AVI");
        std::uint32_t sub = store.Plain(3, "b", "B");
        ExpectOutputs(book, {.menu = "1\t第六章\t0\t\r\n"
                                     "2\t动手实践\tP\t\r\n"
                                     "3\t函数\t0\t\r\n"
                                     "4\t探究指导\tA\t0\r\n"
                                     "4\t动手做做看\tB\t1\r\n"
                                     "4\t子\t0\t\r\n"
                                     "5\t动手做做看\tB\t2\r\n"
                                     "2\t第一节\t0\t\r\n"
                                     "3\t动手实践\tP\t\r\n"
                                     "4\t没有\t0\t\r\n",
                             .library = "2" + Offsets({video}) + "\r\n1\t" + Ref(dms) + "@$函数" + Ref(sound) +
                                        "\r\n1\t" + Ref(sub) + "@$子\r\n",
                             .store = store.bytes});
        EXPECT_EQ(book.Shown(), (Messages{"找不到\"<wd>/book/数学同步/没有\" 文件夹 !", "OK"}));
        EXPECT_EQ(book.ui.Failures(), 1);
    }
}

// A cell may name its folder with a separator at its end; the folder's
// files are found as without it, not refused as named from a root, and its
// branch line shows the folder's name.
TEST(FormatText, KnowledgeFolderNamedWithASeparatorAtItsEnd) {
    for (std::string_view cell : {"函数\\", "函数/", "乗\\"}) {
        SCOPED_TRACE(cell);
        Book book;
        const std::string name(cell.substr(0, cell.size() - 1));
        std::string folder = "数学同步/" + name + "/";
        book.Add(folder + "知识理解1.txt", "##a.dms##@$内容");
        book.Add(folder + "a.dms", "DMS");
        book.Catalogue({Row({{kE, "第六章"}, {kM, cell}})});
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        EXPECT_EQ(book.ui.Failures(), 0) << ::testing::PrintToString(book.Shown());
        EXPECT_EQ(book.All("ZhuKu.txt"), "1\t" + Ref(0) + "@$内容\r\n");
        EXPECT_EQ(book.All("Menu.txt"),
                  "1\t第六章\t0\t\r\n2\t动手实践\tP\t\r\n3\t" + name + "\t0\t\r\n4\t动手做做看\tB\t0\r\n");
    }
}

// A folder of the knowledge tree that cannot be walked is reported, counts
// as a file that could not be read, and keeps its branch line; the rest of
// the tree is walked.
TEST(FormatText, KnowledgeFoldersThatCannotBeWalkedAreReported) {
    struct Case {
        const char* name;
        std::function<void(Book&)> prepare;
        std::string menu;
        Messages messages;
    };
    const std::string heading = "1\t第六章\t0\t\r\n2\t动手实践\tP\t\r\n3\t函数\t0\t\r\n";
    const Case cases[] = {
        {"a folder linked to itself, which no one can list",
         [](Book& book) {
             book.Add("数学同步/其它.txt", "");
             std::filesystem::create_directory_symlink(HostName("函数"), book.folder.path() / "book" /
                                                                           HostName("数学同步") / HostName("函数"));
         },
         heading,
         {"not open <wd>/book/数学同步/函数", "OK"}},
        {"a sub-folder named neither in UTF-8 nor in GBK",
         [](Book& book) {
             book.Add("数学同步/函数/子/知识理解1.txt", "##b.dms##@$子");
             std::filesystem::path bad = book.folder.path() / "book" / HostName("数学同步/函数") / "\xFF\xFE";
             std::filesystem::create_directory(bad);
             WriteFile(bad / HostName("知识理解1.txt"), "##b.dms##@$不读");
             book.Add("数学同步/函数/子/b.dms", "B");
         },
         heading + "4\t子\t0\t\r\n5\t动手做做看\tB\t0\r\n",
         {"not open <wd>/book/数学同步/函数/\\xFF\\xFE: the name is neither UTF-8 nor GBK", "OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        c.prepare(book);
        book.Catalogue({Row({{kE, "第六章"}, {kM, "函数"}})});
        EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
        EXPECT_EQ(book.All("Menu.txt"), c.menu);
        EXPECT_EQ(book.Shown(), c.messages);
        EXPECT_EQ(book.ui.Failures(), 1);
        testing::ExpectWholeBook(book.folder.path() / "all");
    }
}

// Run by a user for whom the permissions hold, also when the tests run as
// root; the child tells the outcome, the failures counted and the messages.
TEST(FormatText, KnowledgeFolderWithoutReadPermissionIsReported) {
    Book book;
    book.Add("数学同步/函数/知识理解1.txt", "##a.dms##@$函数");
    book.Catalogue({Row({{kE, "第六章"}, {kM, "函数"}})});
    const std::filesystem::path folder = book.folder.path() / "book" / HostName("数学同步") / HostName("函数");
    testing::HandToUnprivilegedUser(book.folder.path());
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    const std::optional<std::string> run = testing::RunUnprivileged([&] {
        const bool completed = book.Run() == StepOutcome::kCompleted;
        std::string told = std::string(completed ? "completed" : "ended early") + ", failures " +
                           std::to_string(book.ui.Failures());
        for (const std::string& message : book.Shown()) told += "\n" + message;
        return told;
    });
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(run, "completed, failures 1\nnot open <wd>/book/数学同步/函数\nOK");
}

// Lesson audio belongs to the section of a level-1 heading; on a row before
// the first one it has none and is left out with a message naming the row
// of the workbook.
TEST(FormatText, LessonAudioBeforeTheFirstLevelOneHeadingIsReported) {
    Book book;
    for (std::string_view lesson : {"一", "二"}) {
        book.Add("课文/" + std::string(lesson) + ".mp3", "M" + std::string(lesson));
        book.Add("课文/" + std::string(lesson) + ".lrc", "L" + std::string(lesson));
    }
    book.Catalogue({Row({{kF, "前言"}, {kK, "一"}}), Row({{kE, "第一章"}, {kK, "二"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectedStore store;
    std::uint32_t two = store.Voice(14, "二", "M二");
    std::uint32_t twoLyrics = store.Lyrics("二", "L二");
    ExpectOutputs(book, {.menu = "2\t前言\t0\t\r\n1\t第一章\t0\t\r\n2\t课文\tE\t0\r\n",
                         .library = "4" + Offsets({two, twoLyrics}) + "\r\n",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), (Messages{"\"<wd>/book/目录.xls\" 中第2行的课文\"一\"在第一个一级标题之前, 没有打包 !", "OK"}));
    EXPECT_EQ(book.ui.Failures(), 1);
}

// Under a level-2 heading the folder "数轴" stands at level 4, so "d" stands
// at level 9 and what it holds would have level 10: it is left out, reported.
TEST(FormatText, KnowledgeFolderKeepsItsLevelsWithinNine) {
    Book book;
    book.Add("数学同步/数轴/拓展/a/b/c/d/e/知识理解1.txt", "##a.dms##@$深处\r\n##v.avi##");
    book.Add("数学同步/数轴/拓展/a/b/c/d/e/a.dms", "DMS");
    book.Add("数学同步/数轴/拓展/a/b/c/d/e/v.avi", "AVI");
    book.Catalogue({Row({{kE, "第七章"}}), Row({{kF, "第一节"}, {kM, "数轴"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);

    ExpectOutputs(book, {.menu = "1\t第七章\t0\t\r\n"
                                 "2\t第一节\t0\t\r\n"
                                 "3\t动手实践\tP\t\r\n"
                                 "4\t数轴\t0\t\r\n"
                                 "5\t拓展\t0\t\r\n"
                                 "6\ta\t0\t\r\n"
                                 "7\tb\t0\t\r\n"
                                 "8\tc\t0\t\r\n"
                                 "9\td\t0\t\r\n"});
    EXPECT_EQ(book.Shown(), (Messages{"\"<wd>/book/数学同步/数轴/拓展/a/b/c/d\" 太深: 目录最多9级, "
                                      "其中的文件夹和知识文件都没有处理 !",
                                      "OK"}));
    EXPECT_EQ(book.ui.Failures(), 1);
}

TEST(FormatText, EntriesWithoutDescriptionGetEmptyTitles) {
    Book book;
    WriteFile(book.folder.AllFile("目录内容.txt"), "关键字\t内容\t简介\r\n");
    book.Add("Flash/动画.swf", "SWF");
    book.Add("Orvande文档/文.txt", "##要点##内容");
    book.Catalogue({Row({{kE, "第一章"}, {kG, "V"}, {kI, "动画"}, {kH, "文"}, {kO, "名师"}})});
    EXPECT_EQ(book.Run(), StepOutcome::kCompleted);
    ExpectedStore store;
    std::uint32_t flash = store.Entry(4, "动画", "动画", "SWF");
    ExpectOutputs(book, {.menu = "1\t第一章\t0\t\r\n2\t名师点拨\tP\t\r\n3\t\t`\t0\r\n3\t\ta\t1\r\n3\t\tb\t\r\n4\t要点\t@\t2\r\n",
                         .library = "1\tV\r\n2" + Offsets({flash}) + "\r\n1\t内容\r\n",
                         .store = store.bytes});
    EXPECT_EQ(book.Shown(), (Messages{"没有视频ID的内容和简介 !", "没有Flash的内容和简介 !",
                                      "没有名师点拨中图文混排文档的内容和简介 !", "OK"}));
    EXPECT_EQ(book.ui.Failures(), 0) << "the entries are whole, only their titles are empty";
}

TEST(FormatText, FailuresBeforeTheRowsEndTheStep) {
    struct Case {
        const char* name;
        std::function<void(Book&)> prepare;
        Messages messages;
        std::vector<std::string_view> created;  // of the seven, in "all"
    };
    const std::vector<std::string_view> all{"Version.txt", "Menu.txt",  "ZhuKu.txt",  "Ti.txt",
                                            "ShiYan.dat",  "other.dat", "Fenmian.txt"};
    const Case cases[] = {
        {"no workbook path", [](Book& book) { book.app.sheetPath.clear(); }, {"没有输入Excel文件！"}, {}},
        {"no catalogue text", [](Book& book) { std::filesystem::remove(book.folder.AllFile("Tovin目录.txt")); },
         {"not open <wd>/all/Tovin目录.txt", "打开文件失败!"}, all},
        {"no display names", [](Book& book) { std::filesystem::remove(book.folder.path() / HostName("配置.txt")); },
         {"not open <wd>/配置.txt", "打开文件失败!"}, all},
        {"an output that cannot be created",
         [](Book& book) { std::filesystem::create_directory(book.folder.AllFile("ZhuKu.txt")); },
         {"not create <wd>/all/ZhuKu.txt", "新建文件失败!"}, {"Version.txt", "Menu.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        book.Catalogue({Row({{kE, "第一章"}})});
        c.prepare(book);
        EXPECT_EQ(book.Run(), StepOutcome::kEndedEarly);
        EXPECT_EQ(book.Shown(), c.messages);
        for (std::string_view name : all) {
            bool created = std::ranges::find(c.created, name) != c.created.end();
            EXPECT_EQ(book.Has(name) && !std::filesystem::is_directory(book.folder.AllFile(name)), created) << name;
            if (created) {
                EXPECT_EQ(book.All(name), "") << name;
            }
        }
        EXPECT_EQ(book.ui.waitDepth, 0);
    }
}

// Every name that the book gives is a path inside the book's folder: one
// that leaves it (by "..", from a root, through a link) or holds a control
// byte is refused with a counted message naming it and where it stands,
// and nothing of the file beside the book reaches the package.
TEST(FormatText, NamesThatLeaveTheBookAreRefused) {
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void(Book&)> prepare;
        std::string refusal;  // one of the messages, "<wd>" for the working folder
    };
    const std::string heading = Row({{kE, "第一章"}});
    auto document = [](std::string text) {
        return [text](Book& book) { book.Add("Orvande文档/文.txt", "##练习##\r\n" + text + "\r\n"); };
    };
    auto knowledge = [](std::string text) {
        return [text](Book& book) { book.Add("数学同步/函数/知识理解1.txt", "##a.dms##@$" + text); };
    };
    // Where a catalogue cell stands: the workbook's row (the header is row 1) and the column.
    auto Cell = [](int row, char column) {
        return "\"<wd>/book/目录.xls\" 中第" + std::to_string(row) + "行" + column + "列: ";
    };
    const std::string leaves = "\" 用\"..\"走出了目录所在的文件夹, 没有读取 !";
    const std::string inDocument = "\"<wd>/book/Orvande文档/文.txt\" 文件中第2行: \"<wd>/book/Orvande文档/";
    const std::string inKnowledge = "\"<wd>/book/数学同步/函数/知识理解1.txt\" 文件中第1行: \"<wd>/book/数学同步/函数/";
    const Case cases[] = {
        {"document (H)", {Row({{kE, "章"}, {kH, "../../secret"}, {kO, "名师"}})}, {},
         Cell(2, 'H') + "\"<wd>/book/Orvande文档/../../secret.txt" + leaves},
        {"Flash (I)", {heading, Row({{kI, "../../secret"}})}, {}, Cell(3, 'I') + "\"<wd>/book/Flash/../../secret.swf" + leaves},
        {"lesson audio (K)", {Row({{kE, "章"}, {kK, "../../secret"}})}, {},
         Cell(2, 'K') + "\"<wd>/book/课文/../../secret.mp3" + leaves},
        {"lesson audio of a later row, packed with its heading (K)", {heading, Row({{kK, "../../secret"}})}, {},
         Cell(3, 'K') + "\"<wd>/book/课文/../../secret.mp3" + leaves},
        {"lab (L)", {heading, Row({{kL, "“../../secret.wtb”"}})}, {},
         Cell(3, 'L') + "\"<wd>/book/实验室/../../secret.wtb" + leaves},
        {"lab with a NUL before its extension (L)", {heading, Row({{kL, "“../../secret.txt\0.wtb”"sv}})}, {},
         Cell(3, 'L') + "\"<wd>/book/实验室/../../secret.txt\\x00.wtb\" 含有控制字符, 没有读取 !"},
        {"knowledge folder (M)", {heading, Row({{kM, "../../outside"}})}, {},
         Cell(3, 'M') + "\"<wd>/book/数学同步/../../outside/" + leaves},
        {"courseware (N)", {Row({{kE, "章"}, {kN, "../../secret.phx"}})}, {},
         Cell(2, 'N') + "\"<wd>/book/VX/../../secret.phx" + leaves},
        {"Flash lab (P)", {heading, Row({{kP, "../../secret"}})}, {},
         Cell(3, 'P') + "\"<wd>/book/Flash实验室/../../secret.swf" + leaves},
        {"Flash from a root (I)", {heading, Row({{kI, "/etc/os-release"}})}, {},
         Cell(3, 'I') + "\"<wd>/book/Flash//etc/os-release.swf\" 是绝对路径, 没有读取 !"},
        {"document media", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})}, document("见@@../../secret.dms@@"),
         inDocument + "../../secret.dms" + leaves},
        {"document src tag", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         document("见<src>../../secret.gif</src>"), inDocument + "../../secret.gif" + leaves},
        // Of a type that no record has: only why it is refused, not "找不到".
        {"document media of an unknown type", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         document("见@@../../secret.txt@@"), inDocument + "../../secret.txt" + leaves},
        {"document src tag of an unknown type, a link out of the book", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         [&document](Book& book) {
             document("见<src>out.txt</src>")(book);
             std::filesystem::create_symlink(book.folder.path() / "secret.txt",
                                             book.folder.path() / "book" / HostName("Orvande文档/out.txt"));
         },
         inDocument + "out.txt\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
        {"figure block item of an unknown type", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         document("见@%题@%@$@#..\\..\\..\\secret.txt@#@$"), inDocument + "图形计算/../../../secret.txt" + leaves},
        {"figure block item with backslashes", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         document("见@%题@%@$@#..\\..\\..\\secret.phx@#@$"),
         inDocument + "图形计算/../../../secret.phx" + leaves},
        {"figure block name", {Row({{kE, "章"}, {kH, "文"}, {kO, "名师"}})},
         document("见@%题@%@$@&../../../secret.phx@&@$"), inDocument + "图形计算/../../../secret.phx" + leaves},
        {"knowledge reference", {heading, Row({{kM, "函数"}})}, knowledge("##../../../secret.dms##"),
         inKnowledge + "../../../secret.dms" + leaves},
        {"knowledge video", {heading, Row({{kM, "函数"}})}, knowledge("##../../../secret.avi##"),
         inKnowledge + "../../../secret.avi" + leaves},
        {"knowledge src tag", {heading, Row({{kM, "函数"}})}, knowledge("<src>../../../secret.gif</src>"),
         inKnowledge + "../../../secret.gif" + leaves},
        {"document that is a link out of the book", {Row({{kE, "章"}, {kH, "link"}, {kO, "名师"}})},
         [](Book& book) {
             std::filesystem::create_directories(book.folder.path() / "book" / HostName("Orvande文档"));
             std::filesystem::create_symlink(book.folder.path() / "secret.txt",
                                             book.folder.path() / "book" / HostName("Orvande文档/link.txt"));
         },
         Cell(2, 'H') + "\"<wd>/book/Orvande文档/link.txt\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
        {"knowledge folder that is a link out of the book", {heading, Row({{kM, "linked"}})},
         [](Book& book) {
             std::filesystem::create_directories(book.folder.path() / "book" / HostName("数学同步"));
             std::filesystem::create_directory_symlink(book.folder.path() / "outside",
                                                       book.folder.path() / "book" / HostName("数学同步/linked"));
         },
         Cell(3, 'M') + "\"<wd>/book/数学同步/linked/\" 经链接指向目录所在的文件夹之外, 没有读取 !"},
        {"document that is a FIFO", {Row({{kE, "章"}, {kH, "fifo"}, {kO, "名师"}})},
         [](Book& book) {
             std::filesystem::create_directories(book.folder.path() / "book" / HostName("Orvande文档"));
             ASSERT_EQ(mkfifo((book.folder.path() / "book" / HostName("Orvande文档/fifo.txt")).c_str(), 0600), 0);
         },
         Cell(2, 'H') + "\"<wd>/book/Orvande文档/fifo.txt\" 不是普通文件, 没有读取 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        // Beside the book, in the working folder: what no book may reach.
        for (std::string_view extension : {".txt", ".swf", ".mp3", ".wtb", ".phx", ".dms", ".gif", ".avi"}) {
            WriteFile(book.folder.path() / ("secret" + std::string(extension)), "SECRET");
        }
        std::filesystem::create_directories(book.folder.path() / "outside");
        WriteFile(book.folder.path() / "outside" / HostName("知识理解1.txt"), "##a.dms##@$SECRET");
        if (c.prepare) c.prepare(book);
        std::string text = Row({{kA, "序号"}, {kE, "章"}, {kO, "专题"}});
        for (const std::string& row : c.rows) text += row;
        WriteFile(book.folder.AllFile("Tovin目录.txt"), text);
        static_cast<void>(book.Run());  // whether the step goes on depends on the place; the count below does not
        Messages shown = book.Shown();
        EXPECT_NE(std::ranges::find(shown, c.refusal), shown.end()) << ::testing::PrintToString(shown);
        EXPECT_TRUE(std::ranges::none_of(shown, [](const std::string& message) { return message.starts_with("找不到"); }))
            << ::testing::PrintToString(shown);
        EXPECT_GE(book.ui.Failures(), 1);
        for (std::string_view output : {"other.dat", "ZhuKu.txt", "Menu.txt"}) {
            EXPECT_EQ(book.All(output).find("SECRET"), std::string::npos) << output;
        }
    }
}

// A text on a full disk: the failed write is reported when the file is
// closed, and the step does not say "OK".
TEST(FormatText, FailedWriteIsReportedAndTheStepEndsWithoutOK) {
    Book book;
    book.Catalogue({Row({{kE, "第一章"}, {kG, "V"}})});
    ASSERT_EQ(book.Run(), StepOutcome::kCompleted);
    std::string library = book.All("ZhuKu.txt");
    ASSERT_LT(library.size(), 10u);
    book.ui.messages.clear();
    {
        // Of the texts only "Menu.txt" is longer.
        testing::FileSizeLimit fullDisk(10);
        EXPECT_EQ(book.Run(), StepOutcome::kEndedEarly);
    }
    EXPECT_EQ(book.Shown(), Messages{"not write <wd>/all/Menu.txt"});
    EXPECT_EQ(book.ui.Failures(), 1);
    EXPECT_EQ(book.All("ZhuKu.txt"), library);
}

}  // namespace
}  // namespace quendra
