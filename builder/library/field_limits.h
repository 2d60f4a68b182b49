// A number that does not fit its field would wrap and point the device
// elsewhere: the book is refused instead, with a message that names what
// the number is and the field's limit.
#pragma once

#include "user_interface.h"

#include <cstdint>
#include <string_view>

namespace quendra {

// True when 0 <= value < 2^(8 * bytes); otherwise shows
// `what` value "超出" bits "位字段的上限" limit " !" and returns false.
bool FitsField(UserInterface& ui, std::string_view what, std::int64_t value, unsigned bytes);

}  // namespace quendra
