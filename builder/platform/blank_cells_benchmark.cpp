// The memory that reading a catalogue takes when its sheet is formatted to
// the last row: 65,536 rows of 256 formatted blank cells, the first 1,000
// rows filled in 16 columns. The sheet is read in a process of its own,
// which prints its peak memory.
//
// Usage: blank_cells_benchmark
#include "child_process.h"
#include "host_path.h"
#include "test_support.h"
#include "workbook.h"
#include "workbook_test_files.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace quendra::testing;

constexpr uint16_t kRows = 65535;  // rows 0 to 65535
constexpr uint16_t kColumns = 256;
constexpr uint16_t kFilledRows = 1000;
constexpr uint16_t kFilledColumns = 16;
constexpr uint16_t kBlankXf = 0;

// One MULBLANK record: formatted blanks in `from` to `to` of the row.
Record Blanks(uint16_t row, uint16_t from, uint16_t to) {
    std::string data = quendra::LittleEndian16(row) + quendra::LittleEndian16(from);
    for (uint16_t column = from; column <= to; ++column) data += quendra::LittleEndian16(kBlankXf);
    return {0x00BE, data + quendra::LittleEndian16(to)};
}

std::string FormattedCatalogue() {
    std::vector<Record> cells;
    for (uint32_t row = 0; row <= kRows; ++row) {
        auto at = static_cast<uint16_t>(row);
        if (row < kFilledRows) {
            for (uint16_t column = 0; column < kFilledColumns; ++column) {
                cells.push_back(NumberRecord(at, column, row * 16.0 + column));
            }
            cells.push_back(Blanks(at, kFilledColumns, kColumns - 1));
        } else {
            cells.push_back(Blanks(at, 0, kColumns - 1));
        }
    }
    return BuildCompoundFile({{u"Workbook", WorkbookStream({CellXf(0)}, {cells, {}})}});
}

// The process's own peak memory in kB. Its rusage would tell the parent's
// from before the program was started.
long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

int ReadAndTell(const std::string& hostPath) {
    std::string error;
    std::unique_ptr<quendra::Workbook> workbook = quendra::OpenWorkbook(quendra::CorePath(hostPath), error);
    const quendra::Worksheet* sheet = workbook ? workbook->Sheet(1, error) : nullptr;
    if (sheet == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int filled = 0;
    for (int row = 1; row <= sheet->LastUsedRow(); ++row) {
        if (sheet->Cell(row, kFilledColumns).kind == quendra::CellValue::Kind::kEmpty) break;
        for (int column = 1; column <= kFilledColumns; ++column) {
            filled += sheet->Cell(row, column).kind == quendra::CellValue::Kind::kNumber ? 1 : 0;
        }
    }
    std::printf("%d rows to the last used one, %d filled cells read; peak memory %.1f MB\n", sheet->LastUsedRow(), filled,
                static_cast<double>(PeakMemoryKb()) / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "read") return ReadAndTell(argv[2]);
    TempFolder folder;
    std::filesystem::path workbook = folder.path() / "catalogue.xls";
    std::string bytes = FormattedCatalogue();
    WriteFile(workbook, bytes);
    std::printf("workbook: %d rows x %d formatted blank cells, %d rows filled: %.1f MB\n", kRows + 1, kColumns,
                kFilledRows, static_cast<double>(bytes.size()) / 1e6);
    std::fflush(stdout);
    quendra::ChildEnd end = quendra::RunToEnd({quendra::RunningProgramPath(), {"read", workbook.string()}, {}});
    return end.how == quendra::ChildEnd::How::kExited ? end.value : 1;
}
