// The vocabulary's sounds and pictures: each media folder packed into a
// store of records (a 32-bit size, then the file's bytes scrambled at the
// record's offset) with a list of "name TAB offset" lines, and the lists
// looked up by the names that the vocabulary text gives.
#pragma once

#include "app_state.h"
#include "file_routines.h"
#include "intermediate_files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendra {

struct VocabularyMediaKind {
    std::string_view folder;     // below the vocabulary folder
    std::string_view extension;  // of the files taken, in any case
    std::string_view listName;   // in "all"
};

inline constexpr VocabularyMediaKind kVocabularySounds{"mp3", ".mp3", kSoundListFile};
inline constexpr VocabularyMediaKind kVocabularyPictures{"png", ".gif", kPictureListFile};

// A store and its list, created empty.
struct VocabularyMediaFiles {
    OutputFile store;
    OutputFile list;
};

// Packs the kind's files of the vocabulary folder (which ends in '\') in
// name order and closes both files. A missing folder leaves them empty, as
// does one that cannot be listed ("not open %s"); a file whose name the core
// cannot hold is reported and passed over; a file that cannot be read ends
// the folder, keeping the records before it.
void PackVocabularyMediaFolder(AppState& app, std::string_view vocabularyFolder, const VocabularyMediaKind& kind,
                               VocabularyMediaFiles files);

// A list file read once: each name with the offset of its first line.
class VocabularyMediaList {
public:
    // Shows "not open %s" when the list cannot be read; then no name is found.
    VocabularyMediaList(AppState& app, const VocabularyMediaKind& kind);

    // The offset of the record that a media name names, or -1. The kind's
    // extension, in any case, is cut off the name; the rest must equal a
    // listed name byte for byte.
    friend std::int32_t FindVocabularyMediaOffset(const VocabularyMediaList& list, std::string_view mediaName);

private:
    std::string_view extension_;
    std::unordered_map<std::string, std::int32_t> offsets_;
};

std::int32_t FindVocabularyMediaOffset(const VocabularyMediaList& list, std::string_view mediaName);

}  // namespace quendra
