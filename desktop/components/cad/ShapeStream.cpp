/*
 * Reads and writes the primitive fields of drawing records: little-endian integers and floats,
 * 80-bit extended floats, fixed and counted Latin-1 texts, and BMP bitmap blocks behind a 64-bit
 * size. TStreamReader keeps a sticky ok_ flag: the first short read clears it, after which
 * ReadBytes touches no more bytes and hands back zeros, so a record loader can read every field
 * and check Ok() once. On streams of known length, counts and bitmap sizes are weighed against the
 * bytes left before anything is allocated for them. TStreamWriter latches its own ok_ the same
 * way, and skips all later writes after the first refused one.
 */
#include "desktop/components/cad/ShapeStream.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/vcl/StrUtils.h"

namespace desktop::components::cad {

// Exact, case-sensitive match, so callers trim first; the position follows the list, e.g. "XP.a"
// gives 8, which is kVersionXPa.
int FileVersionOrder(const QString& version)
{
    static const char* const kVersions[] = {"XP.2", "XP.3", "XP.4", "XP.5", "XP.6", "XP.7", "XP.8", "XP.9", "XP.a"};
    for (int i = 0; i < static_cast<int>(std::size(kVersions)); ++i) {
        if (version == QLatin1String(kVersions[i]))
            return i;
    }
    return -1;
}

QString TrimText(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return QString::fromLatin1(platform::vcl::Trim(std::string_view(bytes.constData(), bytes.size())));
}

namespace {

// QIODevice::read may return fewer bytes than asked, so it loops; 0 (end) or -1 (error) fails,
// with the part already read left in the buffer.
bool ReadExactly(QIODevice& stream, char* to, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 got = stream.read(to + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// An empty block is never passed to the device.
bool WriteAll(QIODevice& stream, const char* from, qint64 n) { return n == 0 || stream.write(from, n) == n; }

// The bytes of a block of the given size from a stream with the given bytes
// left (-1: unknown). A stream of known length must hold them all before any
// is allocated; one of unknown length is read in pieces, so that memory only
// grows with the bytes that really come.
bool ReadBlockBytes(QIODevice& stream, qint64 count, qint64 remaining, QByteArray& bytes)
{
    // Known length: a claimed 5,000,000 bytes with 1,000 left is refused before resize allocates
    // anything.
    if (remaining >= 0) {
        if (count > remaining)
            return false;
        bytes.resize(static_cast<qsizetype>(count));
        return ReadExactly(stream, bytes.data(), count);
    }
    // Unknown length: a claim of 1 GiB on a stream that ends after 10 bytes allocates only the
    // first 1 MiB piece before ReadExactly fails.
    constexpr qint64 kPiece = 1 << 20;
    bytes.clear();
    while (bytes.size() < count) {
        const qint64 piece = std::min(kPiece, count - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + static_cast<qsizetype>(piece));
        if (!ReadExactly(stream, bytes.data() + at, piece))
            return false;
    }
    return true;
}

uint32_t LittleUInt32(const QByteArray& bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// Whether the BMP image can hold the picture its header describes: its
// pixels start inside the block, and the rows of an uncompressed image lie
// in it. A damaged header that claims a huge picture is then refused before
// the decoder allocates it; compressed images are left to the decoder and
// its allocation limit.
bool BmpFitsItsBytes(const QByteArray& bytes)
{
    // The 14-byte file header plus the first 16 bytes of the info header are needed to read the
    // pixel offset, header size, width and height.
    constexpr int kFileHeader = 14;
    if (bytes.size() < kFileHeader + 16 || bytes[0] != 'B' || bytes[1] != 'M')
        return true;  // no BMP at all: the decoder says so
    // The pixels start inside the block.
    if (LittleUInt32(bytes, 10) >= static_cast<uint32_t>(bytes.size()))
        return false;
    const uint32_t infoSize = LittleUInt32(bytes, kFileHeader);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    uint32_t compression = 0;
    // A 12-byte header has 16-bit width and height; larger headers have signed 32-bit ones, where
    // a negative height only flips row order, hence the abs.
    if (infoSize == 12) {
        width = qFromLittleEndian<quint16>(bytes.constData() + kFileHeader + 4);
        height = qFromLittleEndian<quint16>(bytes.constData() + kFileHeader + 6);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.constData() + kFileHeader + 10);
    } else {
        // Compression sits at bytes 30 to 33, so 34 bytes are needed.
        if (bytes.size() < kFileHeader + 20)
            return true;
        width = qFromLittleEndian<qint32>(bytes.constData() + kFileHeader + 4);
        height = std::abs(static_cast<qint64>(qFromLittleEndian<qint32>(bytes.constData() + kFileHeader + 8)));
        bitsPerPixel = qFromLittleEndian<quint16>(bytes.constData() + kFileHeader + 14);
        compression = LittleUInt32(bytes, kFileHeader + 16);
    }
    constexpr uint32_t kRgb = 0;
    constexpr uint32_t kBitFields = 3;
    constexpr uint32_t kAlphaBitFields = 6;
    // Codes 0, 3 and 6 store rows uncompressed; other codes are left to the decoder.
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return true;
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return true;
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72+31)/32*4 = 12. Dividing instead of
    // multiplying rowBytes by height cannot overflow; 1000x1000 at 32 bits (rowBytes 4000) in a
    // 100,000-byte block gives 25 < 1000 and is refused.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return rowBytes <= bytes.size() && height <= bytes.size() / rowBytes;
}

// A bitmap block from a stream with the given bytes left (-1: unknown).
bool ReadBitmapBlockOf(QIODevice& stream, qint64 remaining, std::optional<QImage>& bitmap)
{
    // Cleared first so a failure never leaves an earlier picture behind.
    bitmap.reset();
    std::array<char, 8> raw{};
    if (!ReadExactly(stream, raw.data(), 8))
        return false;
    const auto count = qFromLittleEndian<qint64>(raw.data());
    // Only the 8 size bytes are consumed for an absent picture.
    if (count <= 0)
        return true;
    QByteArray bytes;
    // The size field just read no longer counts as remaining.
    if (!ReadBlockBytes(stream, count, remaining < 0 ? -1 : remaining - 8, bytes) || !BmpFitsItsBytes(bytes))
        return false;
    QImage picture;
    if (!picture.loadFromData(bytes, "BMP"))
        return false;
    bitmap = picture;
    return true;
}

}  // namespace

bool ReadBitmapBlock(QIODevice& stream, std::optional<QImage>& bitmap)
{
    // Sequential devices (pipes, sockets) have no reliable size, so -1 selects piecewise reading.
    return ReadBitmapBlockOf(stream, stream.isSequential() ? -1 : stream.size() - stream.pos(), bitmap);
}

bool WriteBitmapBlock(QIODevice& stream, const QImage* bitmap)
{
    QByteArray bytes;
    // Null and zero-sized images both write size 0, which reads back as no picture.
    if (bitmap && !bitmap->isNull() && bitmap->width() > 0 && bitmap->height() > 0) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!bitmap->save(&buffer, "BMP"))
            return false;
    }
    std::array<char, 8> raw{};
    qToLittleEndian<qint64>(bytes.size(), raw.data());
    return WriteAll(stream, raw.data(), 8) && WriteAll(stream, bytes.constData(), bytes.size());
}

