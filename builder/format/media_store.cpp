#include "media_store.h"

#include "device_values.h"
#include "file_routines.h"
#include "host_path.h"
#include "little_endian.h"
#include "media_types.h"
#include "scrambled_entry.h"
#include "tarvix.h"

#include <algorithm>

namespace quendra {
namespace {

void Scramble(std::uint32_t position, std::span<char> bytes) {
    EncodeVoiceData(position, kScrambleKey, reinterpret_cast<std::uint8_t*>(bytes.data()),
                    static_cast<std::uint32_t>(bytes.size()));
}

// Writes L and the title with its NUL; for the scrambled types the title is
// scrambled as the first bytes after the length field.
void WriteLengthAndTitle(StepState& state, std::uint8_t type, std::uint32_t recordOffset,
                         std::uint64_t contentSize) {
    std::string title = state.recordTitle + '\0';
    state.recordLen = static_cast<std::uint32_t>(title.size() + contentSize);
    if (MediaContentOf(type) == MediaContent::kScrambled) Scramble(recordOffset, title);
    state.mediaStoreFile->Write(LittleEndian32(state.recordLen));
    state.mediaStoreFile->Write(title);
}

// Paths in messages are shown as the editor's system writes them.
std::string NotFoundMessage(std::string_view path) { return "找不到\"" + DisplayPath(path) + "\" 文件 !"; }

void PackMedia(StepState& state, std::string_view nameForType, std::string path, std::string_view unknownMessage) {
    if (!state.mediaStoreFile) return;
    std::uint8_t type = kUnknownMediaType;
    if (std::optional<std::size_t> row = MediaTypeRowOf(nameForType)) {
        type = kMediaTypeTable[*row].type;
    } else {
        state.ui.ShowMessage(unknownMessage);
    }
    std::uint32_t recordOffset = MediaStorePosition(state);
    state.mediaStoreFile->Write(&type, 1);
    std::replace(path.begin(), path.end(), '/', '\\');
    state.recordTitle = MediaTitle(path);
    std::optional<FileBuffer> bytes = ReadWholeFile(state.ui, path);
    if (!bytes) {
        state.ui.ShowMessage("打开文件失败!");
        WriteTitleOnlyContent(state, type, recordOffset);
        return;
    }
    WriteMediaContent(state, type, {bytes->data(), bytes->size()}, path, recordOffset);
}

}  // namespace

std::string MediaReference(std::uint32_t recordOffset) { return "\x11" + std::to_string(recordOffset) + "\x11"; }

std::uint32_t MediaStorePosition(const StepState& state) {
    return state.mediaStoreFile ? static_cast<std::uint32_t>(state.mediaStoreFile->Position()) : 0;
}

void WriteMediaContent(StepState& state, std::uint8_t type, std::span<char> bytes, std::string_view path,
                       std::uint32_t recordOffset) {
    if (!state.mediaStoreFile) return;
    switch (MediaContentOf(type)) {
        case MediaContent::kScrambled: {
            WriteLengthAndTitle(state, type, recordOffset, bytes.size());
            // The running scramble may go in pieces: the bytes continue the
            // positions after the title's NUL.
            Scramble(recordOffset + static_cast<std::uint32_t>(state.recordTitle.size() + 1), bytes);
            state.mediaStoreFile->Write(bytes.data(), bytes.size());
            break;
        }
        case MediaContent::kScrambledEntry:
            WriteLengthAndTitle(state, type, recordOffset, kEntryBodyOffset + bytes.size());
            WriteScrambledEntry(state, path, {bytes.data(), bytes.size()});
            break;
        case MediaContent::kPlain:
            WriteLengthAndTitle(state, type, recordOffset, bytes.size());
            state.mediaStoreFile->Write(bytes.data(), bytes.size());
            break;
    }
}

void WriteTitleOnlyContent(StepState& state, std::uint8_t type, std::uint32_t recordOffset) {
    if (state.mediaStoreFile) WriteLengthAndTitle(state, type, recordOffset, 0);
}

void PackMediaFile(StepState& state, std::string_view path) {
    PackMedia(state, path, std::string(path), NotFoundMessage(state.mediaDir + "\\" + std::string(path)));
}

void PackDocumentMedia(StepState& state, std::string_view name) {
    std::string path = state.mediaDir + "\\" + std::string(name);
    PackMedia(state, name, path, NotFoundMessage(path));
}

void PackFigureMedia(StepState& state, std::string_view name) {
    std::string path = state.mediaDir + "\\图形计算\\" + std::string(name);
    PackMedia(state, name, path, "找不到\"" + DisplayPath(path) + "\" 文件!");
}

}  // namespace quendra
