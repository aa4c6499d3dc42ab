// Decodes JPEG bytes with libjpeg: the check that a photo is a real JPEG file.
#pragma once
#include <QByteArray>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace schematest {

// The result of decodeJpeg. For any input that does not decode, ok stays false and both sizes stay
// 0.
struct JpegSize {
    bool ok = false;
    int width = 0;
    int height = 0;
};

namespace detail {
// pub must be the first member. libjpeg hands back a pointer to it, and jpegFailed casts that
// pointer to the whole struct to reach jump.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
// Replaces libjpeg's default error exit, which would end the process, with a jump back to the
// setjmp in decodeJpeg.
[[noreturn]] inline void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
} // namespace detail

inline JpegSize decodeJpeg(const QByteArray& bytes) {
    JpegSize result;
    // Input shorter than 4 bytes is refused before libjpeg sees it.
    if (bytes.size() < 4)
        return result;
    jpeg_decompress_struct info;
    detail::JpegErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = detail::jpegFailed;
    std::vector<unsigned char> row;
    // setjmp returns 0 on the way in, and nonzero when jpegFailed jumps back; that path frees the
    // decoder and reports failure.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegSize{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * info.output_components);
    // Every line is decoded, so errors in the image data, not only in the header, reach the same
    // failure path.
    while (info.output_scanline < info.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&info, &p, 1);
    }
    result = {true, int(info.output_width), int(info.output_height)};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace schematest
