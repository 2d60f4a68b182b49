// The pseudo-random bytes of a scrambled entry (its filler and random block).
// A linear congruential generator, seeded anew for each entry, so that a
// build with SOURCE_DATE_EPOCH set is byte-identical to the last one.
#pragma once

#include <cstdint>

namespace quendra {

// SOURCE_DATE_EPOCH when it is set to a decimal number, else the current
// time, in seconds (modulo 2^32).
std::uint32_t EntrySeed();

// state = state * 214013 + 2531011 (mod 2^32); each draw is bits 16..30 of
// the new state, and a byte is a draw's low 8 bits.
class EntryRandom {
public:
    explicit EntryRandom(std::uint32_t seed) : state_(seed) {}
    std::uint32_t NextDraw() {
        state_ = state_ * 214013u + 2531011u;
        return (state_ >> 16) & 0x7FFF;
    }
    std::uint8_t NextByte() { return static_cast<std::uint8_t>(NextDraw()); }

private:
    std::uint32_t state_;
};

}  // namespace quendra
