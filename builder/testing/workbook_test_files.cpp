#include "workbook_test_files.h"

#include "compound_file.h"
#include "little_endian.h"
#include "workbook_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace quendra::testing {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr size_t kMiniCutoff = 4096;

void Put32(std::string& bytes, size_t offset, uint32_t value) {
    std::string encoded = LittleEndian32(value);
    bytes.replace(offset, 4, encoded);
}

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// Sectors of the file body, handed out in order, with the FAT chain of each
// run of them.
struct SectorPlan {
    std::vector<uint32_t> fat;
    uint32_t Allocate(size_t count, uint32_t marker = 0) {
        auto first = static_cast<uint32_t>(fat.size());
        for (size_t i = 0; i < count; ++i) {
            fat.push_back(marker ? marker : (i + 1 < count ? first + static_cast<uint32_t>(i) + 1 : kEndOfChain));
        }
        return count ? first : kEndOfChain;
    }
};

std::string DirectoryEntry(std::u16string_view name, uint8_t type, uint32_t right, uint32_t child, uint32_t start,
                           uint64_t size) {
    std::string entry(128, '\0');
    entry.replace(0, name.size() * 2, Utf16Bytes(name));
    entry.replace(0x40, 2, LittleEndian16(static_cast<uint16_t>((name.size() + 1) * 2)));
    entry[0x42] = static_cast<char>(type);
    entry[0x43] = 1;  // black
    Put32(entry, 0x44, kFreeSector);
    Put32(entry, 0x48, right);
    Put32(entry, 0x4C, child);
    Put32(entry, 0x74, start);
    Put32(entry, 0x78, static_cast<uint32_t>(size));
    Put32(entry, 0x7C, static_cast<uint32_t>(size >> 32));
    return entry;
}

}  // namespace

std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) bytes += LittleEndian16(c);
    return bytes;
}

std::vector<Record> SplitRecords(std::string_view stream) {
    std::vector<Record> records;
    for (size_t offset = 0; offset + 4 <= stream.size();) {
        size_t length = ReadU16At(stream, offset + 2);
        records.push_back({ReadU16At(stream, offset), std::string(stream.substr(offset + 4, length))});
        offset += 4 + length;
    }
    return records;
}

std::string JoinRecords(const std::vector<Record>& records) {
    std::vector<uint32_t> substreams;
    size_t offset = 0;
    int depth = 0;
    bool globalsDone = false;
    for (const Record& record : records) {
        if (record.type == 0x0809 && depth++ == 0 && globalsDone) substreams.push_back(static_cast<uint32_t>(offset));
        if (record.type == 0x000A && --depth == 0) globalsDone = true;
        offset += 4 + record.data.size();
    }
    std::string stream;
    size_t sheet = 0;
    for (Record record : records) {
        if (record.type == 0x0085 && record.data.size() >= 4 && sheet < substreams.size()) {
            Put32(record.data, 0, substreams[sheet++]);
        }
        stream += LittleEndian16(record.type) + LittleEndian16(static_cast<uint16_t>(record.data.size())) + record.data;
    }
    return stream;
}

