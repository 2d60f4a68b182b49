#include "step_state.h"

namespace quendra {

std::string StepState::ColumnPlace(char column) const {
    std::string place = rowPlace.empty() ? std::string("目录") : rowPlace;
    place += column;
    place += "列: ";
    return place;
}

}  // namespace quendra
