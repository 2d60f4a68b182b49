/*
 * Removes files and renames a finished file over its target, with filesystem errors taken as error
 * codes, never as exceptions.
 */
#include "part_files.h"

#include "host_path.h"

#include <filesystem>

namespace quendra {

void RemoveFile(std::string_view path) {
    std::error_code ignored;
    std::string hostPath = HostPath(path);
    if (!std::filesystem::is_directory(hostPath, ignored)) std::filesystem::remove(hostPath, ignored);
}

bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path) {
    std::error_code error;
    std::filesystem::rename(HostPath(written), HostPath(path), error);
    if (!error) return true;
    // Otherwise the written file would stay beside the target after a failed rename.
    RemoveFile(written);
    ui.ReportFileFailure("not create " + DisplayPath(path));
    return false;
}

}  // namespace quendra
