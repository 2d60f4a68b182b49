#include "entry_random.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace quendra {

std::uint32_t EntrySeed() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        std::string_view text(epoch);
        unsigned long long seconds = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return static_cast<std::uint32_t>(seconds);
        }
    }
    return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace quendra
