#pragma once
// Length-prefixed frames of the local message protocols (DDE and window
// messages). A frame is a 4-byte little-endian body length and the body: a
// kind byte, a 4-byte sequence number and the fields, each a 4-byte length
// followed by its bytes. Plain C++: the client side lives in libraries that
// other programs load.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde {

struct Frame {
    std::uint8_t kind = 0;
    std::uint32_t seq = 0;
    std::vector<std::string> fields;
};

// Largest frame body a DDE peer accepts: 64 KiB. A frame announcing more is
// refused as soon as its length has been read.
inline constexpr std::size_t kMaxFrameBody = 64 * 1024;
// Bytes of a body besides the field contents: kind, sequence number and one
// length per field.
constexpr std::size_t FrameOverhead(std::size_t fieldCount)
{
    return 1 + 4 + 4 * fieldCount;
}

// Size of the body `frame` encodes to (without the 4-byte length prefix).
std::size_t BodySize(const Frame& frame);
// The complete frame: length prefix and body.
std::string EncodeFrame(const Frame& frame);

// Incremental decoder for one connection: feed what the socket delivered,
// then take the complete frames out. A malformed or oversize frame makes the
// reader fail for good (the connection is to be closed).
class FrameReader {
public:
    enum class Status { Frame, NeedMore, Malformed };

    explicit FrameReader(std::size_t maxBody = kMaxFrameBody);

    void Feed(std::string_view bytes);
    Status Next(Frame& frame);
    const std::string& Error() const { return error_; }

private:
    Status Fail(std::string message);

    std::size_t maxBody_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace platform::dde
