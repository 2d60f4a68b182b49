#include "entry_random.h"

#include "source_date.h"

#include <ctime>

namespace quendra {

std::uint32_t EntrySeed() {
    if (std::optional<std::uint64_t> seconds = SourceDateEpoch()) return static_cast<std::uint32_t>(*seconds);
    return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace quendra
