#include "media_store.h"

#include "book_files.h"
#include "device_values.h"
#include "file_routines.h"
#include "host_path.h"
#include "little_endian.h"
#include "scrambled_entry.h"
#include "tarvix.h"

#include <algorithm>
#include <optional>

namespace quendra {
namespace {

constexpr std::uint64_t kLengthFieldSize = 4;
constexpr std::uint64_t kLengthLimit = std::uint64_t{1} << 32;
// The package's offsets and sizes are 32-bit: the store's last byte at most
// at 4 GiB less one.
constexpr std::uint64_t kStoreLimit = std::uint64_t{1} << 32;
constexpr std::uint64_t kTypeByteSize = 1;

void Scramble(const ContentRule& rule, std::uint32_t position, std::span<char> bytes) {
    rule.scramble(position, kScrambleKey, reinterpret_cast<std::uint8_t*>(bytes.data()),
                  static_cast<std::uint32_t>(bytes.size()));
}

// Writes L and the title with its NUL; for the scrambled rule the title is
// scrambled as the first bytes after the length field.
void WriteLengthAndTitle(StepState& state, const ContentRule& rule, std::uint32_t recordOffset,
                         std::uint64_t contentSize) {
    std::string title = state.recordTitle + '\0';
    state.recordLen = static_cast<std::uint32_t>(title.size() + contentSize);
    if (rule.content == MediaContent::kScrambled) Scramble(rule, recordOffset, title);
    state.mediaStoreFile->Write(LittleEndian32(state.recordLen));
    state.mediaStoreFile->Write(title);
}

// The bytes of the record that AppendRecord writes for the file, or for
// none.
std::uint64_t RecordSize(const StepState& state, const ContentRule& rule, const InputFile* file) {
    std::uint64_t ownBytes = kTypeByteSize + kLengthFieldSize + state.recordTitle.size() + 1;
    if (!file || !FitsMediaRecord(file->Size(), state.recordTitle.size(), rule.content)) return ownBytes;
    return ownBytes + file->Size() + (rule.content == MediaContent::kScrambledEntry ? kEntryBodyOffset : 0);
}

// The type byte, then L, the title and the media of the file, or the title
// alone for a file that could not be opened (none) or read whole; false
// then, after "打开文件失败!", and when the store takes no more.
bool AppendRecord(StepState& state, std::uint8_t type, const ContentRule& rule, std::string_view path,
                  InputFile* file) {
    if (!StoreTakesRecord(state, RecordSize(state, rule, file), "\"" + DisplayPath(path) + "\"")) return false;
    std::uint32_t recordOffset = MediaStorePosition(state);
    state.mediaStoreFile->Write(&type, 1);
    bool whole = false;
    if (file) {
        whole = WriteMediaContent(state, rule, *file, path, recordOffset) && !file->Failed();
    } else {
        WriteLengthAndTitle(state, rule, recordOffset, 0);
    }
    if (!whole) state.ui.ShowMessage("打开文件失败!");
    return whole;
}

// Paths in messages are shown as the editor's system writes them.
std::string NotFoundMessage(std::string_view path) { return "找不到\"" + DisplayPath(path) + "\" 文件 !"; }

// A name of the book is opened through the book's checks, with its place;
// the cover (no place) is the editor's own file, but a regular file, and
// one of the book's when it lies there; without it no record. A refused
// name is told only why it is refused, not that its type is unknown
// ("找不到", which would send the editor to look for a file that is there).
// True when a record was appended.
bool PackMedia(StepState& state, std::string_view nameForType, std::string path, std::string_view unknownMessage,
               std::optional<std::string_view> place) {
    if (!state.mediaStoreFile) return false;
    std::optional<std::uint8_t> known = MediaTypeOf(nameForType);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!known && !(place && IsRefusedBookFile({state.Book(), path, *place}))) state.ui.ShowMessage(unknownMessage);
    std::uint8_t type = known.value_or(kUnknownMediaType);
    state.recordTitle = MediaTitle(path);
    std::optional<InputFile> file =
        place ? OpenBookFile(state.ui, {state.Book(), path, *place}) : OpenEditorsFile(state.ui, state.Book(), path);
    if (!file && !place) {
        state.ui.ShowMessage("打开文件失败!");
        return false;
    }
    std::uint64_t recordOffset = state.mediaStoreFile->Position();
    AppendRecord(state, type, ContentRuleOf(type), path, file ? &*file : nullptr);
    return state.mediaStoreFile->Position() != recordOffset;
}

}  // namespace

