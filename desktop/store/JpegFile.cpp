#include "desktop/store/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include "desktop/store/WholeFiles.h"

namespace {

// libjpeg reports errors through a handler that must not return: it jumps
// back to the caller's recovery point instead of ending the program.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf recover;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recover, 1);
}

void NoMessage(j_common_ptr) {}

struct File {
    std::FILE* f = nullptr;
    explicit File(const std::string& name, const char* mode) : f(std::fopen(name.c_str(), mode)) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// Decoding in a function of its own: nothing with a destructor lives across
// the jump. `size` receives the picture's own size; with `out` null only the
// header is read.
bool Decode(std::FILE* in, QImage* out, QSize& size, int atLeast = 0)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = NoMessage;
    if (setjmp(errors.recover)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    size = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    if (!out) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_RGB;
    if (atLeast > 0) {
        // The smallest of libjpeg's scales (1/8, 1/4, 1/2) whose longest side
        // still reaches `atLeast`: a thumbnail is made from far fewer pixels.
        const unsigned longest = std::max(info.image_width, info.image_height);
        for (unsigned denom : {8u, 4u, 2u}) {
            if ((longest + denom - 1) / denom >= static_cast<unsigned>(atLeast)) {
                info.scale_num = 1;
                info.scale_denom = denom;
                break;
            }
        }
    }
    jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (out->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The size from the frame header (SOFn) among the first bytes of a JPEG file,
// walking its segments; invalid when the header does not lie within them.
QSize SizeFromHeader(const unsigned char* data, size_t length)
{
    if (length < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return {};
    size_t at = 2;
    while (at + 4 <= length) {
        if (data[at] != 0xFF)
            return {};
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        const size_t segment = (size_t{data[at + 2]} << 8) | data[at + 3];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > length)
                return {};
            const int height = (data[at + 5] << 8) | data[at + 6];
            const int width = (data[at + 7] << 8) | data[at + 8];
            return width > 0 && height > 0 ? QSize(width, height) : QSize();
        }
        if (marker == 0xD9 || marker == 0xDA || segment < 2)
            return {};
        at += 2 + segment;
    }
    return {};
}


// Encodes into a buffer that libjpeg allocates with malloc and the caller
// frees, also after a failure.
bool Encode(unsigned char** buffer, unsigned long* length, const QImage& rgb, int quality)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = NoMessage;
    if (setjmp(errors.recover)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, length);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows; it does not write to them.
        auto row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QImage LoadJpegFile(const std::string& file)
{
    File in(file, "rb");
    if (!in.f)
        return {};
    QImage picture;
    QSize size;
    if (!Decode(in.f, &picture, size))
        return {};
    return picture;
}

QImage LoadJpegFile(const std::string& file, int longestSideAtLeast, QSize* fullSize)
{
    File in(file, "rb");
    if (!in.f)
        return {};
    QImage picture;
    QSize size;
    if (!Decode(in.f, &picture, size, longestSideAtLeast))
        return {};
    if (fullSize)
        *fullSize = size;
    return picture;
}

QSize JpegFileSize(const std::string& file)
{
    // The header of a thumbnail lies in its first bytes: one read, no decoder.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    unsigned char head[4096];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got > 0)
        if (const QSize size = SizeFromHeader(head, static_cast<size_t>(got)); size.isValid())
            return size;
    File in(file, "rb");
    QSize size;
    if (!in.f || !Decode(in.f, nullptr, size))
        return {};
    return size;
}

bool SaveJpegFile(const QImage& picture, const std::string& file, int quality)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const bool encoded = Encode(&buffer, &length, rgb, quality);
    const bool saved = encoded && SavePictureFile(file, std::string_view(reinterpret_cast<const char*>(buffer), length));
    std::free(buffer);
    return saved;
}
