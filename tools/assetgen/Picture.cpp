/*
 * Holds one Cairo surface and its drawing context for the picture's lifetime and turns the
 * finished pixels into PNG or JPEG bytes in memory. Drawing goes through the context, while both
 * encoders read the surface, so each flushes it first to bring pending drawing into the pixels.
 */
#include "Picture.h"

#include <jpeglib.h>

#include <cstdio>

namespace assetgen {

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {
// Cairo hands over the PNG in pieces, so each call appends to the vector passed as the closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<unsigned char> Picture::encodePng() const {
    std::vector<unsigned char> out;
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: PNG encoding failed\n");
        // A failed write may have left some bytes behind; an empty result is how the caller can
        // tell.
        out.clear();
    }
    return out;
}

std::vector<unsigned char> Picture::encodeJpeg(int quality) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer makes libjpeg allocate and grow its own, which is why it is released with
    // free() below.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width_);
    cinfo.image_height = static_cast<JDIMENSION>(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are stride bytes apart, which need not be width * 4. Pixels are native-endian
        // 32-bit values, so shifts pick the channels on any byte order: half-transparent white,
        // 0x80808080, gives 128, 128, 128.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied over black is the plain colour times alpha, which is what is stored.
            row[x * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The size is final only after jpeg_finish_compress has flushed the last bytes.
    std::vector<unsigned char> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

}  // namespace assetgen
