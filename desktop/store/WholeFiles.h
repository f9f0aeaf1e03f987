#pragma once
// Files written whole or not at all. The new content goes to a temporary file
// beside the file (QSaveFile), which takes the file's place only once all of
// it has been written; until then, and when anything fails, the old file stays
// as it was and no temporary file is left behind.

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

// Writes the file with the content `write` puts out (a writer that returns
// false gives up and nothing is written). False when the file could not be
// written whole.
bool SaveWholeFile(const std::string& file, const std::function<bool(QIODevice& out)>& write);
// Writes the bytes as the file's whole content.
bool SaveWholeFile(const std::string& file, std::string_view bytes);
// Writes the bytes as the whole content of a picture the program can make
// again (a thumbnail, a working file): whole or not at all, as SaveWholeFile
// does, but without waiting for the disk to hold it, which for hundreds of
// thumbnails cost more than making them.
bool SavePictureFile(const std::string& file, std::string_view bytes);
bool SavePictureFile(const std::string& file, const std::function<bool(QIODevice& out)>& write);
