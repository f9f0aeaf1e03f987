/*
 * Provides the byte-level pieces shared by picture-list files: little-endian 32-bit integers,
 * picture entries, and a size-bounded read. Each entry holds width, height, transparent colour,
 * PNG length and the PNG bytes. Writers go through PutPicture, which reuses PNG bytes kept in a
 * process-wide cache keyed by QImage::cacheKey. Readers walk a TReader whose position moves only
 * after each bounds check. ReadListFile reads the fixed header first and lets the caller validate
 * it. It then reads the whole file, up to the header size plus the count times the per-entry
 * bound.
 */
#include "desktop/store/PictureListFile.h"

#include <QBuffer>
#include <QByteArray>

#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "desktop/store/WholeFiles.h"
#include "platform/paths/LimitedRead.h"

namespace picturelist {

void Put32(std::string& out, std::uint32_t value)
{
    // Lowest byte first: 0x04030201 is written as 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

namespace {

// The PNG bytes of pictures written lately, by the pictures' cache keys: a
// page saved again writes its unchanged pictures without encoding them again
// (a QImage's cache key changes whenever its pixels do). Bounded, and shared
// by every thread that writes picture lists.
class TPngCache {
public:
    std::optional<QByteArray> Find(qint64 key)
    {
        const std::lock_guard lock(mutex_);
        const auto it = bytes_.find(key);
        return it == bytes_.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    }
    void Keep(qint64 key, const QByteArray& png)
    {
        const std::lock_guard lock(mutex_);
        // The whole cache is dropped rather than single entries evicted. For example, 15 MiB held
        // plus a 2 MiB PNG empties it, after which only the 2 MiB are kept.
        if (size_ + static_cast<size_t>(png.size()) > kMaxBytes) {
            bytes_.clear();
            size_ = 0;
        }
        // A key already present keeps its first bytes and adds nothing to size_, so size_ matches
        // the stored entries.
        if (bytes_.emplace(key, png).second)
            size_ += static_cast<size_t>(png.size());
    }

private:
    static constexpr size_t kMaxBytes = 16u << 20;
    std::mutex mutex_;
    std::unordered_map<qint64, QByteArray> bytes_;
    size_t size_ = 0;
};

TPngCache& PngCache()
{
    // A function-local static, built once on first use; C++ makes that initialisation thread-safe.
    static TPngCache cache;
    return cache;
}

}  // namespace

bool PutPicture(std::string& out, const QImage& picture, std::uint32_t transparent)
{
    QByteArray png;
    // A null picture encodes nothing: its entry is 0 by 0 with length 0, which GetPicture reads
    // back as a null image.
    if (!picture.isNull()) {
        if (std::optional<QByteArray> kept = PngCache().Find(picture.cacheKey())) {
            png = std::move(*kept);
        } else {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // A failed encoding returns before any field of the entry is appended, so out never
            // holds half an entry.
            if (!picture.save(&buffer, "PNG"))
                return false;
            buffer.close();
            PngCache().Keep(picture.cacheKey(), png);
        }
    }
    Put32(out, static_cast<std::uint32_t>(picture.width()));
    Put32(out, static_cast<std::uint32_t>(picture.height()));
    Put32(out, transparent);
    Put32(out, static_cast<std::uint32_t>(png.size()));
    out.append(png.constData(), static_cast<std::size_t>(png.size()));
    return true;
}

bool TReader::Get32(std::uint32_t& value)
{
    // pos_ never passes the end, since it only moves after a check like this, so the subtraction
    // cannot wrap.
    if (bytes_.size() - pos_ < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
}

bool TReader::GetBytes(std::size_t count, const char*& data)
{
    if (bytes_.size() - pos_ < count)
        return false;
    // data points into the reader's bytes at the current position.
    data = bytes_.data() + pos_;
    pos_ += count;
    return true;
}

bool TReader::GetPicture(QImage& picture, std::uint32_t& transparent)
{
    std::uint32_t width = 0, height = 0, length = 0;
    const char* data = nullptr;
    // Sides are capped at kMaxSide before the PNG is touched, and GetBytes refuses a length beyond
    // the remaining bytes.
    if (!Get32(width) || !Get32(height) || !Get32(transparent) || !Get32(length) || width > kMaxSide ||
        height > kMaxSide || !GetBytes(length, data))
        return false;
    picture = QImage();
    // A zero length leaves the null image, whose 0 by 0 size must then match the stored sides.
    if (length > 0 && !picture.loadFromData(reinterpret_cast<const uchar*>(data), static_cast<int>(length), "PNG"))
        return false;
    return static_cast<std::uint32_t>(picture.width()) == width &&
           static_cast<std::uint32_t>(picture.height()) == height;
}

std::uint64_t MaxPictureEntryBytes()
{
    // Rows of a filter byte and four bytes a pixel; deflate's stored blocks
    // and the PNG chunks add far less than a 256th and 4 KiB.
    const std::uint64_t raw = std::uint64_t{kMaxSide} * (1 + 4 * std::uint64_t{kMaxSide});
    // 16 bytes cover the entry's four integers; the rest covers the raw rows plus the deflate and
    // chunk overhead.
    return 16 + raw + raw / 256 + 4096;
}

bool ReadListFile(const std::string& file, std::size_t headerSize, std::uint64_t entryBytes,
                  const std::function<bool(TReader& header)>& headerOk, std::string& bytes)
{
    namespace paths = platform::paths;
    const paths::TLimitedRead head = paths::ReadFileStart(file, headerSize);
    // A file shorter than the header is refused before headerOk sees it.
    if (!head.Ok() || head.Bytes.size() < headerSize)
        return false;
    TReader header(head.Bytes);
    if (!headerOk(header))
        return false;
    std::uint32_t count = 0;
    // A fresh reader is needed because headerOk has already moved the first one; the count is the
    // header's last four bytes.
    TReader countAt(head.Bytes);
    const char* skipped = nullptr;
    if (!countAt.GetBytes(headerSize - 4, skipped) || !countAt.Get32(count))
        return false;
    // count is 32-bit and entryBytes 64-bit, so the product is computed in 64 bits.
    paths::TLimitedRead whole = paths::ReadFileLimited(file, headerSize + count * entryBytes);
    if (!whole.Ok())
        return false;
    bytes = std::move(whole.Bytes);
    return true;
}

bool WriteFileAtomically(const std::string& file, const std::string& bytes) { return SaveWholeFile(file, bytes); }

}  // namespace picturelist
