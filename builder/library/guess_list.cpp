#include "guess_list.h"

#include "host_path.h"
#include "intermediate_files.h"
#include "little_endian.h"
#include "text_fields.h"

#include <algorithm>

namespace quendra {
namespace {

constexpr std::size_t kMaxWordBytes = 0xFFFE;         // the length field counts the NUL too
constexpr std::uint32_t kMaxRecordOffset = 0xFFFFFF;  // 24-bit offsets in the index

unsigned char FoldedByte(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Byte by byte after folding 'A' to 'Z' alone; a word before its longer continuations.
bool SortsBefore(std::string_view a, std::string_view b) {
    return std::ranges::lexicographical_compare(a, b, {}, FoldedByte, FoldedByte);
}

// The words of "Guess.txt" that fit a record, in their order there.
std::vector<std::string_view> WordsThatFit(const AppState& app, std::string_view text) {
    std::vector<std::string_view> words = CompleteLines(text);
    for (std::size_t line = 0; line < words.size(); ++line) {
        if (words[line].size() > kMaxWordBytes) {
            app.ui.ReportLeftOut("\"" + DisplayPath(AllFilePath(app.workDir, kGuessWordsFile)) + "\" 文件中第" +
                               std::to_string(line + 1) + "行的词超过65534字节, 没有放入猜词表 !");
        }
    }
    std::erase_if(words, [](std::string_view word) { return word.size() > kMaxWordBytes; });
    return words;
}

}  // namespace

void BuildGuessList(AppState& app, OutputFile index, OutputFile list) {
    std::optional<FileBuffer> text = ReadAllFile(app.ui, app.workDir, kGuessWordsFile);
    if (!text) return;
    std::vector<std::string_view> words = WordsThatFit(app, text->view());
    std::ranges::stable_sort(words, SortsBefore);
    std::string offsets;
    std::uint32_t count = 0;
    for (std::string_view word : words) {
        if (list.Position() > kMaxRecordOffset) {
            app.ui.ReportLeftOut("\"" + DisplayPath(AllFilePath(app.workDir, kGuessListFile)) + "\" 已达16MB, 排在最后的" +
                               std::to_string(words.size() - count) + "个词没有放入猜词表 !");
            break;
        }
        offsets += LittleEndian24(static_cast<std::uint32_t>(list.Position()));
        list.Write(LittleEndian16(static_cast<std::uint16_t>(word.size() + 1)));
        list.Write(word);
        list.Write("\0", 1);
        ++count;
    }
    index.Write(LittleEndian24(count));
    index.Write(offsets);
}

}  // namespace quendra
