#include "knowledge_file.h"

#include "book_test_support.h"
#include "host_path.h"
#include "knowledge_folder.h"
#include "text_encoding.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace quendra {
namespace {

using testing::ExpectedStore;
using testing::HostName;
using testing::ReadFile;
using testing::Ref;

constexpr std::string_view kFolderLine = "3\t单元\t0\t\r\n";

std::string VideoLeaf(int record) { return "4\t看视频\tA\t" + std::to_string(record) + "\r\n"; }
std::string TextLeaf(int record) { return "4\t动手做做看\tB\t" + std::to_string(record) + "\r\n"; }

// A spreadsheet folder whose "数学同步" holds the knowledge tree, the step's
// files open in "all", and the folder's group line at level 2 written as
// the walk writes it, so the folder's own line stands at level 3.
class KnowledgeBook {
public:
    KnowledgeBook() : step(ui, folder.CorePath()) {
        setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        step.sheetDir = folder.CorePath() + "\\book";
        step.menuFile = CreateAllFile(ui, step.workDir, "Menu.txt");
        step.libraryFile = CreateAllFile(ui, step.workDir, "ZhuKu.txt");
        step.questionFile = CreateAllFile(ui, step.workDir, "Ti.txt");
        step.mediaStoreFile = CreateAllFile(ui, step.workDir, "other.dat");
        step.placeFile = CreateAllFile(ui, step.workDir, "TextPlaces.txt");
        step.configText = "配置\r\n探究指导:看视频\r\n";
        step.entryLevel = 3;
    }
    ~KnowledgeBook() { unsetenv("SOURCE_DATE_EPOCH"); }

    // A file below "数学同步"; the path is GBK with '/'.
    void Add(std::string_view path, std::string_view bytes) {
        std::filesystem::path file = folder.path() / "book" / HostName("数学同步") / HostName(path);
        std::filesystem::create_directories(file.parent_path());
        testing::WriteFile(file, bytes);
    }
    void AddFolder(std::string_view path) {
        std::filesystem::create_directories(folder.path() / "book" / HostName("数学同步") / HostName(path));
    }

    void Walk(std::string_view name = "单元") {
        WalkMathSyncFolder(step, formatter, step.sheetDir + "\\数学同步\\", name);
        EXPECT_FALSE(step.menuLineOpen);
        EXPECT_EQ(step.entryLevel, 3);
        EXPECT_TRUE(step.menuFile->Close());
        EXPECT_TRUE(step.libraryFile->Close());
        EXPECT_TRUE(step.questionFile->Close());
        EXPECT_TRUE(step.mediaStoreFile->Close());
        EXPECT_TRUE(step.placeFile->Close());
        testing::ExpectWholeBook(folder.path() / "all");
    }

    std::string All(std::string_view name) const { return ReadFile(folder.AllFile(name)); }

    std::vector<std::string> Messages() const { return testing::MessagesShown(ui, folder); }

