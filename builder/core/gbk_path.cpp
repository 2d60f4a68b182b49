#include "gbk_path.h"

#include <algorithm>

namespace quendra {

std::size_t FindLastCharacter(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == c) found = i;
        if (byte >= 0x81 && byte <= 0xFE) ++i;
    }
    return found;
}

std::string_view FolderOfPath(std::string_view path) {
    return path.substr(0, FindLastCharacter(path, '\\'));
}

std::string_view FileNameOf(std::string_view path) {
    std::size_t separator = FindLastCharacter(path, '\\');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view WithoutExtension(std::string_view name) {
    return name.substr(0, FindLastCharacter(name, '.'));
}

bool HasExtension(std::string_view name, std::string_view extension) {
    std::size_t dot = FindLastCharacter(name, '.');
    if (dot == std::string_view::npos) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(name.substr(dot), extension, {}, lower, lower);
}

}  // namespace quendra
