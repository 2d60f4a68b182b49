#include "part_files.h"

#include "host_path.h"

#include <filesystem>
#include <vector>

namespace quendra {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

std::optional<BlockReader> BlockReader::Open(UserInterface& ui, std::string_view path) {
    if (RefuseLongPath(ui, path)) return std::nullopt;
    std::string hostPath = HostPath(path);
    std::error_code ignored;
    std::FILE* file = std::filesystem::is_directory(hostPath, ignored) ? nullptr : std::fopen(hostPath.c_str(), "rb");
    off_t size = -1;
    if (file != nullptr && fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
    if (file == nullptr || size < 0) {
        if (file != nullptr) std::fclose(file);
        ui.ReportFileFailure("not open " + DisplayPath(path));
        return std::nullopt;
    }
    return BlockReader(ui, std::string(path), file, static_cast<std::uint64_t>(size));
}

bool BlockReader::Rewind() {
    if (fseeko(file_.get(), 0, SEEK_SET) == 0) return true;
    ui_->ReportFileFailure("not open " + DisplayPath(path_));
    return false;
}

std::optional<std::string> BlockReader::ReadStart(std::size_t count) {
    if (!Rewind()) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t read = std::fread(bytes.data(), 1, count, file_.get());
    if (read < count && std::ferror(file_.get())) {
        ui_->ReportFileFailure("not open " + DisplayPath(path_));
        return std::nullopt;
    }
    bytes.resize(read);
    return bytes;
}

std::optional<std::uint64_t> BlockReader::ForEachBlock(const std::function<void(std::string_view)>& take) {
    if (!Rewind()) return std::nullopt;
    std::vector<char> block(kBlockBytes);
    std::uint64_t total = 0;
    while (std::size_t read = std::fread(block.data(), 1, block.size(), file_.get())) {
        take(std::string_view(block.data(), read));
        total += read;
    }
    if (std::ferror(file_.get())) {
        ui_->ReportFileFailure("not open " + DisplayPath(path_));
        return std::nullopt;
    }
    return total;
}

void RemoveFile(std::string_view path) {
    std::error_code ignored;
    std::filesystem::remove(HostPath(path), ignored);
}

bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path) {
    std::error_code error;
    std::filesystem::rename(HostPath(written), HostPath(path), error);
    if (!error) return true;
    RemoveFile(written);
    ui.ReportFileFailure("not create " + DisplayPath(path));
    return false;
}

}  // namespace quendra
