// Little-endian integers in raw file bytes. Readers: callers check the
// bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quendra {

inline uint8_t ReadU8At(std::string_view bytes, size_t offset) {
    return static_cast<uint8_t>(bytes[offset]);
}

inline uint16_t ReadU16At(std::string_view bytes, size_t offset) {
    return static_cast<uint16_t>(ReadU8At(bytes, offset) | ReadU8At(bytes, offset + 1) << 8);
}

inline uint32_t ReadU32At(std::string_view bytes, size_t offset) {
    return static_cast<uint32_t>(ReadU16At(bytes, offset)) | static_cast<uint32_t>(ReadU16At(bytes, offset + 2)) << 16;
}

inline uint64_t ReadU64At(std::string_view bytes, size_t offset) {
    return static_cast<uint64_t>(ReadU32At(bytes, offset)) | static_cast<uint64_t>(ReadU32At(bytes, offset + 4)) << 32;
}

// The number in the `width` bytes (at most 4) at bytes[offset...], for
// fields of 16, 24 or 32 bits alike.
inline uint32_t ReadLittleEndianAt(std::string_view bytes, size_t offset, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(ReadU8At(bytes, offset + i)) << (8 * i);
    return value;
}

inline double ReadDoubleAt(std::string_view bytes, size_t offset) {
    uint64_t bits = ReadU64At(bytes, offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The bytes of a number as the files store it.
inline std::string LittleEndian16(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The low `size` bytes of the value.
inline std::string LittleEndianBytes(uint32_t value, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

inline std::string LittleEndian24(uint32_t value) { return LittleEndianBytes(value, 3); }

inline std::string LittleEndian32(uint32_t value) { return LittleEndianBytes(value, 4); }

// Writes the low `width` bytes of the value over bytes[offset...]; the
// caller has made room for them.
inline void PutLittleEndianAt(std::string& bytes, size_t offset, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace quendra
