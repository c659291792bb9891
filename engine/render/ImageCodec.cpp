/*
 * Converts between RGBA8 pixels and PNG or JPEG bytes held in memory. PNG goes through libpng's
 * simplified API, which reports errors by return value; JPEG goes through libjpeg, whose errors
 * arrive by a callback that jumps back into encodeJpeg. Both routes end in the same contract: an
 * empty result, with the reason in why if the caller passed one.
 */
#include "engine/render/ImageCodec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ember {
namespace {

// Needs four bytes from at on; 00 00 02 00 gives 512. Without the unsigned char casts, a byte of
// 0x80 or more could be sign-extended over the higher ones.
uint32_t bigEndian32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

std::optional<DecodedImage> decodePng(const std::string& bytes, std::string* why) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // A PNG opens with 8 signature bytes, a 4-byte chunk length and the name IHDR at 12, then
    // width at 16 and height at 20. The 24 bytes required here cover both reads below.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        fail(why, "is not a PNG");
        return std::nullopt;
    }
    // Refused before libpng sees it: the simplified reader would allocate all of it.
    const uint32_t w = bigEndian32(bytes, 16), h = bigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
        fail(why, "claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                      std::to_string(kMaxImageSide) + " a side");
        return std::nullopt;
    }
    png_image image;
    // libpng expects the structure zeroed apart from its version before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        fail(why, std::string("is damaged (") + image.message + ")");
        png_image_free(&image);
        return std::nullopt;
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: four bytes a
    // pixel, so 100x50 takes 20,000. It also makes the final read convert palette, grey and 16-bit
    // input.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        fail(why, std::string("is damaged (") + image.message + ")");
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::string encodePng(int width, int height, const uint8_t* rgba, std::string* why) {
    if (width <= 0 || height <= 0 || !rgba) {
        fail(why, "no pixels");
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) {
        fail(why, image.message);
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
        fail(why, image.message);
        return {};
    }
    // The second call stores the number of bytes written in size, so the string is cut to that.
    out.resize(size);
    return out;
}

namespace {

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and onJpegError casts it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not allow this callback to return, and its default one ends the process. The
// message is formatted before the jump, while the failing state is still intact.
void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

}  // namespace

std::string encodeJpeg(int width, int height, const uint8_t* rgba, int quality, std::string* why) {
    if (width <= 0 || height <= 0 || !rgba) {
        fail(why, "no pixels");
        return {};
    }
    jpeg_compress_struct info;
    JpegError err;
    // jpeg_std_error fills in every handler, so the override comes after it; both precede
    // jpeg_create_compress, which can already report an error.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Nothing below the setjmp holds a C++ object with a destructor.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        fail(why, err.message);
        return {};
    }
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one and enlarges it as needed. The pointer and size
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;  // libjpeg-turbo reads RGBA rows and drops the alpha
    // The defaults are derived from the input colour space, so that is set first; they also reset
    // the quality, so that is set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves the loop on. At width 640 the
        // stride is 2560, so row 2 starts at byte 5120. The cast only satisfies the signature;
        // input rows are not written to.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer came from malloc and belongs to this function, so it is copied out and then
    // freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace ember
