#include "book_path.h"

#include "host_path.h"
#include "test_support.h"
#include "unprivileged_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::HandToUnprivilegedUser;
using testing::HostName;
using testing::RunUnprivileged;
using testing::TempFolder;
using testing::WriteFile;
using namespace std::string_view_literals;

struct NameCase {
    std::string_view name;  // what the book's content adds below the book's folder
    BookPathFault fault;
};

// Names as catalogue cells and documents give them, below "\book".
const NameCase kNames[] = {
    {"\\Orvande文档\\第一课.txt"sv, BookPathFault::kNone},
    {"\\Orvande文档\\sub\\第一课.txt"sv, BookPathFault::kNone},
    {"\\Orvande文档\\sub/pic.gif"sv, BookPathFault::kNone},
    {"\\Orvande文档\\..\\课文\\a.mp3"sv, BookPathFault::kNone},  // stays in the book
    {"\\Orvande文档\\.\\a.gif"sv, BookPathFault::kNone},
    {"\\数学同步\\第一章\\"sv, BookPathFault::kNone},
    {"\\Orvande文档\\乗\\a.gif"sv, BookPathFault::kNone},  // 乗 ends in 0x5C: a character, not a separator
    {"\\Orvande文档\\乗..\\a.gif"sv, BookPathFault::kNone},
    {"\\Orvande文档\\..\\..\\secret.txt"sv, BookPathFault::kLeavesBook},
    {"\\Orvande文档\\../../../../etc/os-release"sv, BookPathFault::kLeavesBook},
    {"\\Orvande文档\\sub\\..\\..\\..\\secret"sv, BookPathFault::kLeavesBook},
    {"\\.."sv, BookPathFault::kLeavesBook},
    {"-sibling\\a.txt"sv, BookPathFault::kLeavesBook},  // "\book-sibling" only begins alike
    {"\\实验室\\/etc/os-release"sv, BookPathFault::kAbsolute},
    {"\\课文\\\\\\server\\share\\a"sv, BookPathFault::kAbsolute},
    {"\\VX\\C:\\Windows\\a.phx"sv, BookPathFault::kAbsolute},
    {"\\实验室\\../../etc/os-release\0.wtb"sv, BookPathFault::kControlByte},
    {"\\Orvande文档\\a\rb.gif"sv, BookPathFault::kControlByte},
    {"\\Orvande文档\\a\x7F.gif"sv, BookPathFault::kControlByte},
    {"\\Orvande文档\\\x01..\\a.gif"sv, BookPathFault::kControlByte},
};

TEST(BookPath, NamesAreCheckedAsPathsBelowTheBooksFolder) {
    for (const NameCase& row : kNames) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CheckBookPathName("\\w\\book", "\\w\\book" + std::string(row.name)), row.fault);
    }
}

// A book folder with a file, a folder, links inside and out, and a FIFO; a
// secret file beside the book. Each test runs by both ways of opening.
class BookFolderTest : public ::testing::TestWithParam<BeneathOpen> {
protected:
    BookFolderTest() {
        fs::create_directories(Book() / "sub");
        WriteFile(Book() / "sub" / "a.txt", "inside");
        WriteFile(Book() / "sub" / "Upper.TXT", "spelled");
        WriteFile(temp_.path() / "secret.txt", "secret");
        fs::create_directory_symlink(temp_.path(), Book() / "out");
        fs::create_symlink(temp_.path() / "secret.txt", Book() / "secret.txt");
        fs::create_symlink(Book() / "sub" / "a.txt", Book() / "inside.txt");
        fs::create_directory_symlink("sub", Book() / "same");
        mkfifo((Book() / "doc.txt").c_str(), 0600);
        book_.emplace(BookCore(), GetParam());
    }
    fs::path Book() const { return temp_.path() / "book"; }
    std::string BookCore() const { return temp_.CorePath() + "\\book"; }

    OpenedBookFile Open(std::string_view name) {
        return OpenBookFileForReading(*book_, BookCore() + "\\" + std::string(name));
    }

    static std::string ReadAll(int descriptor) {
        std::string bytes(64, '\0');
        ssize_t got = read(descriptor, bytes.data(), bytes.size());
        close(descriptor);
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }

    // The names of the folder's entries; "refused" and no names for a fault.
    std::vector<std::string> List(std::string_view name) {
        OpenedBookFolder opened = OpenBookFolder(*book_, BookCore() + "\\" + std::string(name));
        if (opened.fault != BookPathFault::kNone) return {"refused"};
        std::vector<std::string> names;
        for (const FolderEntry& entry : ListOpenFolder(opened.descriptor).entries) names.push_back(entry.name);
        return names;
    }

    TempFolder temp_;
    std::optional<BookFolder> book_;  // opened once the folder is there
};

INSTANTIATE_TEST_SUITE_P(BothWays, BookFolderTest,
                         ::testing::Values(BeneathOpen::kKernelWhereItCan, BeneathOpen::kCheckWhatOpened),
                         [](const ::testing::TestParamInfo<BeneathOpen>& way) {
                             return way.param == BeneathOpen::kKernelWhereItCan ? "Kernel" : "CheckWhatOpened";
                         });