    testing::WorkingFolder folder;
    testing::RecordingUserInterface ui;
    StepState step;
    FormatterState formatter;
};

// A message about line n of the knowledge file of the folder "单元".
std::string Line(int n, std::string_view tail, std::string_view afterQuote = " ") {
    return "\"<wd>/book/数学同步/单元/知识理解1.txt\"" + std::string(afterQuote) + "文件中第" + std::to_string(n) + "行" +
           std::string(tail);
}

// A media file named on line 1 that cannot be opened.
std::string NotOpen(std::string_view name) {
    return Line(1, ": not open <wd>/book/数学同步/单元/" + std::string(name));
}

struct Expected {
    std::string leaves;   // the menu lines after the folder's line
    std::string library;
    std::vector<std::string> messages;
};

struct Case {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> media;  // below the folder "单元"
    // Builds the store the file must leave and returns what else it writes.
    std::function<Expected(ExpectedStore&)> expect;
};

TEST(KnowledgeFile, GivesItsVideoAndTextLeavesFromItsSections) {
    const Case cases[] = {
        {"text counts inside sections; avi ends one, mp3 outside packs nothing",
         "开头\r\n##演示.dms##@$第一段  文字\r\n##读音.mp3##\r\n  第二行$@\r\n##片头.avi##丢掉\r\n##外面.mp3##\r\n",
         {{"演示.dms", "DMS"}, {"读音.mp3", "ID3"}, {"片头.avi", "AVI"}, {"外面.mp3", "OUT"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "演示", "DMS");
             std::uint32_t sound = store.Voice(14, "读音", "ID3");
             std::uint32_t video = store.Entry(13, "片头", "片头", "AVI");
             std::string text = Ref(dms) + "@$第一段  文字\r" + Ref(sound) + "\r  第二行$@";
             return Expected{VideoLeaf(0) + TextLeaf(1), "2\t" + std::to_string(video) + "\r\n1\t" + text + "\r\n", {}};
         }},
        {"the six markers in their order",
         "##a.dms##@$一$@二@&三&@四@#五#@六\r\n",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "a", "A");
             return Expected{TextLeaf(0), "1\t" + Ref(dms) + "@$一$@二@&三&@四@#五#@\r\n", {}};
         }},
        // 這, 園 and 丂 end in '@' (DF 40, 88 40, 81 40): no marker is read
        // across them, and one right after them works.
        {"characters ending in @ before $, & and # and before each marker",
         "這$本\r\n##a.dms##這@$一園&$@二丂#園@&三&@四這@#五#@六\r\n",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "a", "A");
             return Expected{TextLeaf(0), "1\t" + Ref(dms) + "@$一園&$@二丂#園@&三&@四這@#五#@\r\n", {}};
         }},
        {"a refused marker keeps its bytes and the state, but #@ ends the section",
         "@$\r\n##a.dms##$@@&@$&@@#x#@y",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "a", "A");
             return Expected{TextLeaf(0),
                             "1\t@$" + Ref(dms) + "$@@&@$&@@#x#@\r\n",
                             {Line(1, "中的@$号没有dms文件!", ""), Line(2, "中的$@号前@$号!"), Line(2, "前没有dms文件!"),
                              Line(2, "中的&@号前@&号!"), Line(2, "中的@#号前没有dms演示课件!"), Line(2, "中的#@号前@#号!")}};
         }},
        {"references: blanks before the closing ##, a second dms, a CR inside, no closing ##",
         "##a.dms   ##@$一##b.dms##二\r\n##c.mp3\r\n##三##d.mp3",
         {{"a.dms", "A"}, {"b.dms", "B"}, {"c.mp3", "C"}, {"d.mp3", "D"}},
         [](ExpectedStore& store) {
             std::uint32_t a = store.Plain(3, "a", "A");
             std::uint32_t b = store.Plain(3, "b", "B");
             std::uint32_t c = store.Voice(14, "c", "C");
             return Expected{TextLeaf(0),
                             "1\t" + Ref(a) + "@$一" + Ref(b) + "二\r" + Ref(c) + "三d.mp3\r\n",
                             {Line(2, "##号不对称 !"), Line(2, "##号不对称 !")}};
         }},
        {"tags: unknown ones only inside a section, styles opened and closed in pairs",
         "<u>外</u>##a.dms##<u>内</u>@$<font b=True c=#000000 i=False sub=False sup=False>粗</font>正"
         "<font b=False c=#12345G i=False sub=False sup=False>色\r\n</font></font>"
         "<font b=true c=#000000 i=False sub=False sup=False>尾\r\n",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "a", "A");
             return Expected{TextLeaf(0),
                             "1\t" + Ref(dms) + "<u</u@$<b>粗</b>正<font color=\"#12345G\">色\r</font><b>尾</b>\r\n",
                             {Line(1, "font标记不对 !"), Line(2, "font标记不对称 !")}};
         }},
        {"a section that #@ or a video ends closes the style tags it opened",
         "##a.dms##@$<font b=True c=#ff0000 i=False sub=False sup=False>粗@#体#@</font>后\r\n"
         "##a.dms##@$<font b=False c=#000000 i=True sub=False sup=False>斜##v.avi##外\r\n"
         "##a.dms##@$又</font>",
         {{"a.dms", "A"}, {"v.avi", "V"}},
         [](ExpectedStore& store) {
             std::uint32_t first = store.Plain(3, "a", "A");
             std::uint32_t second = store.Plain(3, "a", "A");
             std::uint32_t video = store.Entry(13, "v", "v", "V");
             std::uint32_t third = store.Plain(3, "a", "A");
             return Expected{VideoLeaf(0) + TextLeaf(1),
                             "2\t" + std::to_string(video) + "\r\n1\t" + Ref(first) +
                                 "@$<b><font color=\"#ff0000\">粗@#体#@</b></font>" + Ref(second) + "@$<i>斜</i>" +
                                 Ref(third) + "@$<i>又</i>\r\n",
                             {Line(1, "中的@#号前没有dms演示课件!"), Line(1, "中的#@号前@#号!")}};
         }},
        {"a video named with a folder keeps its key file in that folder below all",
         "##sub/v.avi##",
         {{"sub/v.avi", "V"}},
         [](ExpectedStore& store) {
             std::uint32_t video = store.Entry(13, "sub/v", "sub/v", "V");
             return Expected{"4\tsub\t0\t\r\n" + VideoLeaf(0), "2\t" + std::to_string(video) + "\r\n", {}};
         }},
        {"a video whose name leads out of the folder all has no key file",
         "##../v.avi##",
         {{"../v.avi", "V"}},
         [](ExpectedStore& store) {
             std::uint32_t video = store.Entry(13, "../v", "../v", "V");
             return Expected{VideoLeaf(0),
                             "2\t" + std::to_string(video) + "\r\n",
                             {"\"<wd>/all/../v.key\" 不在all文件夹中, 没有写入 !", "新建文件失败!"}};
         }},
        {"src: nothing outside a section, type 0xFF for an unknown name, '/' only here becomes a folder",
         "<src>out.gif</src>##a.dms##<src>b.xyz</src>@$<src>sub/c.gif</src>##sub/d.mp3##<src>e</src>",
         {{"out.gif", "OUT"}, {"a.dms", "A"}, {"b.xyz", "XYZ"}, {"sub/c.gif", "GIF"}, {"sub/d.mp3", "MP3"}, {"e", "E"}},
         [](ExpectedStore& store) {
             std::uint32_t a = store.Plain(3, "a", "A");
             std::uint32_t b = store.Plain(0xFF, "b", "XYZ");
             std::uint32_t c = store.Voice(1, "c", "GIF");
             std::uint32_t d = store.Voice(14, "sub/d", "MP3");
             std::uint32_t e = store.Plain(0xFF, "e", "E");
             // The folder of the media has its own (empty) branch line.
             return Expected{"4\tsub\t0\t\r\n" + TextLeaf(0),
                             "1\t" + Ref(a) + Ref(b) + "@$" + Ref(c) + Ref(d) + Ref(e) + "\r\n",
                             {Line(1, "文件类型超出范围 !"), Line(1, "文件类型超出范围 !")}};
         }},
        {"media that cannot be read leave records of their titles",
         "##a.dms##@$##缺.mp3##<src>无.gif</src>",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t a = store.Plain(3, "a", "A");
             std::uint32_t sound = store.Voice(14, "缺", "");
             std::uint32_t picture = store.Voice(1, "无", "");
             return Expected{TextLeaf(0),
                             "1\t" + Ref(a) + "@$" + Ref(sound) + Ref(picture) + "\r\n",
                             {NotOpen("缺.mp3"), "打开文件失败!", NotOpen("无.gif"), "打开文件失败!"}};
         }},
        {"videos alone give the video leaf alone",
         "##a.avi##\r\n文字\r\n##b.avi##",
         {{"a.avi", "1"}, {"b.avi", "22"}},
         [](ExpectedStore& store) {
             std::uint32_t a = store.Entry(13, "a", "a", "1");
             std::uint32_t b = store.Entry(13, "b", "b", "22");
             return Expected{VideoLeaf(0), "2\t" + std::to_string(a) + "\t" + std::to_string(b) + "\r\n", {}};
         }},
        {"a line feed alone is a line end, in the text and in the count",
         "\n##a.dms##@$一\n二$@\n\n$@",
         {{"a.dms", "A"}},
         [](ExpectedStore& store) {
             std::uint32_t dms = store.Plain(3, "a", "A");
             return Expected{TextLeaf(0), "1\t" + Ref(dms) + "@$一\r二$@\r\r$@\r\n", {Line(5, "中的$@号前@$号!")}};
         }},
        {"no section and no video: no leaf", "前言\r\n##外.mp3##\r\n", {{"外.mp3", "X"}},
         [](ExpectedStore&) { return Expected{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnowledgeBook book;
        book.Add("单元/知识理解1.txt", c.text);
        for (const auto& [name, bytes] : c.media) book.Add("单元/" + name, bytes);
        ExpectedStore store;
        Expected expected = c.expect(store);
        book.Walk();
        EXPECT_EQ(book.All("Menu.txt"), std::string(kFolderLine) + expected.leaves);
        EXPECT_EQ(book.All("ZhuKu.txt"), expected.library);
        EXPECT_EQ(book.All("other.dat"), store.bytes);
        EXPECT_EQ(book.Messages(), expected.messages);
    }
}

// The compress step names the file of a text it cannot take.
TEST(KnowledgeFile, ItsTextLineHasTheFileAsItsPlace) {
    KnowledgeBook book;
    book.Add("单元/知识理解1.txt", "##a.avi##\r\n##a.dms##@$一$@\r\n");
    book.Add("单元/a.avi", "AVI");
    book.Add("单元/a.dms", "A");
    book.Walk();

    ASSERT_TRUE(book.All("ZhuKu.txt").starts_with("2\t")) << "the video leaf's line comes first";
    EXPECT_EQ(book.All("TextPlaces.txt"),
              "ZhuKu.txt\t1\t\"" + DisplayPath(book.folder.CorePath()) + "/book/数学同步/单元/知识理解1.txt\" 中的文字\r\n");
}

TEST(KnowledgeFolder, WalksSubFoldersAndTheKnowledgeFileInNameOrder) {
    KnowledgeBook book;
    book.Add("单元/知识理解1.txt", "##a.dms##@$根");
    book.Add("单元/a.dms", "A");
    book.Add("单元/a子目录/知识理解1.txt", "##b.dms##@$子");
    book.Add("单元/a子目录/b.dms", "B");
    book.AddFolder("单元/a子目录/孙");
    book.Add("单元/图.files/知识理解1.txt", "##a.dms##@$不读");
    book.Add("单元/.隐藏/知识理解1.txt", "##a.dms##@$不读");
    book.Add("单元/.知识理解1.txt", "##a.dms##@$不读");
    book.Add("单元/知识理解2.txt", "##a.dms##@$不读");
    book.Walk();

    // The sub-folder's record comes first: its file is read from its own folder.
    ExpectedStore store;
    std::uint32_t b = store.Plain(3, "b", "B");
    std::uint32_t a = store.Plain(3, "a", "A");
    EXPECT_EQ(book.All("Menu.txt"), std::string(kFolderLine) +
                                        "4	a子目录	0	\r\n"
                                        "5	孙	0	\r\n"
                                        "5	动手做做看	B	0\r\n" +
                                        TextLeaf(1));
    EXPECT_EQ(book.All("ZhuKu.txt"), "1	" + Ref(b) + "@$子\r\n1	" + Ref(a) + "@$根\r\n");
    EXPECT_EQ(book.All("other.dat"), store.bytes);
    EXPECT_EQ(book.Messages(), std::vector<std::string>{});
}

// A host name holds characters GBK cannot: the menu line shows "?" for
// each, the folder is still walked by its own name.
TEST(KnowledgeFolder, CharactersGbkCannotHoldInAFolderNameBecomeQuestionMarks) {
    KnowledgeBook book;
    std::filesystem::path unit = book.folder.path() / "book" / HostName("数学同步") / HostName("单元");
    std::filesystem::path sub = unit / std::string(reinterpret_cast<const char*>(u8"\U0001F600环境\U00020BB7"));
    std::filesystem::create_directories(sub);
    testing::WriteFile(sub / HostName("知识理解1.txt"), "##a.dms##@$笑");
    testing::WriteFile(sub / "a.dms", "A");
    book.Walk();

    ExpectedStore store;
    std::uint32_t a = store.Plain(3, "a", "A");
    EXPECT_EQ(book.All("Menu.txt"), std::string(kFolderLine) + "4\t?环境?\t0\t\r\n5\t动手做做看\tB\t0\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"), "1\t" + Ref(a) + "@$笑\r\n");
    std::string coreName = Utf8ToGb18030(reinterpret_cast<const char*>(u8"\U0001F600环境\U00020BB7"));
    EXPECT_EQ(book.Messages(), std::vector<std::string>{"\"<wd>/book/数学同步/单元/" + coreName + "\" 文件夹名中的字符 " +
                                                        CharactersForMessage(U"\U0001F600\U00020BB7") +
                                                        " 不在GBK中, 目录中写成\"?\""});
    EXPECT_EQ(book.ui.Failures(), 0);
}

