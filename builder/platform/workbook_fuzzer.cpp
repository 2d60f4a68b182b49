// libFuzzer target of the workbook reader: an input is a whole file, or a
// bare workbook stream that is wrapped in a compound file first.
#include "workbook_test_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quendra::testing::ReadWholeWorkbook(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
