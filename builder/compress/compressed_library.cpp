#include "compressed_library.h"

#include "decimal_value.h"
#include "encoder_table.h"
#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "little_endian.h"
#include "tables_being_made.h"
#include "text_places.h"
#include "text_fields.h"
#include "zip_record.h"

#include <optional>
#include <vector>

namespace quendra {
namespace {

// The index holds 3-byte offsets.
constexpr std::uint64_t kMaxIndexedOffset = 0xFFFFFF;

// Takes the messages of a read that may fail: without the places the
// messages name the source's line.
class UnshownMessages final : public UserInterface {
public:
    void ShowMessage(std::string_view) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// "TextPlaces.txt" of the format step, or nothing.
std::string ReadTextPlaces(const AppState& app) {
    UnshownMessages unshown;
    std::optional<FileBuffer> places = ReadAllFile(unshown, app.workDir, kTextPlacesFile);
    return places ? std::string(places->view()) : std::string();
}

std::optional<std::vector<std::int32_t>> ReadQuestionAddresses(AppState& app) {
    std::optional<FileBuffer> list = ReadAllFile(app.ui, app.workDir, "Ti.addr");
    if (!list) return std::nullopt;
    std::vector<std::int32_t> addresses;
    for (std::string_view line : CompleteLines(list->view())) addresses.push_back(DecimalValue(line));
    return addresses;
}

struct OutputFiles {
    OutputFile compressed;
    OutputFile index;
    OutputFile addresses;
};

std::optional<OutputFiles> CreateOutputFiles(AppState& app, const LibraryFiles& files) {
    std::optional<OutputFile> compressed = CreateAllFile(app.ui, app.workDir, files.compressed);
    if (!compressed) return std::nullopt;
    std::optional<OutputFile> index = CreateAllFile(app.ui, app.workDir, files.index);
    if (!index) return std::nullopt;
    std::optional<OutputFile> addresses = CreateAllFile(app.ui, app.workDir, files.addresses);
    if (!addresses) return std::nullopt;
    return OutputFiles{std::move(*compressed), std::move(*index), std::move(*addresses)};
}

// Turns the lines of one source into records, index entries and address lines.
class LibraryCompressor {
public:
    LibraryCompressor(AppState& app, LibraryType type, const HuffmanCodes& codes,
                      std::span<const std::int32_t> questionAddresses, const LibraryFiles& files, OutputFiles& output)
        : app_(app), type_(type), codes_(codes), questionAddresses_(questionAddresses),
          sourcePath_(AllFilePath(app.workDir, files.source)), indexName_(files.index), output_(output) {}

    // False when the line's record cannot be indexed: the library ends there.
    bool Compress(std::string_view line, std::size_t lineIndex) {
        record_.clear();
        return !MakeRecord(line, lineIndex) || Add(lineIndex);
    }

private:
    // False for a library line of no known kind, which has no record.
    bool MakeRecord(std::string_view line, std::size_t lineIndex) {
        LibraryLine libraryLine = SplitLibraryLine(line);
        if (type_ == LibraryType::kMainLibrary && IsNumbersKind(libraryLine.kind)) {
            if (std::optional<std::int32_t> unknown = AppendNumbersRecord(libraryLine, questionAddresses_, record_)) {
                app_.ui.ReportLeftOut(LinePrefix(lineIndex) + "的题号" + std::to_string(*unknown) +
                                      "在 Ti.addr 中没有, 已略去 !");
            }
            return true;
        }
        if (type_ == LibraryType::kMainLibrary && libraryLine.kind != "1") return false;
        EncodeOutcome outcome =
            AppendTextRecord(type_ == LibraryType::kMainLibrary ? libraryLine.payload : line, codes_, code_, record_);
        if (outcome == EncodeOutcome::kEncoded) return true;
        std::optional<std::string_view> place;
        if (outcome == EncodeOutcome::kOverflow) place = PlaceInBook(lineIndex);
        if (place) {
            app_.ui.ReportLeftOut(std::string(*place) + "太长, 压缩后达到" + std::to_string(kMaxLineCodeBytes) +
                                  "字节, 已略去, 请把它分成几段 !");
        } else {
            app_.ui.ReportLeftOut(LinePrefix(lineIndex) + std::string(EncodeFailureText(outcome)));
        }
        return true;
    }

    // The place in the book that the format step recorded for the line, so
    // that the editor of a text too long knows what to split; none without it.
    std::optional<std::string_view> PlaceInBook(std::size_t lineIndex) {
        return FindTextPlace(Places(), TextFile(), lineIndex);
    }

    // The texts from the line on do not fit one package: the editor must
    // split the book, and is told from where, as near as the recorded
    // places tell, else from the line of the source.
    std::string TooLargeForOnePackage(std::size_t lineIndex) {
        std::optional<std::string_view> place = FindTextPlaceNear(Places(), TextFile(), lineIndex);
        std::string from = place ? std::string(*place) : LinePrefix(lineIndex) + "的记录";
        return "这本书的文字压缩后超过16MB, 一个包的索引放不下: 从" + from +
               "起都没有放入, 请把这本书分成几本 !";
    }