// A CR ends a reference's name and the scan goes on after the closing
// "##": what stands before it is skipped. A skipped line end loses nothing;
// skipped text and references (here a video, which then shows as text) are
// left out, which counts.
TEST(KnowledgeFile, AReferenceBrokenByALineEndCountsWhereItSkipsText) {
    const std::string broken = Line(1, "##号不对称 !");
    struct BrokenReference {
        const char* name;
        std::string_view text;
        std::vector<std::string> messages;
        int counted;
    };
    const BrokenReference cases[] = {
        {"a line end alone", "##a.dms##@$一##c.mp3\r\n##二", {broken}, 0},
        // The scan goes on after the video's opening "##": its closing one
        // opens a reference without an end.
        {"a line and a video", "##a.dms##@$一##c.mp3\r\n@#课件#@\r\n##v.avi##二", {broken, broken}, 1},
    };
    for (const BrokenReference& c : cases) {
        SCOPED_TRACE(c.name);
        KnowledgeBook book;
        book.Add("单元/知识理解1.txt", c.text);
        book.Add("单元/a.dms", "A");
        book.Add("单元/c.mp3", "C");
        book.Add("单元/v.avi", "V");
        book.Walk();
        EXPECT_EQ(book.Messages(), c.messages);
        EXPECT_EQ(book.ui.Failures(), c.counted);
    }
}

