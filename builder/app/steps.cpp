#include "steps.h"

#include "docs_to_text.h"
#include "format_text_step.h"
#include "key_file_step.h"
#include "process_vocabulary.h"

#include "library_merge.h"
#include "menu_library.h"
#include "package_file.h"
#include "sheet_to_text.h"

#include <array>

namespace quendra {
namespace {

constexpr std::array kSteps{
    StepInfo{"Excel转文本", "sheets", true, OnSheetToText},
    StepInfo{"词汇文件处理", "vocabulary", true, OnProcessVocabulary},
    StepInfo{"格式化文本", "format", true, OnFormatText},

    StepInfo{"生成目录结构库", "menu", true, OnBuildMenuLibrary},
    StepInfo{"合总库", "merge", true, OnMergeLibrary},
    StepInfo{"加文件头", "package", true, OnAddFileHeader},
    StepInfo{"Word转文本", "docs", false, OnDocsToText},
    StepInfo{"test", "test", false, OnTest},
};

}  // namespace

std::span<const StepInfo> Steps() { return kSteps; }

const StepInfo* FindStep(std::string_view name) {
    for (const StepInfo& step : kSteps) {
        if (name == step.caption || name == step.asciiName) return &step;
    }
    return nullptr;
}

}  // namespace quendra
