/*
 * Saves and loads a page's picture list: a 24-byte header of magic, version and count, followed by
 * one entry per picture, written with picturelist's Put32 and PutPicture and read back with its
 * TReader. SaveItemPictures skips the write while the model's file mark still matches; that mark
 * combines the path, PictureFileStamp and the pictures' generation. It renews the mark after each
 * successful write. LoadPageImageList lets ReadListFile check the header and bound the read by the
 * count before it parses any entry.
 */
#include "desktop/store/PageImageList.h"

#include <QImage>

#include <cstdint>
#include <cstring>

#include <sys/stat.h>

#include "desktop/components/BitmapList.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PictureListFile.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Colors.h"

using desktop::components::TBitmapList;

namespace {

constexpr char kMagic[16] = "KelvoPageImages";  // 15 letters and the NUL
constexpr std::uint32_t kVersion = 1;
// A page holds at most a few thousand items; a count beyond this is damage.
constexpr std::uint32_t kMaxPictures = 100000;
// The magic, the version and the count.
constexpr std::size_t kHeaderSize = sizeof kMagic + 4 + 4;

}  // namespace

std::string PageImageListFile(TDesktop& desk, const std::string& pageName)
{
    return platform::paths::Join(desk.StartFolder, pageName + ".deskimages1028");
}

bool SavePageImageList(const TBitmapList& list, const std::string& file)
{
    // The magic goes in with its NUL, all 16 bytes, so the header is 16 + 4 + 4 = 24 bytes,
    // matching kHeaderSize.
    std::string bytes(kMagic, sizeof kMagic);
    picturelist::Put32(bytes, kVersion);
    picturelist::Put32(bytes, static_cast<std::uint32_t>(list.Count()));
    // A picture that fails to encode stops the save before the file is written.
    for (int i = 0; i < list.Count(); ++i)
        if (!picturelist::PutPicture(bytes, list.Bitmap(i), static_cast<std::uint32_t>(list.TransparentColor(i))))
            return false;
    return picturelist::WriteFileAtomically(file, bytes);
}

std::string PictureFileStamp(const std::string& file)
{
    struct stat info {};
    // Any stat failure yields the empty stamp, which SaveItemPictures never takes as current.
    if (::stat(file.c_str(), &info) != 0)
        return {};
    std::string stamp;
    // Each field is followed by a space, so two stamps are equal only when all seven fields are.
    // Device and inode tell a replaced file; size and times tell a rewritten one.
    for (const long long part : {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
                                 static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                                 static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_ctim.tv_sec),
                                 static_cast<long long>(info.st_ctim.tv_nsec)})
        stamp += std::to_string(part) + ' ';
    return stamp;
}

bool SaveItemPictures(const TDeskItemModel& items, const std::string& file)
{
    const TDeskItemModel::TPicturesFileMark now{file, PictureFileStamp(file), items.PicturesGeneration()};
    if (!now.Stamp.empty() && items.PicturesFileMark() == now)
        return true;
    // The mark is dropped before writing, so a failed save leaves no mark that could later skip a
    // needed write.
    items.SetPicturesFileMark({});
    if (!SavePageImageList(items.Pictures(), file))
        return false;
    // Stamped after the write, so the mark describes the file just written.
    items.SetPicturesFileMark({file, PictureFileStamp(file), items.PicturesGeneration()});
    return true;
}

bool LoadPageImageList(TBitmapList& list, const std::string& file)
{
    // Cleared first, so on any false return the list holds only the pictures read before the
    // failure.
    list.Clear();
    const auto headerOk = [](picturelist::TReader& header) {
        const char* magic = nullptr;
        std::uint32_t version = 0;
        std::uint32_t count = 0;
        // Sees only the first 24 bytes. The magic is compared with its NUL, and the count is
        // capped at kMaxPictures before ReadListFile turns it into a read limit.
        return header.GetBytes(sizeof kMagic, magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
               header.Get32(version) && version == kVersion && header.Get32(count) && count <= kMaxPictures;
    };
    std::string bytes;
    // Each entry may take at most MaxPictureEntryBytes, so the read is bounded by 24 plus count
    // times that.
    if (!picturelist::ReadListFile(file, kHeaderSize, picturelist::MaxPictureEntryBytes(), headerOk, bytes))
        return false;
    picturelist::TReader reader(bytes);
    const char* header = nullptr;
    std::uint32_t count = 0;
    // The 20 bytes of magic and version were checked by headerOk; only the count is taken here.
    if (!reader.GetBytes(kHeaderSize - 4, header) || !reader.Get32(count))
        return false;
    // An entry that is cut short, or whose PNG decodes to sides other than those stored, ends the
    // load with false.
    for (std::uint32_t i = 0; i < count; ++i) {
        QImage picture;
        std::uint32_t transparent = 0;
        if (!reader.GetPicture(picture, transparent))
            return false;
        // Every loaded picture is drawn with magenta transparent, whatever it was saved with.
        list.Add(picture, platform::vcl::clFuchsia);
    }
    return true;
}
