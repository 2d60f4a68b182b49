#include "compound_file.h"

#include "little_endian.h"

#include <algorithm>

namespace quendra {
namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kHeaderDifatOffset = 0x4C;
constexpr size_t kDirectoryEntrySize = 128;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint64_t kMiniStreamCutoff = 4096;
constexpr uint8_t kStreamObject = 2;
constexpr uint8_t kRootObject = 5;

bool SameNameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return std::ranges::equal(a, b, [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

}  // namespace

bool HasCompoundFileSignature(std::string_view bytes) { return bytes.starts_with(kSignature); }

bool CheckCompoundFileHeader(std::string_view bytes, std::string& damage) {
    if (bytes.size() < kCompoundFileHeaderBytes || !HasCompoundFileSignature(bytes)) {
        damage = "the container's header is incomplete";
        return false;
    }
    uint16_t sectorShift = ReadU16At(bytes, 0x1E);
    if (ReadU16At(bytes, 0x1C) != 0xFFFE || (sectorShift != 9 && sectorShift != 12) || ReadU16At(bytes, 0x20) != 6) {
        damage = "the container's header is invalid";
        return false;
    }
    return true;
}

uint64_t LargestCompoundFile(std::string_view header) {
    uint16_t sectorShift = ReadU16At(header, 0x1E);
    if (sectorShift == 9) return uint64_t{1} << 31;
    return (uint64_t{kMaxRegularSector} + 2) << sectorShift;
}

std::optional<CompoundFile> CompoundFile::Parse(std::string_view bytes, std::string& damage) {
    if (!CheckCompoundFileHeader(bytes, damage)) return std::nullopt;
    CompoundFile file;
    file.file_ = bytes;
    file.sectorShift_ = ReadU16At(bytes, 0x1E);
    size_t sectorSize = size_t{1} << file.sectorShift_;
    if (bytes.size() < sectorSize) {
        damage = "the container's header is incomplete";
        return std::nullopt;
    }
    file.sectorCount_ = static_cast<uint32_t>(
        std::min<uint64_t>((bytes.size() - sectorSize + sectorSize - 1) >> file.sectorShift_, kMaxRegularSector));
    file.fatSectorCount_ = ReadU32At(bytes, 0x2C);
    file.firstDirectorySector_ = ReadU32At(bytes, 0x30);
    file.firstMiniFatSector_ = ReadU32At(bytes, 0x3C);
    file.firstDifatSector_ = ReadU32At(bytes, 0x44);
    if (!file.ReadFat(damage) || !file.ReadDirectory(damage) || !file.ReadMiniFat(damage)) return std::nullopt;
    return file;
}

// The FAT sectors are listed by the header's 109 entries and then by a chain
// of DIFAT sectors, each ending with the number of the next one.
bool CompoundFile::ReadFat(std::string& damage) {
    if (fatSectorCount_ > sectorCount_) {
        damage = "the container's sector table is larger than the file";
        return false;
    }
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatSectorCount_; ++i) {
        fatSectors.push_back(ReadU32At(file_, kHeaderDifatOffset + 4 * i));
    }
    size_t sectorSize = size_t{1} << sectorShift_;
    size_t entriesPerSector = sectorSize / 4;
    std::vector<bool> visited(sectorCount_);
    uint32_t difat = firstDifatSector_;
    while (fatSectors.size() < fatSectorCount_) {
        if (difat >= sectorCount_ || visited[difat]) {
            damage = "the container's sector table list is broken";
            return false;
        }
        visited[difat] = true;
        size_t base = (size_t{difat} + 1) << sectorShift_;
        if (base + sectorSize > file_.size()) {
            damage = "the container's sector table list lies beyond the end of the file";
            return false;
        }
        for (size_t i = 0; i + 1 < entriesPerSector && fatSectors.size() < fatSectorCount_; ++i) {
            fatSectors.push_back(ReadU32At(file_, base + 4 * i));
        }
        difat = ReadU32At(file_, base + sectorSize - 4);
    }
    fat_.reserve(fatSectors.size() * entriesPerSector);
    for (uint32_t sector : fatSectors) {
        size_t base = (size_t{sector} + 1) << sectorShift_;
        if (sector >= sectorCount_ || base + sectorSize > file_.size()) {
            damage = "the container's sector table lies beyond the end of the file";
            return false;
        }
        for (size_t i = 0; i < entriesPerSector; ++i) fat_.push_back(ReadU32At(file_, base + 4 * i));
    }
    return true;
}

bool CompoundFile::ReadDirectory(std::string& damage) {
    std::string bytes;
    if (!ReadChain(firstDirectorySector_, std::nullopt, bytes, damage)) return false;
    bool version3 = sectorShift_ == 9;
    for (size_t base = 0; base + kDirectoryEntrySize <= bytes.size(); base += kDirectoryEntrySize) {
        std::string_view raw(bytes.data() + base, kDirectoryEntrySize);
        DirectoryEntry entry;
        uint16_t nameBytes = ReadU16At(raw, 0x40);
        if (nameBytes >= 2 && nameBytes <= 64) {
            for (size_t i = 0; i + 2 < nameBytes; i += 2) entry.name.push_back(static_cast<char16_t>(ReadU16At(raw, i)));
        }
        entry.type = ReadU8At(raw, 0x42);
        entry.left = ReadU32At(raw, 0x44);
        entry.right = ReadU32At(raw, 0x48);
        entry.child = ReadU32At(raw, 0x4C);
        entry.start = ReadU32At(raw, 0x74);
        // Old writers leave garbage in the high half of a 512-byte-sector file's sizes.
        entry.size = version3 ? ReadU32At(raw, 0x78) : ReadU64At(raw, 0x78);
        directory_.push_back(std::move(entry));
    }
    if (directory_.empty() || directory_[0].type != kRootObject) {
        damage = "the container's directory has no root entry";
        return false;
    }
    return true;
}

bool CompoundFile::ReadMiniFat(std::string& damage) {
    if (firstMiniFatSector_ == kEndOfChain || firstMiniFatSector_ == kNoStream) return true;
    std::string bytes;
    if (!ReadChain(firstMiniFatSector_, std::nullopt, bytes, damage)) return false;
    miniFat_.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) miniFat_.push_back(ReadU32At(bytes, i));
    return true;
}

