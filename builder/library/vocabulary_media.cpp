#include "vocabulary_media.h"

#include "book_files.h"
#include "device_values.h"
#include "gbk_path.h"
#include "host_path.h"
#include "little_endian.h"
#include "tarvix.h"
#include "text_fields.h"

#include <charconv>

namespace quendra {
namespace {

// Offsets are read back as signed 32-bit numbers, so a store stays below 2 GiB.
constexpr std::uint64_t kMaxStoreBytes = 0x7FFFFFFF;

// Appends one record; false when the store has no room left for it.
bool AppendRecord(AppState& app, VocabularyMediaFiles& files, std::string_view path, FileBuffer& bytes) {
    std::uint64_t offset = files.store.Position();
    if (offset + 4 + bytes.size() > kMaxStoreBytes) {
        app.ui.ReportLeftOut("\"" + DisplayPath(path) + "\" 放不下: 词汇声音和图片库不能超过2GB, 它和其后的文件都没有打包 !");
        return false;
    }
    auto recordOffset = static_cast<std::uint32_t>(offset);
    auto size = static_cast<std::uint32_t>(bytes.size());
    // The content is scrambled from the record's offset, that of its size field.
    EncodeVoiceData(recordOffset, kScrambleKey, reinterpret_cast<std::uint8_t*>(bytes.data()), size);
    files.store.Write(LittleEndian32(size));
    files.store.Write(bytes.data(), size);
    std::string_view name = FileNameOf(path);
    files.list.Write(std::string(name.substr(0, name.size() - 4)) + '\t' + std::to_string(recordOffset) + "\r\n");
    return true;
}

}  // namespace

void PackVocabularyMediaFolder(AppState& app, std::string_view vocabularyFolder, const VocabularyMediaKind& kind,
                               VocabularyMediaFiles files) {
    std::string folder = std::string(vocabularyFolder) + std::string(kind.folder);
    BookFolder book(SpreadsheetFolder(app.sheetPath));
    // A missing folder leaves the store and the list empty, as a book
    // without sounds or pictures has them.
    FolderListing listing = ReadBookFolder(app.ui, {book, folder, ""});
    for (const FolderEntry& entry : listing.entries) {
        if (entry.isFolder || !HasExtension(entry.name, kind.extension)) continue;
        if (!entry.refusal.empty()) {
            ReportRefusedEntry(app.ui, folder, entry);
            continue;
        }
        std::string path = folder + '\\' + entry.name;
        std::optional<FileBuffer> bytes = ReadBookFile(app.ui, {book, path, ""});
        if (!bytes || !AppendRecord(app, files, path, *bytes)) return;
    }
}

VocabularyMediaList::VocabularyMediaList(AppState& app, const VocabularyMediaKind& kind) : extension_(kind.extension) {
    std::optional<FileBuffer> text = ReadAllFile(app.ui, app.workDir, kind.listName);
    if (!text) return;
    for (std::string_view line : CompleteLines(text->view())) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::int32_t offset = 0;
        const char* digits = line.data() + tab + 1;
        if (std::from_chars(digits, line.data() + line.size(), offset).ec != std::errc()) continue;
        // The first line of a name wins, as a search from the top finds it.
        offsets_.emplace(line.substr(0, tab), offset);
    }
}

std::int32_t FindVocabularyMediaOffset(const VocabularyMediaList& list, std::string_view mediaName) {
    if (mediaName.empty()) return -1;
    std::string_view name = HasExtension(mediaName, list.extension_) ? WithoutExtension(mediaName) : mediaName;
    auto found = list.offsets_.find(std::string(name));
    return found == list.offsets_.end() ? -1 : found->second;
}

}  // namespace quendra
