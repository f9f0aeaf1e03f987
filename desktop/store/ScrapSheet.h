#pragma once
// Scrap-sheet files (tiles of file type 27, ".bml"): a list of pictures, each
// with a description text, the id of the tile the picture stands for.
//
// Layout (integers little-endian, unsigned 32-bit), the picture-list file's
// layout under its own header with a description after each picture:
//   "LMDBML30" (8 bytes), format version (1), picture count;
//   per picture: the picture entry of the picture-list files (width, height,
//   transparent colour, PNG length, PNG data), then the description's length
//   and its UTF-8 bytes.

#include <QImage>

#include <optional>
#include <string>
#include <vector>

struct TScrapPicture {
    QImage picture;
    std::string description;
};

// The pictures of a scrap sheet; nullopt when the file cannot be read or is
// no whole scrap sheet (its header, a count or a size is wrong, or it ends
// early): a damaged sheet is refused whole.
std::optional<std::vector<TScrapPicture>> LoadScrapSheet(const std::string& file);

// Writes a scrap sheet, replacing the file atomically; false when it cannot.
bool SaveScrapSheet(const std::vector<TScrapPicture>& pictures, const std::string& file);

// The tile a description names: its digits as a number, nullopt for any
// other text.
std::optional<int> ScrapPictureTileId(const std::string& description);
