// Opening a catalogue of 5,000 rows by 16 columns and reading every cell,
// as the export does.
#include <benchmark/benchmark.h>

#include "host_path.h"
#include "test_support.h"
#include "workbook.h"
#include "workbook_test_files.h"

namespace quendra {
namespace {

using namespace quendra::testing;

// The catalogue is 5,000 rows by 16 columns, and kColumns also bounds the read loop below, because
// the built sheet has no cell past column 16.
constexpr int kRows = 5000;
constexpr int kColumns = 16;

// Mostly distinct texts, with a number in every fourth column.
std::string CatalogueStream() {
    std::vector<SstEntry> strings;
    std::vector<Record> cells;
    for (uint16_t row = 0; row < kRows; ++row) {
        for (uint16_t column = 0; column < kColumns; ++column) {
            // Zero-based columns 3, 7, 11 and 15 hold numbers. For example, row 2 and column 3
            // hold 2 * 16.5 + 3 = 36.
            if (column % 4 == 3) {
                cells.push_back(NumberRecord(row, column, row * 16.5 + column));
                continue;
            }
            std::u16string text = u"第" + std::u16string(1, static_cast<char16_t>(u'一' + column)) + u"栏 row ";
            for (char digit : std::to_string(row)) text += static_cast<char16_t>(digit);
            // The shared string index is the current size of `strings`, and the entry is pushed
            // right after it, so each cell's index names its own text.
            cells.push_back(LabelSstRecord(row, column, static_cast<uint32_t>(strings.size())));
            strings.push_back({text, 0, ""});
        }
    }
    std::vector<Record> globals = SharedStrings(strings);
    globals.insert(globals.begin(), CellXf(0));
    return WorkbookStream(globals, {cells, {}});
}

void OpenAndReadEveryCell(benchmark::State& state) {
    TempFolder folder;
    // The file is written once, outside the timed loop, so each iteration times only opening the
    // workbook and reading it.
    WriteFile(folder.path() / "catalogue.xls", BuildCompoundFile({{u"Workbook", CatalogueStream()}}));
    const std::string path = folder.CorePath() + "\\catalogue.xls";
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Workbook> workbook = OpenWorkbook(path, error);
        // Sheets are read on first demand, so the call to Sheet(1) is part of the measured work.
        const Worksheet* sheet = workbook ? workbook->Sheet(1, error) : nullptr;
        if (!sheet) {
            state.SkipWithError(error.c_str());
            return;
        }
        size_t bytes = 0;
        for (int row = 1; row <= sheet->LastUsedRow(); ++row) {
            // Summing text lengths keeps every Cell result in use. Number cells add 0.
            for (int column = 1; column <= kColumns; ++column) bytes += sheet->Cell(row, column).text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    // Each iteration reads 5,000 × 16 = 80,000 cells.
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(OpenAndReadEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quendra
