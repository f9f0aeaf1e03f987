/*
 * Encodes frames, and decodes them incrementally from a buffer that FrameReader consumes through
 * an offset, compacting it once every byte has been taken. Every integer is a little-endian 32-bit
 * value.
 */
#include "platform/dde/Frames.h"

namespace platform::dde {
namespace {

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(const char* p)
{
    std::uint32_t v = 0;
    // Reads p[3] first, so that p[0] ends up in the low byte.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

}  // namespace

std::size_t BodySize(const Frame& frame)
{
    // For example, fields "ab" and "" give 1 + 4 + 2·4 = 13 bytes of overhead plus 2 content
    // bytes, a body of 15; EncodeFrame then emits 19 bytes.
    std::size_t size = FrameOverhead(frame.fields.size());
    for (const auto& f : frame.fields)
        size += f.size();
    return size;
}

std::string EncodeFrame(const Frame& frame)
{
    std::string out;
    const std::size_t body = BodySize(frame);
    out.reserve(4 + body);
    PutU32(out, static_cast<std::uint32_t>(body));
    out.push_back(static_cast<char>(frame.kind));
    PutU32(out, frame.seq);
    for (const auto& f : frame.fields) {
        PutU32(out, static_cast<std::uint32_t>(f.size()));
        out += f;
    }
    return out;
}

FrameReader::FrameReader(std::size_t maxBody) : maxBody_(maxBody) {}

void FrameReader::Feed(std::string_view bytes)
{
    if (failed_)
        return;
    // Bytes already taken are dropped before appending, so the buffer does not keep growing across
    // frames.
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    buffer_.append(bytes);
}

FrameReader::Status FrameReader::Fail(std::string message)
{
    failed_ = true;
    error_ = std::move(message);
    buffer_.clear();
    pos_ = 0;
    return Status::Malformed;
}

FrameReader::Status FrameReader::Next(Frame& frame)
{
    if (failed_)
        return Status::Malformed;
    const std::size_t avail = buffer_.size() - pos_;
    if (avail < 4)
        return Status::NeedMore;
    const std::uint32_t body = GetU32(buffer_.data() + pos_);
    // Checked before the body has arrived, so an oversize announcement fails at once instead of
    // being buffered.
    if (body > maxBody_)
        return Fail("frame of " + std::to_string(body) + " bytes is over the limit of " + std::to_string(maxBody_));
    if (body < FrameOverhead(0))
        return Fail("frame too short");
    if (avail - 4 < body)
        return Status::NeedMore;

    const char* p = buffer_.data() + pos_ + 4;
    const char* end = p + body;
    Frame out;
    out.kind = static_cast<std::uint8_t>(*p++);
    out.seq = GetU32(p);
    p += 4;
    // The field count is not sent: fields run to the end of the body, so every byte after the
    // sequence number must belong to some field.
    while (p < end) {
        if (end - p < 4)
            return Fail("field length cut off");
        const std::uint32_t len = GetU32(p);
        p += 4;
        if (len > static_cast<std::size_t>(end - p))
            return Fail("field runs past the end of its frame");
        out.fields.emplace_back(p, len);
        p += len;
    }
    // The offset moves only past a complete, valid frame; on failure `frame` is left untouched.
    pos_ += 4 + body;
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    frame = std::move(out);
    return Status::Frame;
}

}  // namespace platform::dde
