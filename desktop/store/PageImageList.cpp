#include "desktop/store/PageImageList.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "desktop/components/BitmapList.h"
#include "desktop/store/Desktop.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Colors.h"

using desktop::components::TBitmapList;

namespace {

constexpr char kMagic[16] = "KelvoPageImages";  // 15 letters and the NUL
constexpr std::uint32_t kVersion = 1;
// A page holds at most a few thousand items; a count or size beyond these is damage.
constexpr std::uint32_t kMaxPictures = 100000;
constexpr std::uint32_t kMaxSide = 16384;

void Put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Get32(std::uint32_t& value)
    {
        if (bytes_.size() - pos_ < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool GetBytes(std::size_t count, const char*& data)
    {
        if (bytes_.size() - pos_ < count)
            return false;
        data = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string PageImageListFile(TDesktop& desk, const std::string& pageName)
{
    return platform::paths::Join(desk.StartFolder, pageName + ".deskimages1028");
}

bool SavePageImageList(const TBitmapList& list, const std::string& file)
{
    std::string bytes(kMagic, sizeof kMagic);
    Put32(bytes, kVersion);
    Put32(bytes, static_cast<std::uint32_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const QImage picture = list.Bitmap(i);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.isNull() && !picture.save(&buffer, "PNG"))
            return false;
        Put32(bytes, static_cast<std::uint32_t>(picture.width()));
        Put32(bytes, static_cast<std::uint32_t>(picture.height()));
        Put32(bytes, static_cast<std::uint32_t>(list.TransparentColor(i)));
        Put32(bytes, static_cast<std::uint32_t>(png.size()));
        bytes.append(png.constData(), static_cast<std::size_t>(png.size()));
    }

    const std::string temp = file + "." + std::to_string(::getpid()) + ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool LoadPageImageList(TBitmapList& list, const std::string& file)
{
    list.Clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader reader(bytes);
    const char* magic = nullptr;
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!reader.GetBytes(sizeof kMagic, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !reader.Get32(version) || version != kVersion || !reader.Get32(count) || count > kMaxPictures)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t width = 0, height = 0, transparent = 0, length = 0;
        const char* data = nullptr;
        if (!reader.Get32(width) || !reader.Get32(height) || !reader.Get32(transparent) || !reader.Get32(length) ||
            width > kMaxSide || height > kMaxSide || !reader.GetBytes(length, data))
            return false;
        QImage picture;
        if (length > 0 && !picture.loadFromData(reinterpret_cast<const uchar*>(data), static_cast<int>(length), "PNG"))
            return false;
        if (static_cast<std::uint32_t>(picture.width()) != width ||
            static_cast<std::uint32_t>(picture.height()) != height)
            return false;
        // Every loaded picture is drawn with magenta transparent, whatever it was saved with.
        list.Add(picture, platform::vcl::clFuchsia);
    }
    return true;
}
