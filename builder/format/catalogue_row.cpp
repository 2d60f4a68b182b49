#include "catalogue_row.h"

#include "text_fields.h"

#include <algorithm>
#include <vector>

namespace quendra {

CatalogueRow::CatalogueRow(std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    std::copy_n(fields.begin(), std::min(fields.size(), kFieldCount), fields_.begin());
}

std::string_view CatalogueRow::Trim(CatalogueColumn column) {
    std::string_view& cell = fields_[static_cast<std::size_t>(column)];
    cell = TrimSpaces(cell);
    return cell;
}

}  // namespace quendra
