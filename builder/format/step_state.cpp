#include "step_state.h"

namespace quendra {

std::string StepState::ColumnPlace(char column) const {
    std::string place = rowPlace.empty() ? std::string("目录") : rowPlace;
    place += column;
    place += "列: ";
    return place;
}

const BookFolder& StepState::Book() {
    if (!book_ || book_->Path() != sheetDir) {
        book_.reset();
        book_.emplace(sheetDir);
    }
    return *book_;
}

}  // namespace quendra
