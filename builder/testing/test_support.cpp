#include "test_support.h"

#include "host_path.h"
#include "text_encoding.h"

#include <iterator>
#include <sstream>

namespace quendra::testing {

std::string TempFolder::CorePath() const { return quendra::CorePath(path().string()); }

WorkingFolder::WorkingFolder() { std::filesystem::create_directory(path() / "all"); }

std::filesystem::path WorkingFolder::AllFile(std::string_view gbkName) const {
    return path() / "all" / HostName(gbkName);
}

std::filesystem::path HostName(std::string_view gbk) { return GbkToUtf8(gbk); }

std::string Hex(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string bytes;
    for (unsigned byte; in >> std::hex >> byte;) bytes += static_cast<char>(byte);
    return bytes;
}

}  // namespace quendra::testing
