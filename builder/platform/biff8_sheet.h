// One worksheet of a BIFF8 workbook: its cell records read once into a
// sorted table that holds only the cells that hold something; formatted
// blank cells only count for the used range.
#pragma once

#include "biff8_globals.h"
#include "workbook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quendra {

class Biff8Worksheet final : public Worksheet {
public:
    // Reads the worksheet substream at `offset`; null with `damage` set
    // when it is damaged. `globals` must outlive the worksheet.
    static std::unique_ptr<Biff8Worksheet> Read(std::string_view stream, uint32_t offset,
                                                const WorkbookGlobals& globals, std::string& damage);

    int LastUsedRow() const override { return lastUsedRow_; }
    CellValue Cell(int row, int column) const override;

private:
    friend class Biff8SheetReader;

    enum class Stored : uint8_t { kNumber, kOther, kSharedText, kOwnText };
    struct StoredCell {
        uint64_t key = 0;  // row << 32 | column, both from 0
        Stored kind = Stored::kNumber;
        uint32_t text = 0;  // index into the shared strings or the own texts
        double number = 0;
    };

    explicit Biff8Worksheet(const WorkbookGlobals& globals) : globals_(globals) {}

    const WorkbookGlobals& globals_;
    std::vector<StoredCell> cells_;  // sorted by key, one per key
    std::vector<std::string> ownTexts_;  // GBK: LABEL, RSTRING and formula string results
    std::unordered_map<uint32_t, std::u32string> ownOutsideGbk_;  // as the globals' sharedOutsideGbk
    int lastUsedRow_ = 0;
};

}  // namespace quendra
