#include "zip_record.h"

#include "decimal_value.h"
#include "little_endian.h"
#include "text_fields.h"

namespace quendra {
namespace {

void AppendValue(std::int32_t value, std::string& record) { record += LittleEndian32(static_cast<std::uint32_t>(value)); }

void AppendCount(std::size_t count, std::string& record) { record += LittleEndian16(static_cast<std::uint16_t>(count)); }

}  // namespace

EncodeOutcome AppendTextRecord(std::string_view text, const HuffmanCodes& codes, LineCodeBuffer& buffer,
                               std::string& record) {
    EncodedLine code = HuffmanEncodeLine(text, codes, buffer);
    AppendCount(code.size, record);  // below kMaxLineCodeBytes, so it fits
    record.append(buffer.data(), code.size);
    return code.outcome;
}

bool IsNumbersKind(std::string_view kind) { return kind == "2" || kind == "3" || kind == "4" || kind == "5"; }

std::optional<std::int32_t> AppendNumbersRecord(const LibraryLine& line, std::span<const std::int32_t> questionAddresses,
                                                std::string& record) {
    // An empty payload is one empty field.
    std::vector<std::string_view> fields = SplitFields(line.payload, '\t');
    if (fields.empty()) fields.emplace_back();
    if (line.kind == "5") {
        AppendValue(DecimalValue(FieldAt(fields, 0)), record);
        AppendValue(DecimalValue(FieldAt(fields, 1)), record);
        return std::nullopt;
    }
    AppendCount(line.kind == "4" ? fields.size() / 2 : fields.size(), record);
    std::optional<std::int32_t> unknownQuestion;
    for (std::string_view field : fields) {
        std::int32_t value = DecimalValue(field);
        if (line.kind == "3") {
            bool known = value >= 0 && static_cast<std::size_t>(value) < questionAddresses.size();
            if (!known && !unknownQuestion) unknownQuestion = value;
            value = known ? questionAddresses[static_cast<std::size_t>(value)] : -1;
        }
        AppendValue(value, record);
    }
    return unknownQuestion;
}

}  // namespace quendra
