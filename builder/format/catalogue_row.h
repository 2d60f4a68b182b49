// One data line of the catalogue text "Tovin目录.txt": the cells of columns
// A to P, split at TAB. A missing column reads as empty; fields after the
// eighteenth are not read.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quendra {

enum class CatalogueColumn : std::size_t {
    kA,  // not read
    kB,  // edition: the row that has it is the version row
    kC,  // subject
    kD,  // grade
    kE,  // level-1 heading
    kF,  // level-2 heading
    kG,  // video ID
    kH,  // marked-up document
    kI,  // Flash names
    kJ,  // vocabulary workbook: enables the vocabulary entries from its row on
    kK,  // lesson audio names
    kL,  // lab file in “…” with an optional text, or a hands-on text
    kM,  // knowledge folder
    kN,  // VX courseware
    kO,  // topic of the document
    kP,  // Flash lab names
};

class CatalogueRow {
public:
    static constexpr std::size_t kFieldCount = 18;

    // The line without its CR LF; the row refers to it.
    explicit CatalogueRow(std::string_view line);

    std::string_view operator[](CatalogueColumn column) const { return fields_[static_cast<std::size_t>(column)]; }

    // The cell without its leading and trailing blanks. Later reads of the
    // cell see it so too.
    std::string_view Trim(CatalogueColumn column);

private:
    std::array<std::string_view, kFieldCount> fields_{};
};

}  // namespace quendra
