#pragma once
// The picture files kept by id in a thumbnails folder (tile pictures in
// ThumbnailsFolder, desk item pictures in DeskThumbnailsFolder).

#include <string>

// Deletes the pictures of one id in a thumbnails folder: the id with ".jpg"
// and "D", the id and ".bmp", each only when it exists.
void DeleteThumbnails(const std::string& idText, const std::string& folder);
