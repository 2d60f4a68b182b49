#include "process_vocabulary.h"

#include "book_files.h"
#include "gbk_path.h"
#include "guess_list.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "text_fields.h"

#include <unistd.h>

#include <array>

namespace quendra {
namespace {

constexpr std::size_t kWorkbookNameField = 9;  // catalogue column J

// The eight part files of the step, created empty.
struct VocabularyParts {
    VocabularyMediaFiles sounds;
    VocabularyMediaFiles pictures;
    WordBankFiles wordBank;
    OutputFile guessList;
    OutputFile guessIndex;
};

std::optional<VocabularyParts> CreateParts(AppState& app) {
    constexpr std::array kNames{kSoundStoreFile, kSoundListFile,     kPictureStoreFile, kPictureListFile,
                                kWordBankFile,   kWordBankIndexFile, kGuessListFile,    kGuessIndexFile};
    constexpr std::size_t kMediaFileCount = 4;  // a failure among these adds "新建文件失败!"
    std::vector<OutputFile> files;
    files.reserve(kNames.size());
    for (std::string_view name : kNames) {
        std::optional<OutputFile> file = CreateAllFile(app.ui, app.workDir, name);
        if (!file) {
            if (files.size() < kMediaFileCount) app.ui.ShowMessage("新建文件失败!");
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    auto next = [&files, taken = std::size_t{0}]() mutable { return std::move(files[taken++]); };
    // Braced initialisers run in order, so the files go where their names say.
    return VocabularyParts{{next(), next()}, {next(), next()}, {next(), next()}, next(), next()};
}

// Column J of the first catalogue row that fills it; the header line is skipped.
std::optional<std::string_view> VocabularyWorkbookName(std::string_view catalogue) {
    std::vector<std::string_view> lines = CompleteLines(catalogue);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view name = FieldAt(SplitFields(lines[i], '\t'), kWorkbookNameField);
        if (!name.empty()) return name;
    }
    return std::nullopt;
}

// "words" and "words.xlsx" get ".xls" appended; "words.XLS" stays.
std::string CompleteWorkbookName(std::string_view name) {
    std::string complete(name);
    if (!HasExtension(name, ".xls")) complete += ".xls";
    return complete;
}

// The texts of an earlier run must not stand for this book's when the
// export or the word bank cannot write them: the catalogue walk reads
// "A.txt".
constexpr std::array<std::string_view, 4> kEarlierTexts{kVocabularyTextFile, kVocabularyUnitsFile, kMissingMediaFile,
                                                         kGuessWordsFile};

// Every one is tried; false when one stays.
bool RemoveEarlierTexts(AppState& app) {
    bool removed = true;
    for (std::string_view name : kEarlierTexts) {
        removed = RemoveOutputFile(app.ui, AllFilePath(app.workDir, name)) && removed;
    }
    return removed;
}

// Said after a refused cell, which leaves the texts removed and none written.
std::string RemovedTextsNote(const AppState& app) {
    std::string names;
    for (std::size_t i = 0; i < kEarlierTexts.size(); ++i) {
        if (i > 0) names += i + 1 < kEarlierTexts.size() ? ", " : " and ";
        names += "\"" + std::string(kEarlierTexts[i]) + "\"";
    }
    return "the texts of the last run, " + names + " in \"" + DisplayPath(std::string(app.workDir) + "\\all") +
           "\", were removed and none is written";
}

}  // namespace

bool PackVocabulary(AppState& app, std::string_view vocabularyFolder, VocabularyMediaFiles sounds,
                    VocabularyMediaFiles pictures, WordBankFiles wordBank) {
    PackVocabularyMediaFolder(app, vocabularyFolder, kVocabularySounds, std::move(sounds));
    PackVocabularyMediaFolder(app, vocabularyFolder, kVocabularyPictures, std::move(pictures));
    bool guessWordsWritten = BuildWordBank(app, std::move(wordBank));
    ScrambleWordBank(app);
    return guessWordsWritten;
}

StepOutcome OnProcessVocabulary(AppState& app, const WorkbookOpener& open) {
    std::optional<VocabularyParts> parts = CreateParts(app);
    if (!parts) return StepOutcome::kEndedEarly;
    std::optional<FileBuffer> catalogue = ReadAllFile(app.ui, app.workDir, kCatalogueTextFile);
    if (!catalogue) {
        app.ui.ShowMessage("打开文件失败!");
        return StepOutcome::kEndedEarly;
    }
    std::optional<std::string_view> workbookName = VocabularyWorkbookName(catalogue->view());
    if (!workbookName) {
        parts.reset();
        app.ui.ShowMessage("OK");
        return StepOutcome::kCompleted;
    }
    BookFolder book(SpreadsheetFolder(app.sheetPath));
    std::string vocabularyFolder = book.Path() + "\\词汇\\";
    std::string workbookPath = vocabularyFolder + CompleteWorkbookName(*workbookName);
    if (RefuseLongPath(app.ui, workbookPath) || !RemoveEarlierTexts(app)) return StepOutcome::kEndedEarly;
    if (!AcceptBookFile(app.ui, {book, workbookPath, "目录J列: "})) return StepOutcome::kEndedEarly;
    WaitCursor waitCursor(app.ui);
    if (ExportVocabularyWorkbook(app, workbookPath, kVocabularyTextFile, RemovedTextsNote(app), open) ==
        ExportOutcome::kStepEnded) {
        return StepOutcome::kEndedEarly;
    }
    bool guessWordsWritten = PackVocabulary(app, vocabularyFolder, std::move(parts->sounds),
                                            std::move(parts->pictures), std::move(parts->wordBank));
    // Never an earlier book's words: without this book's, the guess list stays empty.
    if (guessWordsWritten) BuildGuessList(app, std::move(parts->guessIndex), std::move(parts->guessList));
    waitCursor.End();
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

StepOutcome OnProcessVocabulary(AppState& app) {
    BookFolder book(SpreadsheetFolder(app.sheetPath));
    // Read from the descriptor that was opened and checked beneath the book,
    // never by the workbook's name again.
    return OnProcessVocabulary(app, [&book](std::string_view path, std::string& error) {
        OpenedBookFile file = OpenBookFileForReading(book, path);
        std::unique_ptr<Workbook> workbook = OpenWorkbookFrom(file.descriptor, path, error);
        if (file.descriptor >= 0) ::close(file.descriptor);
        return workbook;
    });
}

}  // namespace quendra
