#include "build_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    std::FILE* out = std::fopen(ptsname(terminal), "w");
    ASSERT_NE(out, nullptr);
    ShowTwoSteps(out);
    std::fclose(out);

    std::string shown(4096, '\0');
    ssize_t length = read(terminal, shown.data(), shown.size());
    close(terminal);
    ASSERT_GT(length, 0);
    shown.resize(static_cast<std::size_t>(length));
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
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace quendra
