// Books made at random (generated_book.h), each built by `quendra all` in a
// working folder of its own as an editor runs it, and judged: a run that
// ends with exit 1 must say why on standard error, a run that ends with
// exit 0 must have made a package with every property of
// road_properties.h, and only a book with an input that may be refused
// (generated_book.h) may end with exit 1.
//
// Environment, for longer runs and for running one book again:
//   QUENDRA_PROPERTY_SEED      seed of the first book (the next ones count up)
//   QUENDRA_PROPERTY_BOOKS     number of books, shared among the shards
//   QUENDRA_PROPERTY_FEATURES  comma-separated book features to make ("all");
//                              the books of even seeds make only those of
//                              them that must be built whole, so that half
//                              the books check the road on books that must
//                              succeed
//   QUENDRA_PROPERTY_SIZE      how big a book grows (1 is small)
//   QUENDRA_PROPERTY_KEEP      set: keep every book, not only the failing ones
// A failing book's working folder is kept below property-failures in the
// build folder, and the message says how to build it again.
#include "generated_book.h"
#include "road_properties.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::BookFeature;
using testing::BookFeatures;
using testing::GeneratedBook;

constexpr int kShards = 4;
constexpr const char* kEpoch = "SOURCE_DATE_EPOCH=1700000000";

struct Settings {
    std::uint64_t seed = 20240601;
    int books = QUENDRA_PROPERTY_BOOKS;
    std::string features = QUENDRA_PROPERTY_FEATURES;
    int size = 1;
};

Settings FromEnvironment() {
    Settings settings;
    if (const char* seed = std::getenv("QUENDRA_PROPERTY_SEED")) settings.seed = std::stoull(seed);
    if (const char* books = std::getenv("QUENDRA_PROPERTY_BOOKS")) settings.books = std::stoi(books);
    if (const char* features = std::getenv("QUENDRA_PROPERTY_FEATURES")) settings.features = features;
    if (const char* size = std::getenv("QUENDRA_PROPERTY_SIZE")) settings.size = std::stoi(size);
    return settings;
}

// Runs quendra in the working folder with its standard error in a file.
int RunQuendra(const fs::path& folder, const std::vector<std::string>& args, const fs::path& errors) {
    std::vector<std::string> argv{QUENDRA_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    for (std::string& arg : argv) argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> environment{kEpoch};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("SOURCE_DATE_EPOCH=")) environment.emplace_back(*variable);
    }
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment) environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int started = posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The book of an even seed keeps to the inputs that must be built whole.
BookFeatures FeaturesOfBook(BookFeatures features, std::uint64_t seed) {
    if (seed % 2 != 0) return features;
    for (unsigned f = 0; f < static_cast<unsigned>(BookFeature::kCount); ++f) {
        if (testing::MayBeRefused(static_cast<BookFeature>(f))) features.on.reset(f);
    }
    return features;
}

// The names of the features switched on, as QUENDRA_PROPERTY_FEATURES takes them.
std::string SwitchedOn(const BookFeatures& features) {
    std::string list;
    for (unsigned f = 0; f < static_cast<unsigned>(BookFeature::kCount); ++f) {
        if (features.on.test(f)) list += (list.empty() ? "" : ",") + std::string(testing::BookFeatureName(static_cast<BookFeature>(f)));
    }
    return list;
}

std::string FeatureList(const std::vector<BookFeature>& features) {
    std::string list;
    for (BookFeature feature : features) list += (list.empty() ? "" : ",") + std::string(testing::BookFeatureName(feature));
    return list.empty() ? "none" : list;
}

// The faults of one built book: its exit status against what it made.
std::vector<std::string> Judge(int status, const std::string& errors, const GeneratedBook& book, const fs::path& folder) {
    if (status == 0) return testing::RoadFaults(folder, book);
    if (status != 1) return {"exit status " + std::to_string(status)};
    if (errors.empty()) return {"exit 1 without a word on standard error"};
    if (std::ranges::none_of(book.featuresUsed, testing::MayBeRefused)) {
        return {"a book within every rule ended with exit 1: " + errors};
    }
    return {};
}

class BookProperty : public ::testing::TestWithParam<int> {};

TEST_P(BookProperty, EveryBookIsBuiltWholeOrRefusedWithAReason) {
    Settings settings = FromEnvironment();
    std::string error;
    std::optional<BookFeatures> features = testing::ParseBookFeatures(settings.features, error);
    ASSERT_TRUE(features) << error;
    const char* binary = std::getenv("QUENDRA_BINARY_DIR");
    fs::path kept = fs::path(binary != nullptr ? binary : ".") / "property-failures";
    testing::TempFolder scratch;
    int failures = 0;
    for (int n = GetParam(); n < settings.books && failures < 3; n += kShards) {
        std::uint64_t seed = settings.seed + static_cast<std::uint64_t>(n);
        fs::path folder = scratch.path() / ("seed-" + std::to_string(seed));
        fs::create_directories(folder);
        BookFeatures bookFeatures = FeaturesOfBook(*features, seed);
        GeneratedBook book = testing::WriteGeneratedBook(seed, bookFeatures, settings.size, folder, HFM_BAT_PATH);
        std::vector<std::string> args{"--sheet", book.sheetArgument};
        if (!book.coverArgument.empty()) args.insert(args.end(), {"--cover", book.coverArgument});
        args.emplace_back("all");
        fs::path errorsFile = scratch.path() / ("seed-" + std::to_string(seed) + ".stderr");
        int status = RunQuendra(folder, args, errorsFile);
        std::string errors = fs::exists(errorsFile) ? testing::ReadFile(errorsFile) : "";
        std::vector<std::string> faults = Judge(status, errors, book, folder);
        if (faults.empty() && std::getenv("QUENDRA_PROPERTY_KEEP") == nullptr) {
            fs::remove_all(folder);
            continue;
        }
        fs::path keep = kept / ("seed-" + std::to_string(seed));
        fs::remove_all(keep);
        fs::create_directories(keep);
        fs::copy(folder, keep, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        testing::WriteFile(keep / "stderr.txt", errors);
        testing::WriteFile(keep / "book.txt", "seed " + std::to_string(seed) + "\nfeatures used: " +
                                                  FeatureList(book.featuresUsed) + "\nexit " + std::to_string(status) + "\n");
        if (faults.empty()) continue;
        ++failures;
        std::ostringstream message;
        message << "book of seed " << seed << " (features used: " << FeatureList(book.featuresUsed) << "), exit "
                << status << ", kept in " << keep.string() << "\n  build it again: QUENDRA_PROPERTY_SEED=" << seed
                << " QUENDRA_PROPERTY_BOOKS=1 QUENDRA_PROPERTY_FEATURES=" << SwitchedOn(bookFeatures)
                << " QUENDRA_PROPERTY_SIZE=" << settings.size << " " << ::testing::internal::GetArgvs()[0]
                << " --gtest_filter='*/0'\n";
        for (std::size_t k = 0; k < faults.size() && k < 12; ++k) message << "  " << faults[k] << "\n";
        if (faults.size() > 12) message << "  … and " << faults.size() - 12 << " more\n";
        ADD_FAILURE() << message.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, BookProperty, ::testing::Range(0, kShards));

}  // namespace
}  // namespace quendra
