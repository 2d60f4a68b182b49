#include "figure_block.h"

#include "document_messages.h"
#include "gbk_path.h"
#include "little_endian.h"
#include "media_store.h"
#include "scan_text.h"

#include <string>

namespace quendra {
namespace {

// The most text a block's record holds.
constexpr std::size_t kMaxBlockText = 9999;

// An item's name or path without the tags inside it; a '<' without its '>'
// drops the rest.
std::string WithoutTags(std::string_view part) {
    std::string kept;
    for (std::size_t i = 0; i < part.size();) {
        if (part[i] != '<') {
            kept += part[i++];
            continue;
        }
        std::size_t close = part.find('>', i);
        if (close == std::string_view::npos) break;
        i = close + 1;
    }
    return kept;
}

class FigureBlockPacker {
public:
    FigureBlockPacker(StepState& step, FormatterState& formatter, std::string_view text)
        : step_(step), formatter_(formatter), text_(text) {}

    // Scans from the block's "@%", a character at a time, and returns where
    // the block ends.
    std::size_t Scan(std::size_t position) {
        while (position < text_.size() && marks_ < 2) position = Step(position, marks_);
        return position;
    }

    const std::string& BlockText() const { return block_; }
    // Whether the block ended at its second "@$", not at the end of the text.
    bool Closed() const { return marks_ == 2; }

private:
    std::size_t Step(std::size_t i, int& marks) {
        if (StartsAt(text_, i, "@%")) return Pair(i, [](std::string_view) {});
        if (StartsAt(text_, i, "@#")) return Pair(i, [this](std::string_view path) { PackPathItem(path); });
        if (StartsAt(text_, i, "@&")) return Pair(i, [this](std::string_view name) { PackNameItem(name); });
        if (StartsAt(text_, i, "@$")) {
            block_ += "@$";
            ++marks;
            return i + 2;
        }
        char c = text_[i];
        if (c == '<') {
            std::size_t close = FindMarker(text_, ">", i + 1);
            if (close != std::string_view::npos) return close + 1;
        } else if (StartsAt(text_, i, "\r\n")) {
            block_ += '\r';
            ++formatter_.lineNo;
            return i + 2;
        } else if (c == '\r' || c == ' ') {
            if (!block_.empty()) block_ += c;
            if (c == '\r') ++formatter_.lineNo;
            return i + 1;
        }
        std::size_t length = MarkerScanCharacterLength(text_, i);
        block_.append(text_.substr(i, length));
        return i + length;
    }

    // A mark, the part up to the same mark again, that mark: the part goes to
    // `take`. A mark without its closing one is dropped and what follows is
    // block text: an item's file is then left out, a title only shows.
    template <typename Take>
    std::size_t Pair(std::size_t i, Take take) {
        std::string_view mark = text_.substr(i, 2);
        std::size_t close = FindMarker(text_, mark, i + 2);
        if (close == std::string_view::npos) {
            std::string tail = std::string(mark) + "号不对称 !";
            if (mark == "@%") {
                ShowDocumentMessage(step_, formatter_, tail);
            } else {
                ReportDocumentLeftOut(step_, formatter_, tail);
            }
            return i + 2;
        }
        take(text_.substr(i + 2, close - i - 2));
        return close + 2;
    }

    // The file is the path's last part; the path stays in the block.
    void PackPathItem(std::string_view item) {
        std::string path = WithoutTags(item);
        std::string_view file = path;
        if (std::size_t slash = FindLastCharacter(file, '/'); slash != std::string_view::npos) {
            file.remove_prefix(slash + 1);
        }
        std::uint32_t offset = MediaStorePosition(step_);
        PackFigureMedia(step_, file, ReadingPlace(formatter_));
        block_ += "@#" + path + MediaReference(offset) + "@#";
    }

    void PackNameItem(std::string_view item) {
        std::uint32_t offset = MediaStorePosition(step_);
        PackFigureMedia(step_, WithoutTags(item), ReadingPlace(formatter_));
        block_ += MediaReference(offset);
    }

    StepState& step_;
    FormatterState& formatter_;
    std::string_view text_;
    std::string block_;
    int marks_ = 0;  // the "@$" marks met
};

}  // namespace

PackedFigureBlock PackFigureBlock(StepState& step, FormatterState& formatter, std::string_view text,
                                  std::size_t position) {
    std::int32_t line = formatter.lineNo + 1;
    FigureBlockPacker packer(step, formatter, text);
    std::size_t next = packer.Scan(position);
    if (!packer.Closed()) {
        // The rest of the document went into the block: its texts, headings
        // and questions are not in the book.
        ReportDocumentLeftOutAt(step, formatter, line, "的图形块没有第二个@$, 其后的文字都读进了图形块, 没有写入 !");
    }
    std::uint32_t offset = MediaStorePosition(step);
    std::string_view blockText = packer.BlockText();
    if (blockText.size() > kMaxBlockText) {
        // An empty block takes its place, so that the reference still names
        // a whole record.
        ReportDocumentLeftOutAt(step, formatter, line, "的图形块超过9999字节, 已略去 !");
        blockText = {};
    }
    WriteFigureBlockRecord(step, blockText);
    return {next, offset};
}

void WriteFigureBlockRecord(StepState& step, std::string_view blockText) {
    constexpr std::size_t kOwnBytes = 6;  // type byte, length field, NUL
    if (!StoreTakesRecord(step, kOwnBytes + blockText.size(), "图形块")) return;
    OutputFile& store = *step.mediaStoreFile;
    const char type = static_cast<char>(kFigureBlockType);
    store.Write(&type, 1);
    store.Write(LittleEndian32(static_cast<std::uint32_t>(blockText.size() + 1)));
    store.Write(blockText);
    store.Write("", 1);
}

}  // namespace quendra
