#include "command_line.h"

#include "app_state.h"
#include "build_progress.h"
#include "host_path.h"
#include "setting_names.h"
#include "source_date.h"
#include "steps.h"
#include "text_encoding.h"
#include "working_folder_lock.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace quendra {
namespace {

std::string SettingNames(std::span<const NamedSetting> settings) {
    std::string names;
    for (const NamedSetting& setting : settings) names += (names.empty() ? "" : "|") + GbkToUtf8(setting.name);
    return names;
}

struct Invocation {
    std::optional<std::string> sheetPath;
    std::optional<std::string> coverPath;
    std::uint8_t aidType = kAidGuide;
    std::uint8_t schoolStage = kStageJunior;
    std::optional<std::string> packagePath;
    std::optional<std::uint32_t> entryOffset;
    bool stepOptions = false;  // --sheet, --cover, --aid or --stage given
    std::vector<const StepInfo*> steps;
    bool help = false;
};

// Steps that cannot run without a path that only an option gives; the
// dialog's fields stand where the editor sees them, the options do not.
struct NeededPath {
    std::string_view step;  // ASCII name
    std::string_view option;
    std::string_view what;
};

constexpr std::array kNeededPaths{
    NeededPath{"sheets", "--sheet", "the catalogue workbook"},
    NeededPath{"merge", "--sheet", "the catalogue workbook"},
    NeededPath{"package", "--sheet", "the catalogue workbook"},
    NeededPath{"test", "--package", "the package"},
};

// A path from the command line as the dialog's file chooser would give it:
// full, in the core's form. An empty one stays empty, like an empty field.
std::string FullCorePath(const std::string& hostPath) {
    if (hostPath.empty()) return {};
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(hostPath, error);
    return CorePath(error ? hostPath : full.string());
}

std::optional<std::uint32_t> ParseOffset(std::string_view value) {
    std::uint32_t offset = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), offset);
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return offset;
}

// Reads the arguments into `invocation`; returns an error text (UTF-8) for a
// usage error, or nothing.
std::optional<std::string> Parse(const std::vector<std::string>& args, Invocation& invocation) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            invocation.help = true;
            return std::nullopt;
        }
        bool takesValue = arg == "--sheet" || arg == "--cover" || arg == "--aid" || arg == "--stage" ||
                          arg == "--package" || arg == "--entry-offset";
        if (takesValue && i + 1 == args.size()) return "option " + arg + " needs a value";
        invocation.stepOptions |= takesValue && arg != "--package" && arg != "--entry-offset";
        if (arg == "--sheet") {
            invocation.sheetPath = FullCorePath(args[++i]);
        } else if (arg == "--cover") {
            invocation.coverPath = FullCorePath(args[++i]);
        } else if (arg == "--package") {
            invocation.packagePath = FullCorePath(args[++i]);
        } else if (arg == "--entry-offset") {
            const std::string& value = args[++i];
            invocation.entryOffset = ParseOffset(value);
            if (!invocation.entryOffset) return "invalid value for " + arg + ": " + value;
        } else if (arg == "--aid" || arg == "--stage") {
            const std::string& value = args[++i];
            std::optional<std::uint8_t> setting = SettingValueOf(arg == "--aid" ? AidTypeNames() : SchoolStageNames(),
                                                                 Utf8ToGbk(value));
            if (!setting) return "unknown value for " + arg + ": " + value;
            (arg == "--aid" ? invocation.aidType : invocation.schoolStage) = *setting;
        } else if (arg == "all") {
            for (const StepInfo& step : Steps()) {
                if (step.onEditorsRoad) invocation.steps.push_back(&step);
            }
        } else if (const StepInfo* step = FindStep(Utf8ToGbk(arg)); step != nullptr && !arg.starts_with("-")) {
            invocation.steps.push_back(step);
        } else {
            return (arg.starts_with("-") ? "unknown option: " : "unknown step: ") + arg;
        }
    }
    return std::nullopt;
}

// Every step keeps its files in "all" below the working folder, which the
// builder does not make. Without it each step would fail file by file; one
// line that names the folder says it once. True when the folder is there.
bool CheckAllFolder(const std::string& workDir) {
    std::error_code error;
    // The steps build their paths with '\' as the separator, so a working
    // folder whose own path holds one names another folder to them.
    if (std::string host = std::filesystem::current_path(error).string(); host.find('\\') != std::string::npos) {
        std::fprintf(stderr, "quendra: the path of the working folder %s holds a backslash, which the steps read as a "
                     "folder separator; work in a folder whose path holds none\n", host.c_str());
        return false;
    }
    std::string allFolder = HostPath(workDir + "\\all");
    if (std::filesystem::is_directory(allFolder, error)) return true;
    bool exists = std::filesystem::exists(std::filesystem::symlink_status(allFolder, error));
    std::fprintf(stderr, "quendra: %s %s; the steps keep their files in the folder \"all\" below the working folder\n",
                 allFolder.c_str(), exists ? "is not a folder" : "does not exist");
    return false;
}

// A variable of the environment that is set and not empty; else null.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The dialog takes the settings of the step "test" that the options leave
// open from the environment.
std::optional<std::string> ReadTestSettingsFromEnvironment(Invocation& invocation) {
    const char* package = Variable("QUENDRA_TEST_PACKAGE");
    if (package != nullptr && !invocation.packagePath) invocation.packagePath = FullCorePath(package);
    const char* offset = Variable("QUENDRA_TEST_ENTRY_OFFSET");
    if (offset != nullptr && !invocation.entryOffset) {
        invocation.entryOffset = ParseOffset(offset);
        if (!invocation.entryOffset) return std::string("invalid value for QUENDRA_TEST_ENTRY_OFFSET: ") + offset;
    }
    return std::nullopt;
}

