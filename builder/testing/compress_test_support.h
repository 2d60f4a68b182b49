// Generated books for the compression tests and the benchmark, and the
// code tables that the Huffman table tool makes for a stream.
#pragma once

#include "encoder_table.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

// The bytes of the given values, as a test writes out a file's bytes.
std::string Bytes(std::initializer_list<int> values);

// GBK text of `length` bytes or a little more: ASCII words, punctuation and
// runs of double-byte characters (trail bytes from 0x40, so some below
// 0x80), now and then a lone CR, never at the end; no TAB, LF or byte
// below 0x03.
std::string RandomGbkText(std::mt19937& random, std::size_t length);

// A book's "ZhuKu.txt" and "Ti.txt": text lines of kind 1 among lines of
// the kinds 2 to 5 (whose questions are those of "Ti.txt"), and questions
// of seven fields; about `textBytes` bytes of text in all.
struct GeneratedBook {
    std::string library;
    std::string questions;
};
GeneratedBook GenerateBook(std::uint32_t seed, std::size_t textBytes);

// A "ZhuKu.txt" whose single-byte stream holds 26 byte values 1, 1, 2, 3,
// 5, ... times, each count the sum of the two before, so that the rarest
// get codes of more than 24 bits.
std::string SkewedLibrary();

// The text table that the Huffman table tool writes for the bytes of `stream`.
std::string TextTableOf(std::string_view stream);

// The encoder entries of that code.
std::vector<EncoderEntry> EncoderEntriesOf(std::string_view stream);

}  // namespace quendra::testing
