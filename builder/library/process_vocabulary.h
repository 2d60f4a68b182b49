// "词汇文件处理": the vocabulary workbook that the catalogue names becomes
// "词汇.txt" and "A.txt" in "all"; its sounds and pictures, the word bank and
// the guess list become the vocabulary's part files there. A book without
// vocabulary gets the part files empty. Before the export, the texts of an
// earlier run ("词汇.txt", "A.txt", "File.err", "Guess.txt") are removed, so
// that none of them stands for this book's when it cannot be written.
#pragma once

#include "spreadsheet_export.h"
#include "step.h"
#include "vocabulary_media.h"
#include "word_bank.h"

#include <string_view>

namespace quendra {

// Reads the workbook through `open`; the step itself opens .xls files.
StepOutcome OnProcessVocabulary(AppState& app, const WorkbookOpener& open);

// Reads the workbook only from inside the book's folder (see book_files.h).
StepOutcome OnProcessVocabulary(AppState& app);

// The sounds, then the pictures, then the word bank, which looks their names
// up in the lists just written, then its scrambling. The folder ends in '\'.
// True when "Guess.txt" holds this book's words (see BuildWordBank).
bool PackVocabulary(AppState& app, std::string_view vocabularyFolder, VocabularyMediaFiles sounds,
                    VocabularyMediaFiles pictures, WordBankFiles wordBank);

}  // namespace quendra
