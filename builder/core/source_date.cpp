#include "source_date.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace quendra {

std::optional<std::uint64_t> SourceDateEpoch() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr) return std::nullopt;
    std::string_view text(epoch);
    std::uint64_t seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return seconds;
}

}  // namespace quendra
