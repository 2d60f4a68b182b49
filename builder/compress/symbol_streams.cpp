#include "symbol_streams.h"

#include "complete_line_reader.h"
#include "intermediate_files.h"
#include "table_batch_file.h"
#include "tables_being_made.h"

#include <algorithm>
#include <optional>

namespace quendra {
namespace {

// The split output gathered before it is written: the split holds no
// more than this and one block of the source, whatever the text's size.
constexpr std::size_t kWriteSize = std::size_t{1} << 20;

bool IsLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

void WriteStreams(LineStreams& streams, OutputFile& singleByteStream, OutputFile& doubleByteStream,
                  OutputFile& markedFile) {
    singleByteStream.Write(streams.singleByte);
    doubleByteStream.Write(streams.doubleByte);
    markedFile.Write(streams.marked);
    streams.singleByte.clear();
    streams.doubleByte.clear();
    streams.marked.clear();
}

}  // namespace

std::size_t LiteralBitPrefixLength(std::string_view line) {
    if (line.empty() || line[0] != kLiteralBitMark) return 0;
    std::size_t close = line.find(kLiteralBitMark, 1);
    return close == std::string_view::npos ? 0 : close + 1;
}

void SplitSourceLine(std::string_view line, LineStreams& streams) {
    std::size_t i = LiteralBitPrefixLength(line);
    streams.marked.append(line.substr(0, i));
    while (i < line.size()) {
        if (!IsLeadByte(line[i])) {
            streams.singleByte += line[i];
            streams.marked += line[i];
            ++i;
            continue;
        }
        streams.singleByte += kTableSwitchMarker;
        streams.marked += kTableSwitchMarker;
        std::size_t runStart = i;
        while (i < line.size() && IsLeadByte(line[i])) i += 2;  // a lead byte and its trail byte
        i = std::min(i, line.size());  // a lead byte that ends the line stands alone
        std::string_view run = line.substr(runStart, i - runStart);
        streams.doubleByte.append(run);
        streams.marked.append(run);
        if (i < line.size()) {
            streams.doubleByte += kTableSwitchMarker;
            streams.marked += kTableSwitchMarker;
        }
    }
}

void SplitByteWordStreams(AppState& app, OutputFile& singleByteStream, OutputFile& doubleByteStream,
                          std::string_view source, std::string_view markedName) {
    std::optional<InputFile> text = OpenWorkingFile(app.ui, AllFilePath(app.workDir, source));
    if (!text) return;
    std::optional<OutputFile> markedFile = CreateAllFile(app.ui, app.workDir, markedName);
    if (!markedFile) return;
    CompleteLineReader lines(*text);
    LineStreams streams;
    while (std::optional<std::string_view> line = lines.Next()) {
        SplitSourceLine(*line, streams);
        streams.marked += "\r\n";
        if (streams.marked.size() >= kWriteSize) WriteStreams(streams, singleByteStream, doubleByteStream, *markedFile);
    }
    WriteStreams(streams, singleByteStream, doubleByteStream, *markedFile);
}

StepOutcome OnSplitByteStreams(AppState& app) {
    if (TablesStillBeingMade(app)) return StepOutcome::kEndedEarly;
    WaitCursor waitCursor(app.ui);
    if (!RemoveCodeTables(app)) return StepOutcome::kEndedEarly;
    std::optional<OutputFile> singleByteStream = CreateAllFile(app.ui, app.workDir, kSingleByteTables.stream);
    if (!singleByteStream) return StepOutcome::kEndedEarly;
    std::optional<OutputFile> doubleByteStream = CreateAllFile(app.ui, app.workDir, kDoubleByteTables.stream);
    if (!doubleByteStream) return StepOutcome::kEndedEarly;
    SplitByteWordStreams(app, *singleByteStream, *doubleByteStream, kLibrarySourceFile, kLibraryMarkedFile);
    SplitByteWordStreams(app, *singleByteStream, *doubleByteStream, kQuestionSourceFile, kQuestionMarkedFile);
    bool singleByteEmpty = singleByteStream->Position() == 0;
    bool doubleByteEmpty = doubleByteStream->Position() == 0;
    // The table tool opens the streams: they must be complete first, and a
    // stream cut short by a failed write would give it a wrong code.
    bool singleByteWritten = singleByteStream->Close();
    if (!doubleByteStream->Close() || !singleByteWritten) return StepOutcome::kEndedEarly;
    if ((singleByteEmpty && !WriteEmptyCodeTables(app, kSingleByteTables)) ||
        (doubleByteEmpty && !WriteEmptyCodeTables(app, kDoubleByteTables))) {
        return StepOutcome::kEndedEarly;
    }
    return RunTableBatchFile(app) ? StepOutcome::kCompleted : StepOutcome::kEndedEarly;
}

}  // namespace quendra