// The folder "单元" stands at level 3, so "f" stands at level 9, where
// nothing it holds can have a line.
TEST(KnowledgeFolder, FolderAtTheDeepestLevelKeepsItsLineAndIsReportedForWhatItHolds) {
    KnowledgeBook book;
    book.Add("单元/a/b/c/d/e/知识理解1.txt", "##x.dms##@$深");
    book.Add("单元/a/b/c/d/e/x.dms", "X");
    book.Add("单元/a/b/c/d/e/f/知识理解1.txt", "##x.dms##@$太深");
    book.Add("单元/a/b/c/d/e/f/x.dms", "X");
    book.AddFolder("单元/a/b/c/d/e/f/g");
    book.AddFolder("单元/a/b/c/d/e/空");
    book.Walk();

    ExpectedStore store;
    std::uint32_t x = store.Plain(3, "x", "X");
    EXPECT_EQ(book.All("Menu.txt"), std::string(kFolderLine) +
                                        "4\ta\t0\t\r\n5\tb\t0\t\r\n6\tc\t0\t\r\n7\td\t0\t\r\n8\te\t0\t\r\n"
                                        "9\tf\t0\t\r\n"
                                        "9\t空\t0\t\r\n"
                                        "9\t动手做做看\tB\t0\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"), "1\t" + Ref(x) + "@$深\r\n");
    EXPECT_EQ(book.All("other.dat"), store.bytes);
    EXPECT_EQ(book.Messages(), std::vector<std::string>{"\"<wd>/book/数学同步/单元/a/b/c/d/e/f\" 太深: 目录最多9级, "
                                                        "其中的文件夹和知识文件都没有处理 !"});
    EXPECT_EQ(book.ui.Failures(), 1);
}

