#pragma once
// Reading and writing the records of drawing files. Numbers are
// little-endian: 32- and 64-bit integers, bytes, Booleans (one byte, 0 False),
// colours (int32), Single and Double, and the 80-bit extended floats of older
// files. Texts are 8-bit: fixed texts of n bytes, and counted texts (an int32
// length L followed by L mod 256 characters). A bitmap block is a 64-bit size
// followed by that many bytes of a BMP file image; a size of 0 or less means
// no picture.
//
// A read past the end of the stream fails the reader: from then on every read
// gives zero or an empty text and Ok() is False, so a record reader checks
// once at its end, and loops over stored counts stop as soon as it fails.

#include <QIODevice>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "platform/vcl/Colors.h"

namespace desktop::components::cad {

// The version texts of drawing files in the order they were defined; the
// position of a text among them, -1 for any other text (which has none of the
// version-dependent fields).
int FileVersionOrder(const QString& version);
inline constexpr int kVersionXP2 = 0;
inline constexpr int kVersionXP3 = 1;
inline constexpr int kVersionXP5 = 3;
inline constexpr int kVersionXP6 = 4;
inline constexpr int kVersionXP7 = 5;
inline constexpr int kVersionXP8 = 6;
inline constexpr int kVersionXP9 = 7;
inline constexpr int kVersionXPa = 8;

// A fixed text without the blanks and control characters (every byte up to
// " ", zero bytes too) at its ends, as the magic, the version and the class
// names are compared.
QString TrimText(const QString& text);

// The longest text a counted text can hold: its length is kept in one byte.
inline constexpr int kMaxCountedText = 255;

// A bitmap block from the stream: True with no picture for a size of 0 or
// less; True with the picture for a readable BMP image; False when the stream
// ends inside the block or the bytes are no BMP image. A size beyond the end
// of the stream, and an uncompressed image whose rows the block cannot hold,
// are refused before anything is allocated for them.
bool ReadBitmapBlock(QIODevice& stream, std::optional<QImage>& bitmap);
// The picture as a bitmap block (size 0 for none or an empty picture); False
// when it could not be encoded or written.
bool WriteBitmapBlock(QIODevice& stream, const QImage* bitmap);
// The first count (0 to 255) characters of the text, one byte each, without
// length or terminator; a text shorter than count is padded with zero bytes so
// the record keeps its length. False when the stream refuses the bytes.
bool WriteTextBytes(QIODevice& stream, const QString& text, int count);

class TStreamReader {
public:
    // The stream's length is taken once: asking a file for it costs a call
    // into the system each time.
    explicit TStreamReader(QIODevice& stream) : stream_(stream), size_(stream.isSequential() ? -1 : stream.size()) {}

    bool Ok() const { return ok_; }
    // Marks the record as unreadable (a value that cannot be right).
    void Fail() { ok_ = false; }
    QIODevice& Stream() { return stream_; }

    int32_t ReadInt32();
    int64_t ReadInt64();
    uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    platform::vcl::TColor ReadColor() { return static_cast<platform::vcl::TColor>(ReadInt32()); }
    float ReadSingle();
    double ReadDouble();
    // An 80-bit extended float, converted to Single.
    float ReadExtended();
    // Exactly n bytes; a text that runs past the end of the stream is cut
    // there without failing (the next number read fails).
    QString ReadFixedText(int n);
    QString ReadCountedText();
    // A bitmap block; an empty picture when it holds none.
    QImage ReadBitmap();
    void Skip(int n);
    // A stored count of items that take at least itemBytes each; a negative
    // count is 0, and a count that the rest of the stream cannot hold fails
    // the reader (so a damaged count never starts a long loop).
    int ReadCount(int itemBytes);
    // The bytes left in a stream of known length (0 for others).
    qint64 Remaining() const { return size_ < 0 ? 0 : size_ - stream_.pos(); }

private:
    bool ReadBytes(char* to, qint64 n);

    QIODevice& stream_;
    qint64 size_;
    bool ok_ = true;
};

class TStreamWriter {
public:
    explicit TStreamWriter(QIODevice& stream) : stream_(stream) {}

    bool Ok() const { return ok_; }

    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteByte(uint8_t value);
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    void WriteColor(platform::vcl::TColor value) { WriteInt32(static_cast<int32_t>(value)); }
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteExtended(double value);
    // Exactly n bytes: the text's first n characters, padded with blanks.
    void WriteFixedText(const QString& text, int n);
    // The length L, then L characters. A text longer than a counted text can
    // hold is cut to its first 255 characters, so that L always agrees with
    // the bytes that follow.
    void WriteCountedText(const QString& text);
    // A bitmap block of the picture; size 0 for a null or empty picture.
    void WriteBitmap(const QImage& picture);

private:
    void WriteBytes(const char* from, qint64 n);

    QIODevice& stream_;
    bool ok_ = true;
};

}  // namespace desktop::components::cad
