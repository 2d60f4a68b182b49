// What the fuzz targets of the step's writers share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

// The key files that the scrambled entries of earlier inputs left would
// pile up in the folder.
inline void RemoveKeyFiles(const std::filesystem::path& allFolder) {
    for (const auto& entry : std::filesystem::directory_iterator(allFolder)) {
        if (entry.path().extension() == ".key") std::filesystem::remove(entry.path());
    }
}

// The documents of a document target's input: the bytes after its first
// (which chooses the heading), cut in two at the first NUL.
inline std::vector<std::string_view> FuzzDocuments(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t nul = input.find('\0');
    std::vector<std::string_view> documents{input.substr(0, nul)};
    if (nul != std::string_view::npos) documents.push_back(input.substr(nul + 1));
    return documents;
}

// A broken property: each fault on standard error, then abort.
[[noreturn]] inline void AbortWithFaults(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

}  // namespace quendra::testing