// A link that leads back to a folder being walked, or to one above the
// walk's first folder, is passed over; one that leads elsewhere is walked as
// the folder it names.
TEST(KnowledgeFolder, LinksBackToAFolderOnTheWalksPathAreNotFollowed) {
    KnowledgeBook book;
    book.Add("单元/甲/知识理解1.txt", "##c.dms##@$甲");
    book.Add("单元/甲/c.dms", "C");
    book.AddFolder("单元/乙");
    book.Add("单元/子/知识理解1.txt", "##b.dms##@$子");
    book.Add("单元/子/b.dms", "B");
    std::filesystem::path unit = book.folder.path() / "book" / HostName("数学同步") / HostName("单元");
    std::filesystem::create_directory_symlink(std::filesystem::path("..") / HostName("甲"),
                                              unit / HostName("乙") / HostName("别名"));
    std::filesystem::create_directory_symlink("..", unit / HostName("子") / HostName("回"));
    std::filesystem::create_directory_symlink(std::filesystem::path("..") / "..", unit / HostName("乙") / HostName("上"));
    book.Walk();

    // In byte order: 甲 (BC D7), 乙 (D2 D2), 子 (D7 D3); 别名 (B1 F0) before 上 (C9 CF);
    // 回 (BB D8) before 知识理解1.txt (D6 AA).
    ExpectedStore store;
    std::uint32_t first = store.Plain(3, "c", "C");
    std::uint32_t viaLink = store.Plain(3, "c", "C");
    std::uint32_t last = store.Plain(3, "b", "B");
    EXPECT_EQ(book.All("Menu.txt"), std::string(kFolderLine) +
                                        "4\t甲\t0\t\r\n"
                                        "5\t动手做做看\tB\t0\r\n"
                                        "4\t乙\t0\t\r\n"
                                        "5\t别名\t0\t\r\n"
                                        "6\t动手做做看\tB\t1\r\n"
                                        "4\t子\t0\t\r\n"
                                        "5\t动手做做看\tB\t2\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"),
              "1\t" + Ref(first) + "@$甲\r\n1\t" + Ref(viaLink) + "@$甲\r\n1\t" + Ref(last) + "@$子\r\n");
    EXPECT_EQ(book.All("other.dat"), store.bytes);
    EXPECT_EQ(book.Messages(), (std::vector<std::string>{
                                   "\"<wd>/book/数学同步/单元/乙/上\" 指回正在处理的文件夹, 没有进入 !",
                                   "\"<wd>/book/数学同步/单元/子/回\" 指回正在处理的文件夹, 没有进入 !"}));
    EXPECT_EQ(book.ui.Failures(), 0);
}

TEST(KnowledgeFolder, ThatCannotBeListedKeepsItsBranchLine) {
    KnowledgeBook book;
    book.Walk("没有");
    EXPECT_EQ(book.All("Menu.txt"), "3	没有	0	\r\n");
    EXPECT_EQ(book.All("ZhuKu.txt"), "");
}

}  // namespace
}  // namespace quendra