std::string BuildCompoundFile(const std::vector<std::pair<std::u16string, std::string>>& streams,
                              const CompoundFileLayout& layout) {
    const size_t sectorSize = size_t{1} << layout.sectorShift;
    const size_t perSector = sectorSize / 4;
    std::string miniStream;
    std::vector<uint32_t> miniFat;
    std::vector<uint32_t> starts(streams.size());
    for (size_t i = 0; i < streams.size(); ++i) {
        const std::string& data = streams[i].second;
        if (data.size() >= kMiniCutoff) continue;
        size_t count = RoundUp(data.size(), 64) / 64;
        auto first = static_cast<uint32_t>(miniFat.size());
        for (size_t k = 0; k < count; ++k) {
            miniFat.push_back(k + 1 < count ? first + static_cast<uint32_t>(k) + 1 : kEndOfChain);
        }
        starts[i] = count ? first : kEndOfChain;
        miniStream += data;
        miniStream.resize(RoundUp(miniStream.size(), 64), '\0');
    }
    size_t directoryBytes = RoundUp((streams.size() + 1) * 128, sectorSize);
    size_t miniFatBytes = RoundUp(miniFat.size() * 4, sectorSize);
    size_t content = directoryBytes / sectorSize + miniFatBytes / sectorSize + RoundUp(miniStream.size(), sectorSize) / sectorSize;
    for (const auto& [name, data] : streams) {
        if (data.size() >= kMiniCutoff) content += RoundUp(data.size(), sectorSize) / sectorSize;
    }
    // FAT and DIFAT sectors cover themselves too.
    size_t fatSectors = std::max<size_t>(layout.minFatSectors, 1);
    size_t difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + perSector - 2) / (perSector - 1) : 0;
        if (fatSectors * perSector >= content + fatSectors + difatSectors) break;
        ++fatSectors;
    }
    SectorPlan plan;
    plan.Allocate(fatSectors, kFatSector);
    uint32_t firstDifat = plan.Allocate(difatSectors, kDifatSector);
    uint32_t firstDirectory = plan.Allocate(directoryBytes / sectorSize);
    uint32_t firstMiniFat = plan.Allocate(miniFatBytes / sectorSize);
    uint32_t miniStreamStart = plan.Allocate(RoundUp(miniStream.size(), sectorSize) / sectorSize);
    std::string body;
    body.resize(sectorSize * (fatSectors + difatSectors), '\0');
    std::string directory = DirectoryEntry(u"Root Entry", 5, kFreeSector, streams.empty() ? kFreeSector : 1,
                                           miniStreamStart, miniStream.size());
    std::string payload;
    for (size_t i = 0; i < streams.size(); ++i) {
        const std::string& data = streams[i].second;
        if (data.size() >= kMiniCutoff) {
            starts[i] = plan.Allocate(RoundUp(data.size(), sectorSize) / sectorSize);
            payload += data;
            payload.resize(RoundUp(payload.size(), sectorSize), '\0');
        }
        uint32_t right = i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : kFreeSector;
        directory += DirectoryEntry(streams[i].first, 2, right, kFreeSector, starts[i], data.size());
    }
    directory.resize(directoryBytes, '\0');
    std::string miniFatBytesData;
    for (uint32_t entry : miniFat) miniFatBytesData += LittleEndian32(entry);
    miniFatBytesData.resize(miniFatBytes, '\xFF');
    miniStream.resize(RoundUp(miniStream.size(), sectorSize), '\0');
    body += directory + miniFatBytesData + miniStream + payload;

    plan.fat.resize(fatSectors * perSector, kFreeSector);
    for (size_t i = 0; i < plan.fat.size(); ++i) Put32(body, i * 4, plan.fat[i]);
    std::string header(sectorSize, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    header.replace(0x18, 2, LittleEndian16(0x3E));
    header.replace(0x1A, 2, LittleEndian16(layout.sectorShift == 12 ? 4 : 3));
    header.replace(0x1C, 2, LittleEndian16(0xFFFE));
    header.replace(0x1E, 2, LittleEndian16(static_cast<uint16_t>(layout.sectorShift)));
    header.replace(0x20, 2, LittleEndian16(6));
    Put32(header, 0x28, layout.sectorShift == 12 ? static_cast<uint32_t>(directoryBytes / sectorSize) : 0);
    Put32(header, 0x2C, static_cast<uint32_t>(fatSectors));
    Put32(header, 0x30, firstDirectory);
    Put32(header, 0x38, kMiniCutoff);
    Put32(header, 0x3C, firstMiniFat);
    Put32(header, 0x40, static_cast<uint32_t>(miniFatBytes / sectorSize));
    Put32(header, 0x44, firstDifat);
    Put32(header, 0x48, static_cast<uint32_t>(difatSectors));
    // FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
    std::string fatList;
    for (size_t i = 0; i < fatSectors; ++i) fatList += LittleEndian32(static_cast<uint32_t>(i));
    for (size_t i = 0; i < 109; ++i) Put32(header, 0x4C + 4 * i, i < fatSectors ? static_cast<uint32_t>(i) : kFreeSector);
    for (size_t d = 0; d < difatSectors; ++d) {
        size_t base = (fatSectors + d) * sectorSize;
        for (size_t k = 0; k + 1 < perSector; ++k) {
            size_t index = 109 + d * (perSector - 1) + k;
            Put32(body, base + 4 * k, index < fatSectors ? static_cast<uint32_t>(index) : kFreeSector);
        }
        Put32(body, base + sectorSize - 4, d + 1 < difatSectors ? firstDifat + static_cast<uint32_t>(d) + 1 : kEndOfChain);
    }
    return header + body;
}

