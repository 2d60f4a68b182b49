// The first 128 bytes of the total library "lib.bin": the LibraryHead
// (32 bytes) and the LibraryDirectory (96 bytes) that locates its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

inline constexpr std::size_t kLibraryHeadBytes = 32;
inline constexpr std::size_t kLibraryDirectoryBytes = 96;
// Where the first part begins.
inline constexpr std::size_t kLibraryPartsStart = kLibraryHeadBytes + kLibraryDirectoryBytes;

// 0, "bin", 27 zero bytes, the subject code.
std::string LibraryHead(std::uint8_t subjectCode);

// True when the bytes begin with a library head of any subject.
bool BeginsWithLibraryHead(std::string_view bytes);

// 0xFF wherever nothing is written. Fields are addressed by their offset in
// "lib.bin", as the device reads them.
class LibraryDirectory {
public:
    // The fields that every library has; stage 7 (其它学段) is stored as 0xD0.
    LibraryDirectory(std::uint8_t schoolStage, std::uint8_t subjectNumber, std::uint8_t aidType,
                     std::uint32_t longestLine);

    // The low `bytes` bytes of the value at the field.
    void Put(std::size_t offsetInLibrary, std::uint64_t value, std::size_t bytes);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace quendra
