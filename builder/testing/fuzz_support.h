// What the fuzz targets of the step's writers share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quendra::testing {

// The key files that the scrambled entries of earlier inputs left would
// pile up in the folder.
inline void RemoveKeyFiles(const std::filesystem::path& allFolder) {
    for (const auto& entry : std::filesystem::directory_iterator(allFolder)) {
        if (entry.path().extension() == ".key") std::filesystem::remove(entry.path());
    }
}

// A broken property: each fault on standard error, then abort.
[[noreturn]] inline void AbortWithFaults(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

}  // namespace quendra::testing
