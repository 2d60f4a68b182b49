#include "command_line.h"

#include "app_state.h"
#include "build_progress.h"
#include "display_names.h"
#include "host_path.h"
#include "setting_names.h"
#include "source_date.h"
#include "step_names.h"
#include "steps.h"
#include "text_encoding.h"
#include "working_folder_lock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include <getopt.h>

namespace quendra {
namespace {

std::string SettingNames(std::span<const NamedSetting> settings) {
    std::string names;
    for (const NamedSetting& setting : settings) names += (names.empty() ? "" : "|") + GbkToUtf8(setting.name);
    return names;
}

// What the arguments ask for besides the steps.
enum class Asked { kSteps, kHelp, kVersion };

struct Invocation {
    std::optional<std::string> sheetPath;
    std::optional<std::string> coverPath;
    std::uint8_t aidType = kAidGuide;
    std::uint8_t schoolStage = kStageJunior;
    std::optional<std::string> packagePath;
    std::optional<std::uint32_t> entryOffset;
    bool stepOptions = false;  // --sheet, --cover, --aid or --stage given
    std::vector<const StepInfo*> steps;
    Asked asked = Asked::kSteps;
};

// Steps that cannot run without a path that only an option gives; the
// dialog's fields stand where the editor sees them, the options do not.
// Every step that reads the catalogue workbook's folder needs --sheet.
struct NeededPath {
    StepId step;
    std::string_view option;
    std::string_view what;
};

constexpr std::string_view kCatalogueWorkbook = "the catalogue workbook";
constexpr std::array kNeededPaths{
    NeededPath{StepId::kSheets, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kVocabulary, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kFormat, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kDocs, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kMerge, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kPackage, "--sheet", kCatalogueWorkbook},
    NeededPath{StepId::kTest, "--package", "the package"},
};

// The options' ids: getopt_long's values, above every character but for
// the short -h.
enum OptionId : int {
    kHelpOption = 'h',
    kVersionOption = 0x100,
    kSheetOption,
    kCoverOption,
    kAidOption,
    kStageOption,
    kPackageOption,
    kEntryOffsetOption,
};

constexpr std::array<option, 9> kOptions{{
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"sheet", required_argument, nullptr, kSheetOption},
    {"cover", required_argument, nullptr, kCoverOption},
    {"aid", required_argument, nullptr, kAidOption},
    {"stage", required_argument, nullptr, kStageOption},
    {"package", required_argument, nullptr, kPackageOption},
    {"entry-offset", required_argument, nullptr, kEntryOffsetOption},
    {nullptr, 0, nullptr, 0},
}};

// Steps and options in the order given ('-'), getopt_long's own messages
// off (':'): the parser says what was wrong in its own words.
constexpr const char* kShortOptions = "-:h";
// getopt_long's value for an argument that is not an option.
constexpr int kNotAnOption = 1;

std::string OptionName(int id) {
    for (const option& known : kOptions) {
        if (known.name != nullptr && known.val == id) return std::string("--") + known.name;
    }
    return "-" + std::string(1, static_cast<char>(id));
}

bool IsKnownOption(int id) {
    return std::ranges::any_of(kOptions, [id](const option& known) { return known.name != nullptr && known.val == id; });
}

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

// Takes the value of an option into `invocation`; an error text (UTF-8)
// for a value that cannot be used.
std::optional<std::string> TakeOption(int id, const std::string& value, Invocation& invocation) {
    invocation.stepOptions |= id != kPackageOption && id != kEntryOffsetOption;
    switch (id) {
    case kSheetOption:
        invocation.sheetPath = FullCorePath(value);
        return std::nullopt;
    case kCoverOption:
        invocation.coverPath = FullCorePath(value);
        return std::nullopt;
    case kPackageOption:
        invocation.packagePath = FullCorePath(value);
        return std::nullopt;
    case kEntryOffsetOption:
        invocation.entryOffset = ParseOffset(value);
        if (!invocation.entryOffset) return "invalid value for " + OptionName(id) + ": " + value;
        return std::nullopt;
    default: {
        std::optional<std::uint8_t> setting =
            SettingValueOf(id == kAidOption ? AidTypeNames() : SchoolStageNames(), Utf8ToGbk(value));
        if (!setting) return "unknown value for " + OptionName(id) + ": " + value;
        (id == kAidOption ? invocation.aidType : invocation.schoolStage) = *setting;
        return std::nullopt;
    }
    }
}

// Adds the step that `name` names, or every step of the editor's road for "all".
std::optional<std::string> TakeStep(const std::string& name, Invocation& invocation) {
    if (name == "all") {
        for (const StepInfo& step : Steps()) {
            if (step.onEditorsRoad) invocation.steps.push_back(&step);
        }
        return std::nullopt;
    }
    const StepInfo* step = FindStep(Utf8ToGbk(name));
    if (step == nullptr) return "unknown step: " + name;
    invocation.steps.push_back(step);
    return std::nullopt;
}

// What getopt_long refused: `argument`, whose option `id` (0 when
// getopt_long knows none) is unknown or was given a value it does not take.
std::string Refused(const char* argument, int id) {
    if (id == 0) return std::string("unknown option: ") + argument;
    if (IsKnownOption(id)) return "option " + OptionName(id) + " takes no value";
    return "unknown option: " + OptionName(id);
}

// One argument as getopt_long gave it (`argument` is its text): a step, an
// option with its value, or what getopt_long refused.
std::optional<std::string> TakeArgument(int id, const char* argument, Invocation& invocation) {
    switch (id) {
    case ':':
        return "option " + OptionName(optopt) + " needs a value";
    case '?':
        return Refused(argument, optopt);
    case kNotAnOption:
        return TakeStep(optarg, invocation);
    default:
        return TakeOption(id, optarg, invocation);
    }
}

// Reads the arguments into `invocation`, in their order as Debian's programs
// take them: "--sheet PATH" or "--sheet=PATH", and after "--" only steps.
// Returns an error text (UTF-8) for a usage error, or nothing; --help and
// --version end the reading.
std::optional<std::string> Parse(const std::vector<std::string>& args, Invocation& invocation) {
    std::vector<std::string> texts{"quendra"};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(texts.size());
    optind = 0;  // a fresh scan, also when the command line is read again
    for (int id = 0; (id = getopt_long(argc, argv.data(), kShortOptions, kOptions.data(), nullptr)) != -1;) {
        if (id == kHelpOption || id == kVersionOption) {
            invocation.asked = id == kHelpOption ? Asked::kHelp : Asked::kVersion;
            return std::nullopt;
        }
        if (std::optional<std::string> error = TakeArgument(id, argv[optind - 1], invocation)) return error;
    }
    for (int i = optind; i < argc; ++i) {
        if (std::optional<std::string> error = TakeStep(argv[i], invocation)) return error;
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

// "step NAME (CAPTION)", the caption left out where it is the name (UTF-8).
std::string StepLabel(const StepInfo& step) {
    std::string caption = GbkToUtf8(step.caption);
    return "step " + std::string(step.asciiName) + (caption == step.asciiName ? "" : " (" + caption + ")");
}

// The first step that needs a path its option did not give. "--sheet" given
// empty is the dialog's empty field, which the step itself refuses; a
// package named by nothing is no package.
std::optional<std::string> MissingPath(const Invocation& invocation) {
    for (const StepInfo* step : invocation.steps) {
        for (const NeededPath& needed : kNeededPaths) {
            if (step->asciiName != NameOf(needed.step).asciiName) continue;
            bool given = needed.option == "--sheet" ? invocation.sheetPath.has_value()
                                                    : !invocation.packagePath.value_or("").empty();
            if (given) continue;
            return StepLabel(*step) + " needs " + std::string(needed.what) + ": give it with " +
                   std::string(needed.option) + " PATH";
        }
    }
    return std::nullopt;
}

// One line per option of kNeededPaths, with the steps that need it.
std::string NeededOptionsText() {
    std::vector<std::string_view> options;
    for (const NeededPath& needed : kNeededPaths) {
        if (std::ranges::find(options, needed.option) == options.end()) options.push_back(needed.option);
    }
    std::string text;
    for (std::string_view option : options) {
        std::string steps;
        for (const NeededPath& needed : kNeededPaths) {
            if (needed.option == option) steps += (steps.empty() ? "" : ", ") + std::string(NameOf(needed.step).asciiName);
        }
        text += "  " + std::string(option) + std::string(20 - option.size(), ' ') + steps + "\n";
    }
    return text;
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
        "       quendra --help | --version\n"
        "Runs the steps in the current folder, the working folder. It holds the folder\n"
        "\"all\" for the intermediate files, the display names \"" + GbkToUtf8(kDisplayNameConfigName) + "\" (an empty\n"
        "file renames nothing) and the batch file \"hfm.bat\" of the Huffman table tool;\n"
        "the step docs runs the converter \"Quillar\" there. The book lies in the\n"
        "folder of the catalogue workbook, where the package is written.\n"
        "Without a step it opens the main dialog, whose hidden step \"test\" takes the\n"
        "options --package and --entry-offset, else QUENDRA_TEST_PACKAGE and\n"
        "QUENDRA_TEST_ENTRY_OFFSET.\n"
        "\n"
        "  --sheet PATH        the catalogue workbook (.xls)\n"
        "  --cover PATH        the cover picture (.png)\n"
        "  --aid NAME          the teaching-aid type (default " + GbkToUtf8(SettingNameOf(AidTypeNames(), kAidGuide)) + ")\n"
        "  --stage NAME        the school stage (default " + GbkToUtf8(SettingNameOf(SchoolStageNames(), kStageJunior)) + ")\n"
        "  --package PATH      the package whose entry the step \"test\" reads\n"
        "  --entry-offset N    the offset of that scrambled entry in the package\n"
        "  -h, --help          show this text\n"
        "  --version           show the version\n"
        "\n"
        "Steps, by button caption or name:\n";
    for (const StepInfo& step : Steps()) {
        text += "  " + std::string(step.asciiName) + std::string(20 - std::min<std::size_t>(step.asciiName.size(), 19), ' ') +
                GbkToUtf8(step.caption) + "\n";
    }
    text += "  all                 every step of a whole book build, in the editor's order\n"
            "\n"
            "The options that steps cannot run without:\n" +
            NeededOptionsText() +
            "\n"
            "Exit status: 0 when every step ran to its end; 1 when \"all\" is missing,\n"
            "another run holds the working folder, or a step ended early (a file could\n"
            "not be read or written, or something of the book was left out, cut or\n"
            "stopped; no later step runs); 2 for a usage error.\n";
    return text;
}

std::string VersionText() { return "quendra " QUENDRA_VERSION "\n"; }

int RunCommandLine(const std::vector<std::string>& args, UserInterface& ui, const OpenDialog& openDialog) {
    Invocation invocation;
    if (std::optional<std::string> error = Parse(args, invocation)) return UsageError(*error);
    if (invocation.asked != Asked::kSteps) {
        std::fputs(invocation.asked == Asked::kHelp ? UsageText().c_str() : VersionText().c_str(), stdout);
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
        if (!completed) {
            // The last line of every run that stopped, in a log as on a terminal.
            std::fprintf(stderr, "quendra: the run ended early, in %s\n", StepLabel(*step).c_str());
            return kExitEndedEarly;
        }
    }
    return kExitCompleted;
}

}  // namespace quendra
