#include "program_end.h"

#include "host_path.h"

namespace quendra {
namespace {

std::string HowItEnded(const ChildEnd& end) {
    switch (end.how) {
        case ChildEnd::How::kNotStarted:
            return " could not be run";
        case ChildEnd::How::kExited:
            return " ended with exit status " + std::to_string(end.value);
        case ChildEnd::How::kSignalled:
            return " was ended by signal " + std::to_string(end.value);
    }
    return {};
}

}  // namespace

bool EndedWell(const ChildEnd& end) { return end.how == ChildEnd::How::kExited && end.value == 0; }

std::string ProgramEndMessage(std::string_view gbkProgramPath, const ChildEnd& end) {
    return "\"" + DisplayPath(gbkProgramPath) + "\"" + HowItEnded(end);
}

}  // namespace quendra
