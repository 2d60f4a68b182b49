#include "media_store_walk.h"

#include "test_support.h"
#include "text_fields.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace quendra::testing {
namespace {

constexpr std::uint64_t kHeadSize = 5;  // type byte and L
constexpr char kReferenceMark = '\x11';

std::string ReadIfThere(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? ReadFile(path) : std::string();
}

class OffsetCheck {
public:
    explicit OffsetCheck(MediaStoreWalk walk) : walk_(std::move(walk)) {}

    std::vector<std::string> Faults() && { return std::move(walk_.faults); }

    // A decimal offset, without leading zeros, that must name a record.
    void Offset(std::string_view digits, const std::string& where) {
        bool decimal = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }) &&
                       (digits.size() == 1 || digits[0] != '0');
        if (!decimal) {
            walk_.faults.push_back(where + ": \"" + std::string(digits) + "\" is not an offset");
            return;
        }
        std::uint64_t offset = static_cast<std::uint64_t>(LeadingNumber(digits));
        if (!std::ranges::binary_search(walk_.recordStarts, offset)) {
            walk_.faults.push_back(where + ": " + std::string(digits) + " names no record");
        }
    }

    void References(std::string_view text, const std::string& where) {
        for (std::size_t open = text.find(kReferenceMark); open != std::string_view::npos;) {
            std::size_t close = text.find(kReferenceMark, open + 1);
            if (close == std::string_view::npos) {
                walk_.faults.push_back(where + ": a media reference without its end");
                return;
            }
            Offset(text.substr(open + 1, close - open - 1), where);
            open = text.find(kReferenceMark, close + 1);
        }
    }

    void Library(std::string_view library) {
        std::vector<std::string_view> lines = CompleteLines(library);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            std::string where = "ZhuKu.txt line " + std::to_string(n);
            std::vector<std::string_view> fields = SplitFields(lines[n], '\t');
            std::string_view kind = FieldAt(fields, 0);
            if (kind == "2" || kind == "4") {
                for (std::size_t k = 1; k < fields.size(); ++k) Offset(fields[k], where);
            } else {
                References(lines[n], where);
            }
        }
    }

    void WholeText(std::string_view text, const std::string& name) {
        if (!text.empty()) Offset(text, name);
    }

private:
    MediaStoreWalk walk_;
};

}  // namespace

MediaStoreWalk WalkMediaStore(const std::filesystem::path& store) {
    MediaStoreWalk walk;
    std::uint64_t size = std::filesystem::exists(store) ? std::filesystem::file_size(store) : 0;
    std::ifstream in(store, std::ios::binary);
    std::uint64_t offset = 0;
    while (offset < size) {
        if (size - offset < kHeadSize) {
            walk.faults.push_back("other.dat ends inside the head of a record at " + std::to_string(offset));
            return walk;
        }
        std::array<unsigned char, kHeadSize> head{};
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(head.data()), head.size());
        std::uint64_t length = head[1] | head[2] << 8 | head[3] << 16 | std::uint64_t{head[4]} << 24;
        if (length > size - offset - kHeadSize) {
            walk.faults.push_back("the record at " + std::to_string(offset) + " runs past the end of other.dat");
            return walk;
        }
        walk.recordStarts.push_back(offset);
        offset += kHeadSize + length;
    }
    return walk;
}

std::vector<std::string> MediaOffsetFaultsIn(const std::filesystem::path& allFolder) {
    OffsetCheck check(WalkMediaStore(allFolder / "other.dat"));
    check.Library(ReadIfThere(allFolder / "ZhuKu.txt"));
    check.References(ReadIfThere(allFolder / "Ti.txt"), "Ti.txt");
    check.WholeText(ReadIfThere(allFolder / "Fenmian.txt"), "Fenmian.txt");
    check.WholeText(ReadIfThere(allFolder / "ShiYan.dat"), "ShiYan.dat");
    return std::move(check).Faults();
}

}  // namespace quendra::testing
