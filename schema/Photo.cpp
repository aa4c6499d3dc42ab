/*
 * Draws a head-and-shoulders silhouette pixel by pixel into an RGB buffer and compresses it with
 * libjpeg into a memory buffer. The head is a circle and the shoulders are an ellipse centred just
 * below the bottom edge. Any libjpeg error longjmps back into encodeRgb, which destroys the
 * compressor and returns false. silhouetteJpeg then frees whatever output buffer exists and throws
 * SetupError.
 */
#include "schema/Photo.h"

#include "schema/Schema.h"
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace schema {

namespace {

// pub is the first member, so the jpeg_error_mgr pointer that libjpeg hands back can be cast to
// the whole struct to reach jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default handler would end the process; come back here instead.
[[noreturn]] void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Plain C-style encoder: no object with a destructor lives across setjmp.
bool encodeRgb(const unsigned char* rgb, int width, int height, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onJpegError;
    // setjmp returns 0 on the direct call and nonzero only when onJpegError jumps back here.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // The TRUE argument limits the quantisation tables to baseline-compatible values.
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row r starts at r*width*3 bytes; with width 96, row 2 starts at byte 576.
        JSAMPROW row = const_cast<unsigned char*>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray silhouetteJpeg(const QColor& background, const QColor& figure, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    const double headX = width / 2.0, headY = height * 0.38, headR = width * 0.22;
    // With height 120 the body's centre sits at y=122.4 with a vertical radius of 43.2. Only rows
    // 80 to 119 fall inside it, which gives the shoulders. The head's centre is at y=45.6 with
    // radius 21.12.
    const double bodyX = width / 2.0, bodyY = height * 1.02, bodyRx = width * 0.45, bodyRy = height * 0.36;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double hx = (x - headX) / headR, hy = (y - headY) / headR;
            const double bx = (x - bodyX) / bodyRx, by = (y - bodyY) / bodyRy;
            // A pixel takes the figure colour when its normalised distance to either shape's
            // centre is at most 1.
            const QColor& c = (hx * hx + hy * hy <= 1.0 || bx * bx + by * by <= 1.0) ? figure : background;
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(c.red());
            p[1] = static_cast<unsigned char>(c.green());
            p[2] = static_cast<unsigned char>(c.blue());
        }
    }
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (!encodeRgb(rgb.data(), width, height, &out, &outSize)) {
        // jpeg_mem_dest allocates its buffer with malloc, so it is released with free here. out
        // may still be null or only partly filled.
        std::free(out);
        throw SetupError(QStringLiteral("JPEG encoding failed"));
    }
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    std::free(out);
    return bytes;
}

} // namespace schema
