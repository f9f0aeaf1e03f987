/*
 * Encodes made-up YUV 4:2:0 frames with FFmpeg into an AVI or an MPEG program stream. Writer owns
 * the format, codec, frame and packet and frees them in its destructor, so each early false return
 * in MakeVideo releases whatever was allocated. MakeVideo sets up the muxer and encoder, copies
 * the codec parameters to the stream, opens the file and writes the header. It then paints and
 * encodes each frame with pts i, flushes the encoder and writes the trailer. FrameGrey turns the
 * video-range luma that Paint puts in the middle square into the full-range grey a decoder shows.
 */
#include "tests/support/VideoMaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <memory>

namespace kelvo::test {

namespace {

// The luma of frame i's middle (video range 16..235).
int FrameLuma(int index) { return 16 + (index * 20) % 220; }

// Fields start null, so the destructor can free whatever the setup reached before it failed.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;

    ~Writer()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends a frame (nullptr: the end) and writes every packet the encoder gives.
    bool Encode(AVFrame* input)
    {
        if (avcodec_send_frame(codec, input) < 0)
            return false;
        while (true) {
            // EAGAIN means the encoder wants more input; EOF comes only after the flush with
            // nullptr.
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // Packets carry the codec's 1/25 time base; the muxer may pick its own stream time
            // base at write_header, so each packet is converted.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

void Paint(AVFrame* frame, int index)
{
    const int w = frame->width;
    const int h = frame->height;
    const int grey = FrameLuma(index);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < w; ++x) {
            // For 64 by 48 the square covers x 16..47 and y 12..35.
            const bool middle = x >= w / 4 && x < w - w / 4 && y >= h / 4 && y < h - h / 4;
            // Outside the square the pattern shifts 4 pixels a frame, giving luma 16..215, so
            // frames differ beyond the square too.
            row[x] = static_cast<uint8_t>(middle ? grey : 16 + ((x + y + index * 4) * 3) % 200);
        }
    }
    // The two chroma planes are half size each way; 128 means no colour, so only luma varies.
    for (int plane = 1; plane <= 2; ++plane)
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = 128;
}

}  // namespace

// Frame 1: luma 16 + 20 = 36 gives (36 - 16) * 255 / 219 = 23; frame 11 wraps to luma 16, grey 0,
// like frame 0.
int FrameGrey(int index) { return (FrameLuma(index) - 16) * 255 / 219; }

bool MakeVideo(const std::string& file, VideoKind kind, int frames, int width, int height)
{
    // Silences FFmpeg's own logging for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    Writer w;
    const char* muxer = kind == VideoKind::Avi ? "avi" : "mpeg";
    if (avformat_alloc_output_context2(&w.format, nullptr, muxer, file.c_str()) < 0 || !w.format)
        return false;
    const AVCodec* encoder = avcodec_find_encoder(kind == VideoKind::Avi ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MPEG1VIDEO);
    if (!encoder)
        return false;
    w.stream = avformat_new_stream(w.format, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    if (!w.stream || !w.codec)
        return false;
    w.codec->width = width;
    w.codec->height = height;
    w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    w.codec->time_base = AVRational{1, 25};
    w.codec->framerate = AVRational{25, 1};
    w.codec->gop_size = 12;
    // B-frames only for MPEG; the AVI gets none.
    w.codec->max_b_frames = kind == VideoKind::Mpeg ? 2 : 0;
    w.codec->bit_rate = 2000000;
    // Containers that want codec headers out of band get them through this flag.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.codec, encoder, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0)
        return false;
    w.stream->time_base = w.codec->time_base;
    if (avio_open(&w.format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(w.format, nullptr) < 0)
        return false;
    w.headerWritten = true;
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (!w.frame || !w.packet)
        return false;
    w.frame->format = w.codec->pix_fmt;
    w.frame->width = width;
    w.frame->height = height;
    if (av_frame_get_buffer(w.frame, 0) < 0)
        return false;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold the last frame's buffer; this gives a private one before
        // painting.
        if (av_frame_make_writable(w.frame) < 0)
            return false;
        Paint(w.frame, i);
        w.frame->pts = i;
        if (!w.Encode(w.frame))
            return false;
    }
    // The null frame drains packets the encoder held back, including those B-frames delay.
    if (!w.Encode(nullptr))
        return false;
    return av_write_trailer(w.format) >= 0;
}

}  // namespace kelvo::test
