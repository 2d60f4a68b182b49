#include "subjects.h"

#include <algorithm>

namespace quendra {

std::optional<Subject> FindSubject(std::string_view name) {
    auto row = std::ranges::find(kSubjectTable, name);
    if (row == kSubjectTable.end()) return std::nullopt;
    std::string_view extension = kSubjectExtensionTable[row - kSubjectTable.begin()];
    auto base = std::ranges::find(kSubjectExtensionTable, extension);
    return Subject{static_cast<std::uint8_t>(row - kSubjectTable.begin() + 1),
                   static_cast<std::uint8_t>(base - kSubjectExtensionTable.begin() + 1), extension};
}

}  // namespace quendra
