/*
 * Checks that BuildProgress writes its lines to a pseudo-terminal and nothing at all to a
 * temporary file. ShowTwoSteps announces a twelve-step build in which one step completes and one
 * ends early. So the terminal should show step 1 with its caption and name and then "done", and
 * step 2 "ended early". Both steps take too little time to show as more than 0.0 s.
 */
#include "build_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace quendra {
namespace {

StepOutcome Nothing(AppState&) { return StepOutcome::kCompleted; }

const StepInfo kFormat{"格式化文本", "format", true, Nothing};

void ShowTwoSteps(std::FILE* out) {
    BuildProgress progress(out, 12);
    progress.Begin(kFormat);
    progress.End(true);
    progress.Begin(kFormat);
    progress.End(false);
    std::fflush(out);
}

TEST(BuildProgress, TerminalSeesEachStepAndItsTime) {
    // The master end of a pseudo-terminal reads what is written to its slave, which is opened by
    // name below, so isatty reports a terminal.
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    std::FILE* out = std::fopen(ptsname(terminal), "w");
    ASSERT_NE(out, nullptr);
    ShowTwoSteps(out);
    std::fclose(out);

    // The terminal may hand the lines over in pieces: read until all four
    // are there or nothing more comes.
    std::string shown;
    pollfd waiting{terminal, POLLIN, 0};
    // Each wait lasts at most 2000 ms, so a missing line ends the loop instead of hanging the
    // test.
    while (std::ranges::count(shown, '\n') < 4 && poll(&waiting, 1, 2000) > 0) {
        char piece[512];
        ssize_t length = read(terminal, piece, sizeof piece);
        if (length <= 0) break;
        shown.append(piece, static_cast<std::size_t>(length));
    }
    close(terminal);
    // The terminal turns each line end into CR LF.
    EXPECT_NE(shown.find("quendra: [1/12] \xE6\xA0\xBC\xE5\xBC\x8F\xE5\x8C\x96\xE6\x96\x87\xE6\x9C\xAC (format)\r\n"),
              std::string::npos) << shown;
    EXPECT_NE(shown.find("quendra: [1/12] done after 0.0 s\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("quendra: [2/12] ended early after 0.0 s\r\n"), std::string::npos) << shown;
}

TEST(BuildProgress, FileOrPipeSeesNothing) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ShowTwoSteps(out);
    // A position of 0 means not one byte reached the file, because a tmpfile is no terminal.
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace quendra
