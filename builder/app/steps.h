// The builder's steps, one per button of the dialog, in the editor's order.
#pragma once

#include "step.h"

#include <span>
#include <string_view>

namespace quendra {

std::span<const StepInfo> Steps();

// The step whose caption (GBK) or ASCII name is given; null when none is.
const StepInfo* FindStep(std::string_view name);

}  // namespace quendra
