// The reproducible-builds convention: when SOURCE_DATE_EPOCH is set, every
// clock reading of a build comes from it, so two builds of one book are
// byte-identical.
#pragma once

#include <cstdint>
#include <optional>

namespace quendra {

// SOURCE_DATE_EPOCH in seconds when it is set to a decimal number.
std::optional<std::uint64_t> SourceDateEpoch();

}  // namespace quendra
