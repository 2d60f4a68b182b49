#include "test_support.h"

#include "host_path.h"
#include "text_encoding.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quendra::testing {

std::string TempFolder::CorePath() const { return quendra::CorePath(path().string()); }

WorkingFolder::WorkingFolder() { std::filesystem::create_directory(path() / "all"); }

std::filesystem::path WorkingFolder::AllFile(std::string_view gbkName) const {
    return path() / "all" / HostName(gbkName);
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previousAction_);
    ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
    rlimit limit = previousLimit_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

bool ProcessGroupLives(pid_t group) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // not a process
        std::ifstream in(entry->path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // "pid (name) state parent group ...": the name may hold anything.
        std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) continue;
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' && state != 'X') {
            return true;
        }
    }
    return false;
}

bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        ::usleep(10000);
    }
    return condition();
}

std::filesystem::path HostName(std::string_view gbk) { return GbkToUtf8(gbk); }

std::string Hex(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string bytes;
    for (unsigned byte; in >> std::hex >> byte;) bytes += static_cast<char>(byte);
    return bytes;
}

}  // namespace quendra::testing