// The first step that needs a path its option did not give. "--sheet" given
// empty is the dialog's empty field, which the step itself refuses; a
// package named by nothing is no package.
std::optional<std::string> MissingPath(const Invocation& invocation) {
    for (const StepInfo* step : invocation.steps) {
        for (const NeededPath& needed : kNeededPaths) {
            if (step->asciiName != needed.step) continue;
            bool given = needed.option == "--sheet" ? invocation.sheetPath.has_value()
                                                    : !invocation.packagePath.value_or("").empty();
            if (given) continue;
            std::string caption = GbkToUtf8(step->caption);
            return "step " + std::string(step->asciiName) + (caption == step->asciiName ? "" : " (" + caption + ")") +
                   " needs " + std::string(needed.what) + ": give it with " + std::string(needed.option) + " PATH";
        }
    }
    return std::nullopt;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "quendra: %s\nTry 'quendra --help' for the options and steps.\n", error.c_str());
    return kExitUsage;
}

}  // namespace

std::string UsageText() {
    std::string text =
        "usage: quendra [--sheet PATH] [--cover PATH] [--aid " + SettingNames(AidTypeNames()) + "]\n"
        "               [--stage " + SettingNames(SchoolStageNames()) + "]\n"
        "               [--package PATH] [--entry-offset N] STEP...\n"
        "Runs the steps in the current folder, the working folder, whose folder \"all\"\n"
        "holds the intermediate files.\n"
        "Without a step it opens the main dialog, whose hidden step \"test\" takes the\n"
        "last two options, else QUENDRA_TEST_PACKAGE and QUENDRA_TEST_ENTRY_OFFSET.\n"
        "\n"
        "  --sheet PATH        the catalogue workbook (.xls)\n"
        "  --cover PATH        the cover picture (.png)\n"
        "  --aid NAME          the teaching-aid type (default " + GbkToUtf8(SettingNameOf(AidTypeNames(), kAidGuide)) + ")\n"
        "  --stage NAME        the school stage (default " + GbkToUtf8(SettingNameOf(SchoolStageNames(), kStageJunior)) + ")\n"
        "  --package PATH      the package whose entry the step \"test\" reads\n"
        "  --entry-offset N    the offset of that scrambled entry in the package\n"
        "\n"
        "Steps, by button caption or name:\n";
    for (const StepInfo& step : Steps()) {
        text += "  " + std::string(step.asciiName) + std::string(20 - std::min<std::size_t>(step.asciiName.size(), 19), ' ') +
                GbkToUtf8(step.caption) + "\n";
    }
    text += "  all                 every step of a whole book build, in the editor's order\n";
    return text;
}

int RunCommandLine(const std::vector<std::string>& args, UserInterface& ui, const OpenDialog& openDialog) {
    Invocation invocation;
    if (std::optional<std::string> error = Parse(args, invocation)) return UsageError(*error);
    if (invocation.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitCompleted;
    }
    if (std::optional<std::string> problem = SourceDateEpochProblem()) return UsageError(*problem);
    if (invocation.steps.empty() && openDialog && !invocation.stepOptions) {
        if (std::optional<std::string> error = ReadTestSettingsFromEnvironment(invocation)) return UsageError(*error);
        return openDialog(invocation.packagePath.value_or(""), invocation.entryOffset.value_or(0));
    }
    if (invocation.steps.empty()) return UsageError("no step given");
    if (std::optional<std::string> missing = MissingPath(invocation)) return UsageError(*missing);
    AppState app(ui, CurrentWorkingFolder());
    if (!CheckAllFolder(app.workDir)) return kExitEndedEarly;
    // Held until the process ends: two runs in one folder would mix their books.
    WorkingFolderLock lock(app.workDir);
    if (FileLock::Outcome outcome = lock.Take(); outcome != FileLock::Outcome::kTaken) {
        // A lock that cannot be had at all does not stop the build.
        bool heldElsewhere = outcome == FileLock::Outcome::kHeldElsewhere;
        std::fprintf(stderr, "quendra: %s%s\n", heldElsewhere ? "" : "warning: ",
                     GbkToUtf8(lock.Problem(outcome)).c_str());
        if (heldElsewhere) return kExitEndedEarly;
    }
    app.folderLock = &lock;
    app.sheetPath = invocation.sheetPath.value_or("");
    app.coverPath = invocation.coverPath.value_or("");
    app.aidType = invocation.aidType;
    app.schoolStage = invocation.schoolStage;
    app.packagePath = invocation.packagePath.value_or("");
    app.entryOffset = invocation.entryOffset.value_or(0);
    BuildProgress progress(stderr, static_cast<int>(invocation.steps.size()));
    for (const StepInfo* step : invocation.steps) {
        // The dialog goes on after a file that could not be read or written,
        // or after something of the book was left out; without a window the
        // step counts as ended early.
        int failuresBefore = ui.Failures();
        progress.Begin(*step);
        bool completed = step->run(app) == StepOutcome::kCompleted && ui.Failures() == failuresBefore;
        progress.End(completed);
        if (!completed) return kExitEndedEarly;
    }
    return kExitCompleted;
}

}  // namespace quendra
