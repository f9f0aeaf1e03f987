/*
 * Reads and writes a list of pictures, each paired with a description text, in a file that opens
 * with a fixed 8-byte mark, a version and a picture count, and turns a description into a positive
 * number. LoadScrapSheet gives picturelist::ReadListFile a header check and the largest size one
 * entry can take. It then parses the returned bytes with a picturelist::TReader and refuses the
 * whole file at the first bad entry or at leftover bytes. SaveScrapSheet builds the same layout in
 * memory and hands it whole to picturelist::WriteFileAtomically.
 */
#include "desktop/store/ScrapSheet.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "desktop/store/PictureListFile.h"
#include "platform/vcl/Colors.h"

namespace {

constexpr char kHeader[8] = {'L', 'M', 'D', 'B', 'M', 'L', '3', '0'};
constexpr std::uint32_t kScrapSheetVersion = 1;
constexpr std::uint32_t kScrapSheetMaxPictures = 100000;
// Checked both when loading and when saving, so any description SaveScrapSheet writes passes the
// load check.
constexpr std::uint32_t kMaxDescription = 4096;
// The header, the version and the count.
constexpr std::size_t kHeaderSize = sizeof kHeader + 4 + 4;

}  // namespace

std::optional<std::vector<TScrapPicture>> LoadScrapSheet(const std::string& file)
{
    // The checks short-circuit in order, so the mark is compared only after GetBytes has supplied
    // all 8 bytes.
    const auto headerOk = [](picturelist::TReader& header) {
        const char* magic = nullptr;
        std::uint32_t version = 0;
        std::uint32_t count = 0;
        return header.GetBytes(sizeof kHeader, magic) && std::memcmp(magic, kHeader, sizeof kHeader) == 0 &&
               header.Get32(version) && version == kScrapSheetVersion && header.Get32(count) &&
               count <= kScrapSheetMaxPictures;
    };
    // Each entry: a picture, the length of its description and the description.
    const std::uint64_t entryBytes = picturelist::MaxPictureEntryBytes() + 4 + kMaxDescription;
    std::string bytes;
    if (!picturelist::ReadListFile(file, kHeaderSize, entryBytes, headerOk, bytes))
        return std::nullopt;
    picturelist::TReader reader(bytes);
    const char* header = nullptr;
    std::uint32_t count = 0;
    // The header was already checked by headerOk, so its first 12 bytes (16 minus the 4 of the
    // count) are skipped and only the count is read again.
    if (!reader.GetBytes(kHeaderSize - 4, header) || !reader.Get32(count))
        return std::nullopt;
    std::vector<TScrapPicture> pictures;
    for (std::uint32_t i = 0; i < count; ++i) {
        TScrapPicture entry;
        std::uint32_t transparent = 0;
        std::uint32_t length = 0;
        const char* text = nullptr;
        // A picture that reads back null refuses the file, as saving refuses one; the transparent
        // colour is read and discarded.
        if (!reader.GetPicture(entry.picture, transparent) || entry.picture.isNull() || !reader.Get32(length) ||
            length > kMaxDescription || !reader.GetBytes(length, text))
            return std::nullopt;
        entry.description.assign(text, length);
        pictures.push_back(std::move(entry));
    }
    // Bytes left after the counted entries mean the file is not a whole sheet.
    if (!reader.AtEnd())
        return std::nullopt;
    return pictures;
}

bool SaveScrapSheet(const std::vector<TScrapPicture>& pictures, const std::string& file)
{
    std::string bytes(kHeader, sizeof kHeader);
    picturelist::Put32(bytes, kScrapSheetVersion);
    picturelist::Put32(bytes, static_cast<std::uint32_t>(pictures.size()));
    for (const TScrapPicture& entry : pictures) {
        // Any bad entry fails the save before the file is touched; every picture is written with
        // clNone as its transparent colour.
        if (entry.picture.isNull() || entry.description.size() > kMaxDescription ||
            !picturelist::PutPicture(bytes, entry.picture, static_cast<std::uint32_t>(platform::vcl::clNone)))
            return false;
        picturelist::Put32(bytes, static_cast<std::uint32_t>(entry.description.size()));
        bytes += entry.description;
    }
    return picturelist::WriteFileAtomically(file, bytes);
}

// Only spaces are trimmed, not tabs. For example "  42 " gives 42, while "4x", "0", "-3", "+5" and
// a number too large for int all give nullopt.
std::optional<int> ScrapPictureTileId(const std::string& description)
{
    // Blanks around the number are ignored.
    const auto first = description.find_first_not_of(' ');
    const auto last = description.find_last_not_of(' ');
    // An empty or all-space description ends here.
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = description.data() + first;
    const char* end = description.data() + last + 1;
    int id = 0;
    const auto [stop, error] = std::from_chars(begin, end, id);
    if (error != std::errc() || stop != end || id <= 0)
        return std::nullopt;
    return id;
}
