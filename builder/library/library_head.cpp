#include "library_head.h"

#include "app_state.h"
#include "little_endian.h"

namespace quendra {
namespace {

constexpr std::string_view kHeadStart("\0bin", 4);
constexpr std::uint8_t kOtherStageByte = 0xD0;

}  // namespace

std::string LibraryHead(std::uint8_t subjectCode) {
    std::string head(kHeadStart);
    head.resize(kLibraryHeadBytes, '\0');
    head.back() = static_cast<char>(subjectCode);
    return head;
}

bool BeginsWithLibraryHead(std::string_view bytes) {
    return bytes.size() >= kLibraryHeadBytes && bytes.starts_with(kHeadStart) &&
           bytes.substr(kHeadStart.size(), kLibraryHeadBytes - 1 - kHeadStart.size()).find_first_not_of('\0') ==
               std::string_view::npos;
}

LibraryDirectory::LibraryDirectory(std::uint8_t schoolStage, std::uint8_t subjectNumber, std::uint8_t aidType,
                                   std::uint32_t longestLine)
    : bytes_(kLibraryDirectoryBytes, '\xFF') {
    Put(54, schoolStage == kStageOther ? kOtherStageByte : schoolStage, 1);
    Put(55, subjectNumber, 1);
    Put(56, aidType, 1);
    Put(63, longestLine, 4);
}

void LibraryDirectory::Put(std::size_t offsetInLibrary, std::uint64_t value, std::size_t bytes) {
    PutLittleEndianAt(bytes_, offsetInLibrary - kLibraryHeadBytes, value, bytes);
}

}  // namespace quendra