std::string WorkbookStreamOf(std::string_view file) {
    std::string damage;
    std::optional<CompoundFile> container = CompoundFile::Parse(file, damage);
    std::optional<std::string> stream;
    if (container) stream = container->ReadStream(u"Workbook", damage);
    if (!stream) throw std::runtime_error("no workbook stream: " + damage);
    return *stream;
}

Record Bof(uint16_t substreamType) {
    return {0x0809, LittleEndian16(0x0600) + LittleEndian16(substreamType) + std::string(12, '\0')};
}

Record Eof() { return {0x000A, ""}; }

Record BoundSheet(uint8_t sheetType, std::u16string_view name) {
    std::string data = LittleEndian32(0) + '\0' + static_cast<char>(sheetType);
    data += static_cast<char>(name.size());
    data += '\x01';
    return {0x0085, data + Utf16Bytes(name)};
}

Record CellXf(uint16_t formatIndex) {
    return {0x00E0, LittleEndian16(0) + LittleEndian16(formatIndex) + std::string(16, '\0')};
}

Record Format(uint16_t index, std::u16string_view code) {
    return {0x041E, LittleEndian16(index) + LittleEndian16(static_cast<uint16_t>(code.size())) + '\x01' +
                        Utf16Bytes(code)};
}

Record LabelSstRecord(uint16_t row, uint16_t column, uint32_t index) {
    return {0x00FD, LittleEndian16(row) + LittleEndian16(column) + LittleEndian16(0) + LittleEndian32(index)};
}

Record NumberRecord(uint16_t row, uint16_t column, double value, uint16_t xf) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return {0x0203, LittleEndian16(row) + LittleEndian16(column) + LittleEndian16(xf) +
                        LittleEndian32(static_cast<uint32_t>(bits)) + LittleEndian32(static_cast<uint32_t>(bits >> 32))};
}

std::vector<Record> SharedStrings(const std::vector<SstEntry>& entries, size_t limit) {
    std::vector<Record> records{{0x00FC, LittleEndian32(static_cast<uint32_t>(entries.size())) +
                                             LittleEndian32(static_cast<uint32_t>(entries.size()))}};
    auto room = [&](size_t bytes) {
        if (records.back().data.size() + bytes > limit) records.push_back({0x003C, ""});
    };
    auto fitsInByte = [](std::u16string_view text) {
        return std::ranges::all_of(text, [](char16_t c) { return c < 0x100; });
    };
    for (const SstEntry& entry : entries) {
        bool wide = !fitsInByte(entry.text);
        uint8_t options = static_cast<uint8_t>((wide ? 0x01 : 0) | (entry.runs ? 0x08 : 0) | (entry.phonetic.empty() ? 0 : 0x04));
        std::string header = LittleEndian16(static_cast<uint16_t>(entry.text.size())) + static_cast<char>(options);
        if (entry.runs) header += LittleEndian16(entry.runs);
        if (!entry.phonetic.empty()) header += LittleEndian32(static_cast<uint32_t>(entry.phonetic.size()));
        room(header.size());
        records.back().data += header;
        // A continuation re-states the width; it narrows when what is left fits.
        for (size_t i = 0; i < entry.text.size(); ++i) {
            if (records.back().data.size() + (wide ? 2 : 1) > limit) {
                records.push_back({0x003C, ""});
                wide = !fitsInByte(std::u16string_view(entry.text).substr(i));
                records.back().data += static_cast<char>(wide ? 0x01 : 0x00);
            }
            records.back().data += wide ? LittleEndian16(entry.text[i]) : std::string(1, static_cast<char>(entry.text[i]));
        }
        std::string tail = std::string(4 * size_t{entry.runs}, '\x01') + entry.phonetic;
        for (char byte : tail) {
            room(1);
            records.back().data += byte;
        }
    }
    return records;
}

size_t ReadWholeWorkbook(std::string_view bytes) {
    std::string wrapped;
    if (!HasCompoundFileSignature(bytes)) {
        wrapped = BuildCompoundFile({{u"Workbook", std::string(bytes)}});
        bytes = wrapped;
    }
    std::string error;
    std::unique_ptr<Workbook> workbook = ReadWorkbook(bytes, "fuzz.xls", error);
    size_t filled = 0;
    for (int position = 1; workbook && position <= 8; ++position) {
        const Worksheet* sheet = workbook->Sheet(position, error);
        if (!sheet) continue;
        int rows = std::min(sheet->LastUsedRow() + 2, 400);
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= 20; ++column) {
                filled += sheet->Cell(row, column).kind != CellValue::Kind::kEmpty;
            }
        }
    }
    return filled;
}

