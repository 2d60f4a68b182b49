// The reproducible-builds convention: when SOURCE_DATE_EPOCH is set, every
// clock reading of a build comes from it, so two builds of one book are
// byte-identical.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {

// 9999-12-31 23:59:59 UTC, the last moment whose year the package head's
// four digits hold.
inline constexpr std::uint64_t kLastSourceDate = 253402300799;

// SOURCE_DATE_EPOCH in seconds when it is set to a whole number from 0 to
// kLastSourceDate.
std::optional<std::uint64_t> SourceDateEpoch();

// Why SOURCE_DATE_EPOCH cannot be used (UTF-8) when it is set to anything
// else: a build then refuses to start rather than read the clock and make a
// package that cannot be made again.
std::optional<std::string> SourceDateEpochProblem();

}  // namespace quendra
