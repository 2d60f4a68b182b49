// The names of the files in "all" that one step writes and later steps read,
// each in one place for its writer and every reader.
#pragma once

#include <string_view>

namespace quendra {

// "Excel转文本" and "词汇文件处理": the workbooks as texts.
inline constexpr std::string_view kCatalogueTextFile = "Tovin目录.txt";
inline constexpr std::string_view kDescriptionsTextFile = "目录内容.txt";
inline constexpr std::string_view kVocabularyTextFile = "词汇.txt";
inline constexpr std::string_view kVocabularyUnitsFile = "A.txt";

// "词汇文件处理": the vocabulary's media, word bank and guess list.
inline constexpr std::string_view kSoundStoreFile = "mp3.dat";
inline constexpr std::string_view kSoundListFile = "mp3.txt";
inline constexpr std::string_view kPictureStoreFile = "gif.dat";
inline constexpr std::string_view kPictureListFile = "gif.txt";
inline constexpr std::string_view kWordBankFile = "EngWord.bin";
inline constexpr std::string_view kWordBankIndexFile = "EngWord.ind";
inline constexpr std::string_view kMissingMediaFile = "File.err";
inline constexpr std::string_view kGuessWordsFile = "Guess.txt";
inline constexpr std::string_view kGuessListFile = "Guess.bin";
inline constexpr std::string_view kGuessIndexFile = "Guess.ind";

// "格式化文本": the menu, the texts, the questions and the media.
inline constexpr std::string_view kVersionFile = "Version.txt";
inline constexpr std::string_view kMenuTextFile = "Menu.txt";
inline constexpr std::string_view kLibraryTextFile = "ZhuKu.txt";
inline constexpr std::string_view kQuestionTextFile = "Ti.txt";
inline constexpr std::string_view kLabOffsetFile = "ShiYan.dat";
inline constexpr std::string_view kMediaStoreFile = "other.dat";
inline constexpr std::string_view kCoverRecordFile = "Fenmian.txt";

// "格式化主库和题库" and "分解单双字节": the texts to compress and their
// switch-marked lines.
inline constexpr std::string_view kLibrarySourceFile = "ZhuKu1.txt";
inline constexpr std::string_view kQuestionSourceFile = "Ti1.txt";
inline constexpr std::string_view kLibraryMarkedFile = "ZhuKu1_unzip.txt";
inline constexpr std::string_view kQuestionMarkedFile = "Ti1_unzip.txt";

// The code tables that "hfm.bat" writes from the symbol streams.
inline constexpr std::string_view kSingleByteCodeTableFile = "hfmbyte.bin";
inline constexpr std::string_view kDoubleByteCodeTableFile = "hfmword.bin";

// "获取双解压表": the encoder tables made of the code tables.
inline constexpr std::string_view kSingleByteEncoderTableFile = "hfmbyte.txt";
inline constexpr std::string_view kDoubleByteEncoderTableFile = "hfmword.txt";

// "还原主库", "压缩题库" and "压缩主库": the main library's lines, the
// compressed libraries and the main library's index.
inline constexpr std::string_view kMainTextFile = "main.txt";
inline constexpr std::string_view kQuestionCodeFile = "Ti.zip";
inline constexpr std::string_view kMainCodeFile = "main.zip";
inline constexpr std::string_view kMainIndexFile = "main.ind";

// "生成目录结构库", "合总库" and "加文件头": the menu's tables, the book's
// information and the merged library.
inline constexpr std::string_view kMenuTablesFile = "menu.bin";
inline constexpr std::string_view kBookInformationFile = "lib.info";
inline constexpr std::string_view kBookIndexFile = "lib.ind";
inline constexpr std::string_view kMergedLibraryFile = "lib.bin";

}  // namespace quendra
