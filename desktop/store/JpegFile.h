#pragma once
// JPEG pictures of the store (thumbnails, item pictures) read and written
// with libjpeg. Pictures are 8-bit RGB; an alpha channel is dropped.

#include <QImage>

#include <string>

// The picture in a JPEG file; a null image when the file cannot be read or is no JPEG.
QImage LoadJpegFile(const std::string& file);

// The picture decoded at the smallest of libjpeg's scales (1/8, 1/4, 1/2,
// 1) whose longest side is still at least `longestSideAtLeast`; `fullSize`
// receives the picture's own size. A null image as above.
QImage LoadJpegFile(const std::string& file, int longestSideAtLeast, QSize* fullSize);

// The width and height of a JPEG file from its header alone; invalid when it
// cannot be read or is no JPEG.
QSize JpegFileSize(const std::string& file);

// Writes the picture as a JPEG file (replacing the file atomically: a temp
// file beside it, then a rename). False, with nothing left behind, when the
// picture is empty or the file cannot be written.
bool SaveJpegFile(const QImage& picture, const std::string& file, int quality = 90);
