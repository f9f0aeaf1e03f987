#pragma once
// The parts shared by the program's picture-list files (the pages' and the
// bench's ".deskimages1028" files, scrap sheets): little-endian unsigned
// 32-bit integers, pictures stored as PNG data with their size and
// transparent colour, a reader that checks every size against what is left,
// and writing a whole file atomically.
//
// A picture entry: width, height, transparent colour (0x00BBGGRR, or
// 0x1FFFFFFF for none), length of the PNG data that follows, the PNG data.

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

namespace picturelist {

// Sides beyond this are damage.
inline constexpr std::uint32_t kMaxSide = 16384;

void Put32(std::string& out, std::uint32_t value);
// Appends a picture entry; false when the picture cannot be encoded.
bool PutPicture(std::string& out, const QImage& picture, std::uint32_t transparent);

class TReader {
public:
    explicit TReader(const std::string& bytes) : bytes_(bytes) {}
    bool Get32(std::uint32_t& value);
    bool GetBytes(std::size_t count, const char*& data);
    // A picture entry whose sizes are within bounds and whose PNG data gives
    // a picture of the stated size; false on any damage.
    bool GetPicture(QImage& picture, std::uint32_t& transparent);
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// The most bytes one picture entry takes: its sizes and the PNG data of the
// largest picture the program writes (kMaxSide on each side, 32-bit pixels,
// stored uncompressed in the worst case).
std::uint64_t MaxPictureEntryBytes();

// Reads a picture-list file whose header of `headerSize` bytes ends with its
// count of entries: first the header alone, which `headerOk` judges (its
// magic, version and count); then the whole file, which may hold at most the
// header and the count times `entryBytes`. False when the file cannot be
// read, its header is damaged or it is larger than its count allows (told
// to the activity log): a list that is never read whole before it is checked.
bool ReadListFile(const std::string& file, std::size_t headerSize, std::uint64_t entryBytes,
                  const std::function<bool(TReader& header)>& headerOk, std::string& bytes);
// Replaces the file with the bytes through a temp file beside it; false (the
// old file left as it was) when it cannot be written.
bool WriteFileAtomically(const std::string& file, const std::string& bytes);

}  // namespace picturelist
