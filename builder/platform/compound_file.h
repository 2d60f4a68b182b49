// Streams out of a compound file, the container of .xls workbooks: the
// header, the FAT (with its DIFAT beyond the header's 109 entries), the
// directory, and the mini FAT with its mini stream for small streams.
// Every sector chain is checked against cycles and the file's bounds, so a
// damaged file gives a description of the damage, never a read outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// Whether the bytes begin with the compound file signature.
bool HasCompoundFileSignature(std::string_view bytes);

// The bytes of a container's header, which open every compound file.
inline constexpr size_t kCompoundFileHeaderBytes = 512;

// Checks the container's header, which the bytes begin with, on its own:
// false with `damage` (ASCII) when it is incomplete or invalid.
bool CheckCompoundFileHeader(std::string_view bytes, std::string& damage);

// The largest file that the format allows for a valid header: 2 GB with
// 512-byte sectors, and with 4,096-byte sectors the header and as many
// sectors as the sector numbers can name.
uint64_t LargestCompoundFile(std::string_view header);

class CompoundFile {
public:
    // Reads the container's tables out of `bytes`, which must outlive the
    // object; nullopt with `damage` (ASCII) describing what is wrong.
    static std::optional<CompoundFile> Parse(std::string_view bytes, std::string& damage);

    // Whether the root storage holds a stream of that name (compared
    // without regard to ASCII case, as the container does).
    bool HasStream(std::u16string_view name) const;

    // The stream's bytes; nullopt with `damage` set when it is missing or
    // its chain is broken.
    std::optional<std::string> ReadStream(std::u16string_view name, std::string& damage) const;

private:
    struct DirectoryEntry {
        std::u16string name;
        uint8_t type = 0;
        uint32_t left = 0;
        uint32_t right = 0;
        uint32_t child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    CompoundFile() = default;
    bool ReadFat(std::string& damage);
    bool ReadDirectory(std::string& damage);
    bool ReadMiniFat(std::string& damage);
    std::optional<uint32_t> FindInRoot(std::u16string_view name) const;
    bool ReadChain(uint32_t start, std::optional<uint64_t> size, std::string& out, std::string& damage) const;
    bool ReadMiniChain(uint32_t start, uint64_t size, std::string& out, std::string& damage) const;

    std::string_view file_;
    uint32_t sectorShift_ = 9;
    uint32_t sectorCount_ = 0;  // sectors that start inside the file
    uint32_t fatSectorCount_ = 0;
    uint32_t firstDirectorySector_ = 0;
    uint32_t firstMiniFatSector_ = 0;
    uint32_t firstDifatSector_ = 0;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<DirectoryEntry> directory_;
};

}  // namespace quendra
