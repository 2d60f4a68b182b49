#include "source_date.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace quendra {
namespace {

// The variable's value when it is set.
std::optional<std::string_view> SourceDateVariable() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr) return std::nullopt;
    return epoch;
}

std::optional<std::uint64_t> WholeSeconds(std::string_view text) {
    std::uint64_t seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (seconds > kLastSourceDate) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<std::uint64_t> SourceDateEpoch() {
    std::optional<std::string_view> text = SourceDateVariable();
    return text ? WholeSeconds(*text) : std::nullopt;
}

std::optional<std::string> SourceDateEpochProblem() {
    std::optional<std::string_view> text = SourceDateVariable();
    if (!text || WholeSeconds(*text)) return std::nullopt;
    return "SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to " + std::to_string(kLastSourceDate) +
           " (9999-12-31 23:59:59 UTC), not \"" + std::string(*text) + "\"; unset it to build with the clock";
}

}  // namespace quendra
