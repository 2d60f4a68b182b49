#include "word_bank.h"

#include "device_values.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "little_endian.h"
#include "tarvix.h"
#include "text_fields.h"
#include "vocabulary_media.h"

namespace quendra {
namespace {

// Fields of a "词汇.txt" line.
constexpr std::size_t kGuessMarkField = 0;    // M
constexpr std::size_t kSoundField = 1;        // F
constexpr std::size_t kPictureField = 2;      // I
constexpr std::size_t kSecondSoundField = 3;  // L
constexpr std::size_t kRecordTextField = 4;   // C: the record's text runs from here to the line's end
constexpr std::size_t kWordField = 5;         // D

// The files that the lines are written into.
struct WordBankOutputs {
    WordBankFiles& wordBank;
    OutputFile& missingMedia;
    OutputFile& guessWords;
    const VocabularyMediaList& sounds;
    const VocabularyMediaList& pictures;
    std::size_t missingCount = 0;  // the names written to "File.err"
};

// The record's offset of a named medium, or -1; a name not found goes to "File.err".
std::string OffsetField(WordBankOutputs& out, const VocabularyMediaList& list, std::string_view mediaName) {
    std::int32_t offset = FindVocabularyMediaOffset(list, mediaName);
    if (offset == -1 && !mediaName.empty()) {
        out.missingMedia.Write(std::string(mediaName) + "\r\n");
        ++out.missingCount;
    }
    return LittleEndian32(static_cast<std::uint32_t>(offset));
}

// The package lacks the sounds and pictures that "File.err" names: one
// counted message for all of them.
void ReportMissingMedia(AppState& app, std::size_t count) {
    if (count == 0) return;
    app.ui.ReportLeftOut("词汇中有" + std::to_string(count) + "个读音或图片在词汇文件夹中没有找到, 没有打包, 名称见 \"" +
                         DisplayPath(AllFilePath(app.workDir, kMissingMediaFile)) + "\" !");
}

void AppendWord(WordBankOutputs& out, std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    std::string record = OffsetField(out, out.sounds, FieldAt(fields, kSoundField));
    record += OffsetField(out, out.pictures, FieldAt(fields, kPictureField));
    record += OffsetField(out, out.sounds, FieldAt(fields, kSecondSoundField));
    if (fields.size() > kRecordTextField) record += line.substr(fields[kRecordTextField].data() - line.data());
    record += '\0';
    out.wordBank.index.Write(LittleEndian32(static_cast<std::uint32_t>(out.wordBank.bank.Position())));
    out.wordBank.bank.Write(LittleEndian32(static_cast<std::uint32_t>(record.size())));
    out.wordBank.bank.Write(record);
    if (!FieldAt(fields, kGuessMarkField).empty()) {
        out.guessWords.Write(std::string(FieldAt(fields, kWordField)) + "\r\n");
    }
}

}  // namespace

bool BuildWordBank(AppState& app, WordBankFiles files) {
    std::optional<FileBuffer> vocabulary = ReadAllFile(app.ui, app.workDir, kVocabularyTextFile);
    if (!vocabulary) return false;
    files.index.Write(LittleEndian32(0));  // the place of the record count
    std::optional<OutputFile> missingMedia = CreateAllFile(app.ui, app.workDir, kMissingMediaFile);
    if (!missingMedia) return false;
    std::optional<OutputFile> guessWords = CreateAllFile(app.ui, app.workDir, kGuessWordsFile);
    if (!guessWords) return false;
    std::vector<std::string_view> lines = CompleteLines(vocabulary->view());
    if (lines.empty()) return true;
    VocabularyMediaList sounds(app, kVocabularySounds);
    VocabularyMediaList pictures(app, kVocabularyPictures);
    WordBankOutputs out{files, *missingMedia, *guessWords, sounds, pictures};
    for (std::string_view line : lines) AppendWord(out, line);
    ReportMissingMedia(app, out.missingCount);
    files.index.Seek(0);
    files.index.Write(LittleEndian32(static_cast<std::uint32_t>(lines.size())));
    return true;
}

void ScrambleWordBank(AppState& app) {
    std::optional<FileBuffer> bank = ReadAllFile(app.ui, app.workDir, kWordBankFile);
    if (!bank) return;
    std::string_view bytes = bank->view();
    for (std::size_t offset = 0; offset + 4 <= bytes.size();) {
        std::uint32_t length = ReadU32At(bytes, offset);
        if (length > bytes.size() - offset - 4) break;
        EncodePageIndex(static_cast<std::uint32_t>(offset), kScrambleKey,
                        reinterpret_cast<std::uint8_t*>(bank->data() + offset + 4), length);
        offset += 4 + length;
    }
    if (std::optional<OutputFile> rewritten = CreateAllFile(app.ui, app.workDir, kWordBankFile)) {
        rewritten->Write(bytes);
    }
}

}  // namespace quendra
