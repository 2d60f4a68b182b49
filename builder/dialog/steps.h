// The builder's steps, one per button of the dialog, in the editor's order.
#pragma once

#include "app_state.h"

#include <span>
#include <string_view>

namespace quendra {

enum class StepOutcome { kCompleted, kEndedEarly };

struct StepInfo {
    std::string_view caption;    // GBK, the button's caption
    std::string_view asciiName;  // for the command line
    bool onEditorsRoad;          // one of the steps that "all" runs
    StepOutcome (*run)(AppState&);
};

std::span<const StepInfo> Steps();

// The step whose caption (GBK) or ASCII name is given; null when none is.
const StepInfo* FindStep(std::string_view name);

}  // namespace quendra