    std::string_view TextFile() const { return type_ == LibraryType::kMainLibrary ? kLibraryTextFile : kQuestionTextFile; }

    // Read at the first message that needs them.
    const std::string& Places() {
        if (!places_) places_ = ReadTextPlaces(app_);
        return *places_;
    }

    // The index of the main library goes into the package, where a wrapped
    // offset would name another text. Questions are found through their
    // address list, which holds every offset, so their index keeps the low
    // 24 bits.
    bool Add(std::size_t lineIndex) {
        std::uint64_t offset = output_.compressed.Position();
        if (offset > kMaxIndexedOffset && type_ == LibraryType::kMainLibrary) {
            app_.ui.ReportLeftOut(TooLargeForOnePackage(lineIndex));
            return false;
        }
        if (offset > kMaxIndexedOffset && !notedWrappedOffsets_) {
            notedWrappedOffsets_ = true;
            app_.ui.ShowMessage(LinePrefix(lineIndex) + "的记录超过16MB, " + indexName_ + " 只存偏移的低24位 !");
        }
        output_.index.Write(LittleEndian24(static_cast<std::uint32_t>(offset)));
        output_.addresses.Write(std::to_string(static_cast<std::int32_t>(offset)) + "\r\n");
        output_.compressed.Write(record_);
        return true;
    }

    // How a message about a line of the source begins.
    std::string LinePrefix(std::size_t lineIndex) const {
        return "\"" + DisplayPath(sourcePath_) + "\" 文件中第" + std::to_string(lineIndex + 1) + "行";
    }

    AppState& app_;
    LibraryType type_;
    const HuffmanCodes& codes_;
    std::span<const std::int32_t> questionAddresses_;
    std::string sourcePath_;
    std::string indexName_;
    OutputFiles& output_;
    LineCodeBuffer code_;
    std::string record_;
    std::optional<std::string> places_;  // "TextPlaces.txt", or empty
    bool notedWrappedOffsets_ = false;
};

}  // namespace

bool CompressLibrary(AppState& app, const LibraryFiles& files, LibraryType type) {
    // What an earlier run compressed must not stand for this book's library
    // when this one stops before creating its own.
    for (std::string_view name : {files.compressed, files.index, files.addresses}) {
        if (!RemoveOutputFile(app.ui, AllFilePath(app.workDir, name))) return false;
    }
    std::vector<EncoderEntry> singleByte = LoadEncoderTable(app, kSingleByteEncoderTableFile);
    std::vector<EncoderEntry> doubleByte = LoadEncoderTable(app, kDoubleByteEncoderTableFile);
    HuffmanCodes codes(singleByte, doubleByte);
    std::vector<std::int32_t> questionAddresses;
    if (type == LibraryType::kMainLibrary) {
        std::optional<std::vector<std::int32_t>> addresses = ReadQuestionAddresses(app);
        if (!addresses) return false;
        questionAddresses = std::move(*addresses);
    }
    std::optional<OutputFiles> output = CreateOutputFiles(app, files);
    if (!output) return false;
    std::optional<FileBuffer> source = ReadAllFile(app.ui, app.workDir, files.source);
    if (!source) return false;
    LibraryCompressor compressor(app, type, codes, questionAddresses, files, *output);
    std::vector<std::string_view> lines = CompleteLines(source->view());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (compressor.Compress(lines[k], k)) continue;
        // The library ends here either way; a failure to close or remove
        // the index is reported in turn.
        static_cast<void>(output->index.Close());
        static_cast<void>(RemoveOutputFile(app.ui, AllFilePath(app.workDir, files.index)));
        return false;
    }
    bool compressedClosed = output->compressed.Close();
    bool indexClosed = output->index.Close();
    return output->addresses.Close() && compressedClosed && indexClosed;
}

namespace {

StepOutcome RunCompressStep(AppState& app, const LibraryFiles& files, LibraryType type) {
    if (TablesStillBeingMade(app)) return StepOutcome::kEndedEarly;
    WaitCursor waitCursor(app.ui);
    bool whole = CompressLibrary(app, files, type);
    waitCursor.End();
    if (!whole) return StepOutcome::kEndedEarly;
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

}  // namespace

StepOutcome OnCompressQuestions(AppState& app) {
    return RunCompressStep(app, {kQuestionMarkedFile, kQuestionCodeFile, "Ti.ind", "Ti.addr"}, LibraryType::kQuestions);
}

StepOutcome OnCompressMain(AppState& app) {
    return RunCompressStep(app, {kMainTextFile, kMainCodeFile, kMainIndexFile, "main.addr"}, LibraryType::kMainLibrary);
}

}  // namespace quendra
