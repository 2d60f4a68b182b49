// "Word转文本": the outside converter Quillar turns the book's Word documents
// into marked-up texts, once for the document folder and once for the
// knowledge folder, as far as the catalogue names any. A converter that
// cannot be run or does not end with exit status 0 ends the step with a
// counted message that names it and how it ended.
#pragma once

#include "step.h"

namespace quendra {

StepOutcome OnDocsToText(AppState& app);

}  // namespace quendra
