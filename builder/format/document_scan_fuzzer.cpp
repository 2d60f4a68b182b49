// libFuzzer target of the document scan: the documents of an input are
// formatted with the scan and with the character-by-character scan, each into a
// working folder of its own, and the two must write the same bytes and
// show the same messages; any difference aborts. The first byte of an input
// chooses the heading written before each document (see ScanRun::Format);
// the rest is the document, and a NUL in it starts a second document,
// formatted after the first with the state carried over.
#include "document_scan_test_support.h"
#include "fuzz_support.h"
#include "test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {
namespace {

// A book with a few media files that the seeds name, and the two working
// folders, made once.
class FuzzBook {
public:
    FuzzBook() {
        std::filesystem::path documents = book_.path() / "book" / testing::HostName("Orvande文档");
        std::filesystem::create_directories(documents / testing::HostName("图形计算"));
        testing::WriteFile(documents / "a.gif", "GIF89a");
        testing::WriteFile(documents / "b.mp3", "ID3");
        testing::WriteFile(documents / "c.dms", "dms");
        testing::WriteFile(documents / testing::HostName("图形计算") / "d.phx", "phx");
    }

    std::string SheetDir() const { return book_.CorePath() + "\\book"; }

    testing::WorkingFolder fast;
    testing::WorkingFolder byCharacter;

private:
    testing::TempFolder book_;
};

}  // namespace
}  // namespace quendra

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendra;
    static FuzzBook book;
    if (size == 0) return 0;
    std::vector<std::string_view> documents = testing::FuzzDocuments(data, size);

    testing::ScanRun fast(book.fast, book.SheetDir(), ScanDocumentText);
    testing::ScanRun byCharacter(book.byCharacter, book.SheetDir(), testing::ScanCharacterByCharacter);
    for (std::size_t n = 0; n < documents.size(); ++n) {
        std::string name = "文档" + std::to_string(n);
        fast.Format(name, documents[n], data[0]);
        byCharacter.Format(name, documents[n], data[0]);
    }
    std::vector<std::string> faults = testing::OutputDifferences(fast.Finish(), byCharacter.Finish());
    if (!faults.empty()) testing::AbortWithFaults(faults);
    return 0;
}
