// "Word转文本": the outside converter Quillar turns the book's Word documents
// into marked-up texts, once for the document folder and once for the
// knowledge folder, as far as the catalogue names any.
#pragma once

#include "step.h"

namespace quendra {

StepOutcome OnDocsToText(AppState& app);

}  // namespace quendra