// Walks the root storage's tree of children, each entry visited once.
std::optional<uint32_t> CompoundFile::FindInRoot(std::u16string_view name) const {
    std::vector<bool> visited(directory_.size());
    std::vector<uint32_t> pending{directory_[0].child};
    while (!pending.empty()) {
        uint32_t index = pending.back();
        pending.pop_back();
        if (index >= directory_.size() || visited[index]) continue;
        visited[index] = true;
        const DirectoryEntry& entry = directory_[index];
        if (entry.type == kStreamObject && SameNameIgnoringAsciiCase(entry.name, name)) return index;
        pending.push_back(entry.left);
        pending.push_back(entry.right);
    }
    return std::nullopt;
}

bool CompoundFile::HasStream(std::u16string_view name) const { return FindInRoot(name).has_value(); }

std::optional<std::string> CompoundFile::ReadStream(std::u16string_view name, std::string& damage) const {
    std::optional<uint32_t> index = FindInRoot(name);
    if (!index) {
        damage = "the container holds no such stream";
        return std::nullopt;
    }
    const DirectoryEntry& entry = directory_[*index];
    std::string bytes;
    bool read = entry.size < kMiniStreamCutoff ? ReadMiniChain(entry.start, entry.size, bytes, damage)
                                               : ReadChain(entry.start, entry.size, bytes, damage);
    if (!read) return std::nullopt;
    return bytes;
}

// Follows a chain of sectors from `start`, taking `size` bytes, or every
// sector up to the end of the chain when no size is given.
bool CompoundFile::ReadChain(uint32_t start, std::optional<uint64_t> size, std::string& out,
                             std::string& damage) const {
    size_t sectorSize = size_t{1} << sectorShift_;
    uint64_t limit = uint64_t{sectorCount_} << sectorShift_;
    if (size && *size > limit) {
        damage = "a stream is larger than the file";
        return false;
    }
    out.clear();
    if (size) out.reserve(static_cast<size_t>(*size));
    std::vector<bool> visited(sectorCount_);
    uint32_t sector = start;
    while (!size || out.size() < *size) {
        if (!size && sector == kEndOfChain) return true;
        if (sector >= sectorCount_ || sector >= fat_.size() || visited[sector]) {
            damage = sector == kEndOfChain ? "a stream is shorter than its recorded size" : "a sector chain is broken";
            return false;
        }
        visited[sector] = true;
        size_t take = size ? static_cast<size_t>(std::min<uint64_t>(sectorSize, *size - out.size())) : sectorSize;
        size_t base = (size_t{sector} + 1) << sectorShift_;
        if (base + take > file_.size()) {
            damage = "the file is truncated";
            return false;
        }
        out.append(file_.substr(base, take));
        sector = fat_[sector];
    }
    return true;
}

// Small streams live in 64-byte sectors of the mini stream, which is the
// root entry's own stream; the mini FAT chains them.
bool CompoundFile::ReadMiniChain(uint32_t start, uint64_t size, std::string& out, std::string& damage) const {
    std::string miniStream;
    if (!ReadChain(directory_[0].start, directory_[0].size, miniStream, damage)) return false;
    out.clear();
    std::vector<bool> visited(miniFat_.size());
    uint32_t sector = start;
    while (out.size() < size) {
        size_t base = size_t{sector} * kMiniSectorSize;
        if (sector >= miniFat_.size() || visited[sector] || base >= miniStream.size()) {
            damage = "a small stream's sector chain is broken";
            return false;
        }
        visited[sector] = true;
        size_t take = std::min<size_t>(kMiniSectorSize, static_cast<size_t>(size) - out.size());
        if (base + take > miniStream.size()) {
            damage = "a small stream lies beyond the end of the mini stream";
            return false;
        }
        out.append(miniStream, base, take);
        sector = miniFat_[sector];
    }
    return true;
}

}  // namespace quendra