TEST_P(BookFolderTest, OpensRegularFilesInsideAndLinksThatStayInside) {
    const struct {
        const char* name;
        const char* bytes;
    } rows[] = {
        {"sub\\a.txt", "inside"},        {"inside.txt", "inside"},  // a link written from the root
        {"same\\a.txt", "inside"},       {"sub\\..\\sub\\a.txt", "inside"},
        {"sub\\upper.txt", "spelled"},  // found as the host spells it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenedBookFile opened = Open(row.name);
        ASSERT_EQ(opened.fault, BookPathFault::kNone);
        ASSERT_GE(opened.descriptor, 0);
        EXPECT_EQ(opened.size, std::string_view(row.bytes).size());
        EXPECT_EQ(ReadAll(opened.descriptor), row.bytes);
    }
}

TEST_P(BookFolderTest, RefusesWhatLeadsOutOrIsNoFile) {
    const struct {
        const char* name;
        BookPathFault fault;
    } rows[] = {
        {"secret.txt", BookPathFault::kLinkLeavesBook},
        {"out\\secret.txt", BookPathFault::kLinkLeavesBook},
        {"same\\..\\..\\secret.txt", BookPathFault::kLeavesBook},
        {"doc.txt", BookPathFault::kNotRegularFile},  // a FIFO: opening it never waits
        {"sub", BookPathFault::kNone},                // a folder opens nothing: "not open" as before
        {"missing.txt", BookPathFault::kNone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenedBookFile opened = Open(row.name);
        EXPECT_EQ(opened.fault, row.fault);
        EXPECT_EQ(opened.descriptor, -1);
    }
}

TEST_P(BookFolderTest, ListsFoldersInsideAndRefusesTheRest) {
    EXPECT_EQ(List("same\\"), (std::vector<std::string>{"Upper.TXT", "a.txt"}));
    EXPECT_EQ(List(""), (std::vector<std::string>{"doc.txt", "inside.txt", "out", "same", "secret.txt", "sub"}));
    EXPECT_EQ(List("out\\"), std::vector<std::string>{"refused"});
    OpenedBookFolder none = OpenBookFolder(*book_, BookCore() + "\\none\\");
    EXPECT_EQ(none.descriptor, -1);
    EXPECT_TRUE(none.missing);
}

// The book's folder itself reached through a link is still the book.
TEST_P(BookFolderTest, ABookFolderReachedThroughALinkHoldsItsFiles) {
    fs::create_directory_symlink(Book(), temp_.path() / "link-to-book");
    BookFolder book(temp_.CorePath() + "\\link-to-book", GetParam());
    OpenedBookFile opened = OpenBookFileForReading(book, book.Path() + "\\sub\\a.txt");
    ASSERT_GE(opened.descriptor, 0);
    EXPECT_EQ(ReadAll(opened.descriptor), "inside");
}

// A book folder that cannot be opened makes its folders unreadable, not
// missing: the listing's "not open" says so rather than the folder's absence.
TEST_P(BookFolderTest, AFolderOfABookThatCannotBeOpenedIsNotMissing) {
    HandToUnprivilegedUser(temp_.path());
    fs::permissions(temp_.path(), fs::perms::none);
    const std::optional<std::string> seen = RunUnprivileged([&] {
        BookFolder book(BookCore(), GetParam());
        OpenedBookFolder opened = OpenBookFolder(book, BookCore() + "\\sub\\");
        return std::string(opened.missing ? "missing" : "present") + ", " + std::to_string(opened.descriptor);
    });
    fs::permissions(temp_.path(), fs::perms::owner_all);
    EXPECT_EQ(seen, "present, -1");
}

// Another user swaps a folder of the book for a link to the outside and
// back, again and again, while the book is read: what is opened or listed
// is never the outside's, whichever moment the swap falls on.
TEST_P(BookFolderTest, AFolderSwappedForALinkMeanwhileNeverLeadsOut) {
    fs::create_directories(temp_.path() / "outside" / "swap");
    WriteFile(temp_.path() / "outside" / "swap" / "a.txt", "secret");
    WriteFile(temp_.path() / "outside" / "swap" / "outside-name", "");
    fs::create_directories(Book() / "swap");
    WriteFile(Book() / "swap" / "a.txt", "inside");
    fs::create_directory_symlink(temp_.path() / "outside" / "swap", Book() / "swapped");
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done) {
            syscall(SYS_renameat2, AT_FDCWD, (Book() / "swap").c_str(), AT_FDCWD, (Book() / "swapped").c_str(),
                    RENAME_EXCHANGE);
        }
    });
    int read = 0;
    int listed = 0;
    for (int round = 0; round < 4000; ++round) {
        OpenedBookFile opened = Open("swap\\a.txt");
        if (opened.descriptor >= 0) {
            ++read;
            EXPECT_EQ(ReadAll(opened.descriptor), "inside");
        }
        std::vector<std::string> names = List("swap\\");
        if (names == std::vector<std::string>{"a.txt"}) ++listed;
        EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"a.txt"} ||
                    names == std::vector<std::string>{"refused"});
    }
    done = true;
    swapper.join();
    EXPECT_GT(read, 0);
    EXPECT_GT(listed, 0);
}

}  // namespace
}  // namespace quendra
