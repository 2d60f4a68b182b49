#include "steps.h"

#include "compressed_library.h"
#include "docs_to_text.h"
#include "encoder_table.h"
#include "format_text_step.h"
#include "key_file_step.h"
#include "library_merge.h"
#include "library_texts.h"
#include "menu_library.h"
#include "package_file.h"
#include "process_vocabulary.h"
#include "sheet_to_text.h"
#include "symbol_streams.h"

#include <array>

namespace quendra {
namespace {

constexpr std::array kSteps{
    StepInfo{"Excel转文本", "sheets", true, OnSheetToText},
    StepInfo{"词汇文件处理", "vocabulary", true, OnProcessVocabulary},
    StepInfo{"格式化文本", "format", true, OnFormatText},
    StepInfo{"格式化主库和题库", "libraries", true, OnFormatLibraries},
    StepInfo{"分解单双字节", "split", true, OnSplitByteStreams},
    StepInfo{"获取双解压表", "tables", true, OnBuildEncoderTables},
    StepInfo{"还原主库", "restore", true, OnRestoreMainLibrary},
    StepInfo{"压缩题库", "compress-questions", true, OnCompressQuestions},
    StepInfo{"压缩主库", "compress-main", true, OnCompressMain},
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
