// "加文件头": the package file, the book's end product, in the spreadsheet
// folder: a 64-byte PackageHead followed by every byte of "lib.bin", named
// after the flag file's package name with the subject's extension. An
// offset of the library directory lies 64 bytes further on in the package.
#pragma once

#include "step.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

inline constexpr std::size_t kPackageHeadBytes = 64;

// ".bin", 0, "V2.1", the size of "lib.bin" (u32), 64 (u16), the build time
// as twelve digits and a NUL, 0 0 0, 1, 0 0 0, the package file's name in
// 22 bytes (cut between characters, zero-padded), the book number (u32).
std::string PackageHead(std::uint32_t librarySize, std::string_view buildTime, std::string_view fileName,
                        std::uint32_t bookNumber);

// "%.4d%.2d%.2d%.2d%.2d": year, month, day, hour, minute of the moment in
// SOURCE_DATE_EPOCH in UTC, so that a build is the same in every time
// zone; without it, of the local time now.
std::string BuildTime();

StepOutcome OnAddFileHeader(AppState& app);

}  // namespace quendra