bool WriteTextBytes(QIODevice& stream, const QString& text, int count)
{
    if (count <= 0)
        return true;
    // left(count) keeps the Latin-1 bytes at most count long, so the padding is never negative.
    QByteArray bytes = text.left(count).toLatin1();
    bytes.append(QByteArray(count - bytes.size(), '\0'));
    return WriteAll(stream, bytes.constData(), bytes.size());
}

// ---- TStreamReader

bool TStreamReader::ReadBytes(char* to, qint64 n)
{
    // Zeroing the destination is what makes every read after a failure give 0.
    if (ok_ && ReadExactly(stream_, to, n))
        return true;
    ok_ = false;
    std::memset(to, 0, static_cast<size_t>(n));
    return false;
}

int32_t TStreamReader::ReadInt32()
{
    std::array<char, 4> raw{};
    ReadBytes(raw.data(), 4);
    return qFromLittleEndian<qint32>(raw.data());
}

int64_t TStreamReader::ReadInt64()
{
    std::array<char, 8> raw{};
    ReadBytes(raw.data(), 8);
    return qFromLittleEndian<qint64>(raw.data());
}

uint8_t TStreamReader::ReadByte()
{
    char c = 0;
    ReadBytes(&c, 1);
    return static_cast<uint8_t>(c);
}