std::string WorkbookStream(const std::vector<Record>& globals, const std::vector<std::vector<Record>>& sheets) {
    std::vector<Record> records{Bof(0x0005)};
    records.insert(records.end(), globals.begin(), globals.end());
    for (size_t i = 0; i < sheets.size(); ++i) records.push_back(BoundSheet(0, u"Sheet" + std::u16string(1, static_cast<char16_t>(u'1' + i))));
    records.push_back(Eof());
    for (const std::vector<Record>& cells : sheets) {
        records.push_back(Bof(0x0010));
        records.insert(records.end(), cells.begin(), cells.end());
        records.push_back(Eof());
    }
    return JoinRecords(records);
}

namespace {

constexpr std::string_view kDefaultXorPassword = "VelvetSweatshop";

uint16_t RotateLeft16(uint16_t value) { return static_cast<uint16_t>(value << 1 | value >> 15); }

// Two shift registers over the characters' bits, the last character first.
uint16_t XorEncryptionKey(std::string_view password) {
    uint16_t key = 0;
    uint16_t base = 0x8000;
    uint16_t final = 0xFFFF;
    for (auto character = password.rbegin(); character != password.rend(); ++character) {
        for (int bit = 0; bit < 8; ++bit) {
            base = RotateLeft16(base);
            if (base & 1) base ^= 0x1020;
            final = RotateLeft16(final);
            if (final & 1) final ^= 0x1020;
            if ((*character & 0x7F) >> bit & 1) key ^= base;
        }
    }
    return key ^ final;
}

uint16_t XorPasswordHash(std::string_view password) {
    uint16_t hash = 0;
    for (auto character = password.rbegin(); character != password.rend(); ++character) {
        hash ^= static_cast<uint8_t>(*character);
        hash = static_cast<uint16_t>((hash << 1 & 0x7FFF) | hash >> 14);
    }
    return hash ^ static_cast<uint16_t>(password.size()) ^ 0xCE4B;
}

uint8_t RotateLeft8(uint8_t value, int bits) { return static_cast<uint8_t>(value << bits | value >> (8 - bits)); }

// The password filled up with fixed bytes, each combined with a byte of
// the key and rotated left by two bits.
std::array<uint8_t, 16> XorKeySequence(std::string_view password, uint16_t key) {
    constexpr uint8_t kFill[] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
    std::array<uint8_t, 16> sequence{};
    for (size_t i = 0; i < sequence.size(); ++i) {
        uint8_t source = i < password.size() ? static_cast<uint8_t>(password[i]) : kFill[i - password.size()];
        sequence[i] = RotateLeft8(source ^ static_cast<uint8_t>(i % 2 == 0 ? key & 0xFF : key >> 8), 2);
    }
    return sequence;
}

}  // namespace

std::string XorObfuscatedWithDefaultPassword(std::string_view stream) {
    uint16_t key = XorEncryptionKey(kDefaultXorPassword);
    std::vector<Record> records = SplitRecords(stream);
    records.insert(records.begin() + 1,
                   Record{0x002F, LittleEndian16(0) + LittleEndian16(key) + LittleEndian16(XorPasswordHash(kDefaultXorPassword))});
    std::string obfuscated = JoinRecords(records);
    std::array<uint8_t, 16> sequence = XorKeySequence(kDefaultXorPassword, key);
    const uint16_t plainRecords[] = {0x0809, 0x002F, 0x00E1, 0x0194, 0x0195, 0x0196, 0x0138};
    size_t offset = 4 + records[0].data.size() + 4 + records[1].data.size();
    for (size_t i = 2; i < records.size(); ++i) {
        size_t data = offset + 4;
        size_t size = records[i].data.size();
        offset = data + size;
        if (std::ranges::find(plainRecords, records[i].type) != std::end(plainRecords)) continue;
        // A sheet's stream offset stays plain.
        for (size_t at = records[i].type == 0x0085 ? data + 4 : data; at < data + size; ++at) {
            uint8_t plain = static_cast<uint8_t>(obfuscated[at]);
            // Combined, then rotated right by three bits.
            obfuscated[at] = static_cast<char>(RotateLeft8(plain ^ sequence[(at + size) % 16], 5));
        }
    }
    return obfuscated;
}

}  // namespace quendra::testing