ContentRule ContentRuleOf(std::uint8_t type) { return {MediaContentOf(type), EncodeVoiceData}; }

std::string MediaReference(std::uint32_t recordOffset) { return "\x11" + std::to_string(recordOffset) + "\x11"; }

std::uint32_t MediaStorePosition(const StepState& state) {
    return state.mediaStoreFile ? static_cast<std::uint32_t>(state.mediaStoreFile->Position()) : 0;
}

bool StoreTakesRecord(StepState& state, std::uint64_t recordSize, std::string_view what) {
    if (!state.mediaStoreFile || state.mediaStoreFull) return false;
    if (recordSize < kStoreLimit - state.mediaStoreFile->Position()) return true;
    state.mediaStoreFull = true;
    std::string store = DisplayPath(AllFilePath(state.workDir, "other.dat"));
    state.ui.ReportLeftOut("\"" + store + "\" 将超过 4 GiB, 总包无法寻址: " + std::string(what) +
                           " 没有打包, 格式化文本停止 !");
    return false;
}

bool FitsMediaRecord(std::uint64_t mediaSize, std::size_t titleLength, MediaContent content) {
    std::uint64_t ownBytes = kLengthFieldSize + titleLength + 1;
    if (content == MediaContent::kScrambledEntry) ownBytes += kEntryBodyOffset;
    return ownBytes < kLengthLimit && mediaSize < kLengthLimit - ownBytes;
}

bool WriteMediaContent(StepState& state, const ContentRule& rule, BlockSource media, std::string_view path,
                       std::uint32_t recordOffset) {
    if (!state.mediaStoreFile) return false;
    if (!FitsMediaRecord(media.Size(), state.recordTitle.size(), rule.content)) {
        state.ui.ReportFileFailure(" the file is too big! " + DisplayPath(path));
        WriteLengthAndTitle(state, rule, recordOffset, 0);
        return false;
    }
    OutputFile& store = *state.mediaStoreFile;
    switch (rule.content) {
        case MediaContent::kScrambled: {
            WriteLengthAndTitle(state, rule, recordOffset, media.Size());
            // The running scramble may go in pieces: the media continues the
            // positions after the title's NUL.
            std::uint32_t start = recordOffset + static_cast<std::uint32_t>(state.recordTitle.size() + 1);
            ForEachBlock(media, [&](std::span<char> block, std::uint64_t offset) {
                Scramble(rule, start + static_cast<std::uint32_t>(offset), block);
                store.Write(block.data(), block.size());
            });
            break;
        }
        case MediaContent::kScrambledEntry:
            WriteLengthAndTitle(state, rule, recordOffset, kEntryBodyOffset + media.Size());
            WriteScrambledEntry(state.ui, state.workDir, store, path, media);
            break;
        case MediaContent::kPlain:
            WriteLengthAndTitle(state, rule, recordOffset, media.Size());
            ForEachBlock(media, [&](std::span<char> block, std::uint64_t) { store.Write(block.data(), block.size()); });
            break;
    }
    return true;
}

bool AppendMediaRecord(StepState& state, std::uint8_t type, const ContentRule& rule, std::string_view path,
                       std::string_view place) {
    if (!state.mediaStoreFile) return false;
    std::optional<InputFile> file = OpenBookFile(state.ui, {state.Book(), path, place});
    return AppendRecord(state, type, rule, path, file ? &*file : nullptr);
}

bool AppendMediaRecord(StepState& state, std::uint8_t type, const ContentRule& rule, std::string_view path,
                       InputFile& file) {
    return state.mediaStoreFile && AppendRecord(state, type, rule, path, &file);
}

bool PackMediaFile(StepState& state, std::string_view path) {
    return PackMedia(state, path, std::string(path), NotFoundMessage(state.mediaDir + "\\" + std::string(path)),
                     std::nullopt);
}

void PackDocumentMedia(StepState& state, std::string_view name, std::string_view place) {
    std::string path = state.mediaDir + "\\" + std::string(name);
    PackMedia(state, name, path, NotFoundMessage(path), place);
}

void PackFigureMedia(StepState& state, std::string_view name, std::string_view place) {
    std::string path = state.mediaDir + "\\图形计算\\" + std::string(name);
    PackMedia(state, name, path, "找不到\"" + DisplayPath(path) + "\" 文件!", place);
}

}  // namespace quendra