float TStreamReader::ReadSingle()
{
    // The 32 bits are reinterpreted as an IEEE single, not converted.
    const auto bits = static_cast<uint32_t>(ReadInt32());
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

double TStreamReader::ReadDouble()
{
    const auto bits = static_cast<uint64_t>(ReadInt64());
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

float TStreamReader::ReadExtended()
{
    std::array<char, 10> raw{};
    ReadBytes(raw.data(), 10);
    // The 64-bit mantissa carries an explicit integer bit, so value = mantissa * 2^(exponent -
    // 16383 - 63); 1.0 is mantissa 2^63 with exponent 16383. The double keeps only the top 53
    // bits, and the cast to float rounds again.
    const auto mantissa = qFromLittleEndian<quint64>(raw.data());
    const auto signAndExponent = qFromLittleEndian<quint16>(raw.data() + 8);
    const bool negative = signAndExponent & 0x8000;
    const int exponent = signAndExponent & 0x7FFF;
    double value = 0;
    // Shifting out the integer bit tells infinity (no fraction bits) from NaN.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    else
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return static_cast<float>(negative ? -value : value);
}

QString TStreamReader::ReadFixedText(int n)
{
    // Unlike the number reads, a short text does not clear ok_.
    if (!ok_ || n <= 0)
        return {};
    QByteArray bytes(n, '\0');
    qint64 done = 0;
    while (done < n) {
        const qint64 got = stream_.read(bytes.data() + done, n - done);
        if (got <= 0)
            break;
        done += got;
    }
    // The text keeps only the bytes that actually arrived.
    bytes.truncate(static_cast<qsizetype>(done));
    return QString::fromLatin1(bytes);
}

QString TStreamReader::ReadCountedText()
{
    // Only the low byte of the stored length counts.
    const int length = ReadInt32() & 0xFF;
    // A stored length of 300 gives 44 bytes; the allocation never exceeds 255 bytes.
    QByteArray bytes(length, '\0');
    ReadBytes(bytes.data(), length);
    // A text cut off by the end of the stream is dropped entirely.
    return ok_ ? QString::fromLatin1(bytes) : QString();
}

QImage TStreamReader::ReadBitmap()
{
    if (!ok_)
        return {};
    std::optional<QImage> picture;
    // size_ < 0 marks a sequential stream; otherwise Remaining() measures from the cached size.
    if (!ReadBitmapBlockOf(stream_, size_ < 0 ? -1 : Remaining(), picture)) {
        ok_ = false;
        return {};
    }
    // A size of 0 or less yields a null QImage, which callers treat as no picture.
    return picture.value_or(QImage());
}

void TStreamReader::Skip(int n)
{
    // Reading instead of seeking works on sequential streams and fails the reader at the end like
    // any other read.
    QByteArray bytes(n, '\0');
    ReadBytes(bytes.data(), n);
}

int TStreamReader::ReadCount(int itemBytes)
{
    const int32_t count = ReadInt32();
    if (!ok_ || count <= 0)
        return 0;
    // The product is taken in 64 bits: 1,000 user-data pairs of at least 8 bytes with 100 bytes
    // left gives 8,000 > 100 and fails. Sequential streams skip this check.
    if (size_ >= 0 && static_cast<qint64>(count) * itemBytes > Remaining()) {
        ok_ = false;
        return 0;
    }
    return count;
}

// ---- TStreamWriter

void TStreamWriter::WriteBytes(const char* from, qint64 n)
{
    // Once a write fails, nothing more reaches the device.
    if (ok_ && !WriteAll(stream_, from, n))
        ok_ = false;
}

void TStreamWriter::WriteInt32(int32_t value)
{
    std::array<char, 4> raw{};
    qToLittleEndian<qint32>(value, raw.data());
    WriteBytes(raw.data(), 4);
}

void TStreamWriter::WriteInt64(int64_t value)
{
    std::array<char, 8> raw{};
    qToLittleEndian<qint64>(value, raw.data());
    WriteBytes(raw.data(), 8);
}

void TStreamWriter::WriteByte(uint8_t value)
{
    const char c = static_cast<char>(value);
    WriteBytes(&c, 1);
}

void TStreamWriter::WriteSingle(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    WriteInt32(static_cast<int32_t>(bits));
}

void TStreamWriter::WriteDouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    WriteInt64(static_cast<int64_t>(bits));
}

void TStreamWriter::WriteExtended(double value)
{
    // signbit keeps the sign of -0.0 as well.
    uint16_t signAndExponent = std::signbit(value) ? 0x8000 : 0;
    uint64_t mantissa = 0;
    const double magnitude = std::abs(value);
    if (std::isinf(magnitude)) {
        signAndExponent |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (std::isnan(magnitude)) {
        signAndExponent |= 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (magnitude != 0) {
        int exponent = 0;
        // 1.0 gives fraction 0.5 and exponent 1, so mantissa 2^63 and biased exponent 16383, the
        // pair ReadExtended turns back into 1.0; zero leaves both fields 0 apart from the sign.
        const double fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
        mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
        signAndExponent |= static_cast<uint16_t>(exponent - 1 + 16383);
    }
    std::array<char, 10> raw{};
    qToLittleEndian<quint64>(mantissa, raw.data());
    qToLittleEndian<quint16>(signAndExponent, raw.data() + 8);
    WriteBytes(raw.data(), 10);
}

void TStreamWriter::WriteFixedText(const QString& text, int n)
{
    QByteArray bytes = text.left(n).toLatin1();
    // Blank padding, where WriteTextBytes pads with zero bytes; TrimText removes both.
    bytes.append(QByteArray(n - bytes.size(), ' '));
    WriteBytes(bytes.constData(), bytes.size());
}

void TStreamWriter::WriteCountedText(const QString& text)
{
    // Readers take only the low byte of the length: a longer text written
    // with its full length would lose all but length mod 256 characters,
    // and a text of 256 would lose every one.
    const int length = static_cast<int>(std::min<qsizetype>(text.size(), kMaxCountedText));
    // The capped length is written, the same count WriteTextBytes then writes bytes for.
    WriteInt32(length);
    if (ok_ && !WriteTextBytes(stream_, text, length))
        ok_ = false;
}

void TStreamWriter::WriteBitmap(const QImage& picture)
{
    if (ok_ && !WriteBitmapBlock(stream_, &picture))
        ok_ = false;
}

}  // namespace desktop::components::cad
