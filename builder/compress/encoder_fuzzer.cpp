// libFuzzer target of the encoder: damaged code tables and damaged
// switch-marked lines give an outcome (the step's message), never a crash
// or a read or write outside a buffer, and the table-driven encoder always
// gives what the linear search gives.
//
// An input is a flag byte (bit 0: the tables are text tables as the table
// tool writes them, else encoder tables), the sizes of the two tables
// (16 bits each, little-endian), the single-byte and the double-byte
// table, then lines, each ended by CR LF or by the input's end; each line
// is encoded as a question and as a line of the main library.
#include "encoder_table.h"
#include "huffman_encoder.h"
#include "library_line.h"
#include "linear_search_encoder.h"
#include "symbol_streams.h"
#include "text_fields.h"
#include "zip_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace quendra;

std::vector<EncoderEntry> Entries(std::string_view table, bool textTable) {
    if (!textTable) return ReadEncoderEntries(table).value_or(std::vector<EncoderEntry>{});
    std::optional<std::vector<EncoderEntry>> entries = ReadEncoderEntries(FormatEncoderTable(table).bytes);
    if (!entries) std::abort();  // every table built from text must read back
    return std::move(*entries);
}

void EncodeAndCompare(std::string_view line, const HuffmanCodes& codes, const std::vector<EncoderEntry>& singleByte,
                      const std::vector<EncoderEntry>& doubleByte) {
    auto buffer = std::make_unique<LineCodeBuffer>();  // on the heap, so that a stray write is seen
    EncodedLine encoded = HuffmanEncodeLine(line, codes, *buffer);
    std::string reference;
    EncodeOutcome expected = testing::LinearSearchEncodeLine(line, singleByte, doubleByte, reference);
    if (encoded.outcome != expected || std::string_view(buffer->data(), encoded.size) != reference) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 5) return 0;
    bool textTables = (input[0] & 1) != 0;
    std::size_t singleSize = std::min<std::size_t>(input.size() - 5, static_cast<std::uint8_t>(input[1]) | static_cast<std::uint8_t>(input[2]) << 8);
    std::size_t doubleSize = std::min<std::size_t>(input.size() - 5 - singleSize, static_cast<std::uint8_t>(input[3]) | static_cast<std::uint8_t>(input[4]) << 8);
    std::vector<EncoderEntry> singleByte = Entries(input.substr(5, singleSize), textTables);
    std::vector<EncoderEntry> doubleByte = Entries(input.substr(5 + singleSize, doubleSize), textTables);
    HuffmanCodes codes(singleByte, doubleByte);

    std::string text(input.substr(5 + singleSize + doubleSize));
    text += "\r\n";
    const std::int32_t questionAddresses[] = {0, 7, 19};
    for (std::string_view line : CompleteLines(text)) {
        EncodeAndCompare(line, codes, singleByte, doubleByte);
        LineStreams streams;
        SplitSourceLine(line, streams);
        EncodeAndCompare(streams.marked, codes, singleByte, doubleByte);
        LibraryLine libraryLine = SplitLibraryLine(line);
        std::string record;
        if (IsNumbersKind(libraryLine.kind)) AppendNumbersRecord(libraryLine, questionAddresses, record);
    }
    return 0;
}
