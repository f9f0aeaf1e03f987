#pragma once
// Tile records: file-type codes and the procedures that create, copy,
// replicate, move and rename tiles, and their pictures.

#include <string>

// Deletes the pictures of one id in a thumbnails folder: the id with ".jpg"
// and "D", the id and ".bmp", each only when it exists. The folder defaults to
// ThumbnailsFolder (tile pictures).
void DeleteThumbnails(const std::string& idText);
void DeleteThumbnails(const std::string& idText, const std::string& folder);
