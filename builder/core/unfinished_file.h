// A file written beside its place under a fresh name of its own and given
// its name only when whole, so that a full disk, a failure or a run ended
// by a signal (signal_removal.h) leaves the file of that name as it was and
// nothing beside it. The fresh name is short, so it fits wherever the
// file's own name fits, and is created new: never through an entry that is
// already there (a link put there cannot make the builder write elsewhere).
// Its writer holds it locked, so that what a run killed outright left can
// be told from a file still being written, and removed.
#pragma once

#include "file_routines.h"
#include "signal_removal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Removes from the folder (core path) the unfinished files that no living
// writer holds; a run killed outright (kill -9, power loss) leaves them.
void RemoveAbandonedFiles(std::string_view folder);

class UnfinishedFile {
public:
    // "not create %s" with `path` when no fresh file can be made beside it.
    // The abandoned files beside it go first.
    UnfinishedFile(UserInterface& ui, std::string_view path);
    // Removes the file unless it took its name.
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    bool Created() const { return output_.has_value(); }
    // Writes go here; a failed write is reported as "not write %s" with `path`.
    OutputFile& Output() { return *output_; }
    // Closes the file and gives it its name; false, with the file removed,
    // when a write failed or the name cannot be taken.
    bool Complete();

private:
    // Removes the fresh file; "not remove %s" when it stays.
    void Discard();

    UserInterface& ui_;
    std::string path_;       // core path of the file's place
    std::string temporary_;  // core path of the fresh name; empty once taken or removed
    std::optional<OutputFile> output_;
    std::unique_ptr<RemovedOnSignal> removedOnSignal_;
};

}  // namespace quendra
