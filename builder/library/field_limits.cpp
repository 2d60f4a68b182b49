#include "field_limits.h"

#include <string>

namespace quendra {

bool FitsField(UserInterface& ui, std::string_view what, std::int64_t value, unsigned bytes) {
    std::uint64_t limit = (std::uint64_t{1} << (8 * bytes)) - 1;
    if (value >= 0 && static_cast<std::uint64_t>(value) <= limit) return true;
    ui.ShowMessage(std::string(what) + std::to_string(value) + "超出" + std::to_string(8 * bytes) + "位字段的上限" +
                   std::to_string(limit) + " !");
    return false;
}

}  // namespace quendra
