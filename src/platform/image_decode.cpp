// PNG through libpng and JPEG through libjpeg, both from memory. Their error handlers jump
// back quietly so a broken sheet only fails its load.
#include "platform/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

#include "platform/platform_internal.h"

namespace {

// Sheets larger than this are treated as corrupt headers rather than allocated.
constexpr uint32_t kMaxSide = 16384;

ImageFormat sniff(const uint8_t* d, size_t n) {
    static const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png_sig, 8) == 0) return IMAGE_PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return IMAGE_JPEG;
    return IMAGE_UNKNOWN;
}

// Black becomes see-through in pictures that carry no alpha of their own.
void key_out_black(DecodedImage& img) {
    uint8_t* p = img.rgba.data();
    size_t n = (size_t)img.width * img.height;
    for (size_t i = 0; i < n; i++, p += 4) p[3] = (p[0] | p[1] | p[2]) ? 255 : 0;
}

// ---- PNG ----
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void png_read_mem(png_structp png, png_bytep out, png_size_t len) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->size - src->pos < len) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, len);
    src->pos += len;
}

void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet_warning(png_structp, png_const_charp) {}

bool decode_png(const uint8_t* data, size_t size, DecodedImage& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, size, 0};
    std::vector<png_bytep> rows;   // sized before any jump can leave it half-built
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, &src, png_read_mem);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int color = png_get_color_type(png, info);
    bool has_alpha = (color & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

    png_set_expand(png);            // palette, low-depth grey and tRNS to 8-bit channels
    png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!has_alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected layout");

    out.width = (int)w;
    out.height = (int)h;
    out.rgba.assign((size_t)w * h * 4, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++) rows[y] = out.rgba.data() + (size_t)y * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!has_alpha) key_out_black(out);
    return true;
}

// ---- JPEG ----
struct QuietJpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpeg_quiet_exit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<QuietJpegError*>(cinfo->err)->jump, 1);
}
void jpeg_quiet_output(j_common_ptr) {}
// A sheet that ends early is a broken sheet, not a grey-filled picture.
void jpeg_quiet_emit(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpeg_quiet_exit(cinfo);
}

bool decode_jpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    jpeg_decompress_struct cinfo;
    QuietJpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_quiet_exit;
    err.mgr.output_message = jpeg_quiet_output;
    err.mgr.emit_message = jpeg_quiet_emit;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide) jpeg_quiet_exit((j_common_ptr)&cinfo);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = (int)cinfo.output_width, h = (int)cinfo.output_height;
    if (cinfo.output_components != 3) jpeg_quiet_exit((j_common_ptr)&cinfo);
    out.width = w;
    out.height = h;
    out.rgba.assign((size_t)w * h * 4, 0);
    row.resize((size_t)w * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rp = row.data();
        int y = (int)cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &rp, 1);
        uint8_t* dst = out.rgba.data() + (size_t)y * w * 4;
        for (int x = 0; x < w; x++) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    key_out_black(out);
    return true;
}

}  // namespace

ImageFormat sniff_image_format(const uint8_t* data, size_t size) { return sniff(data, size); }

bool decode_image(const uint8_t* data, size_t size, DecodedImage& out) {
    out = DecodedImage{};
    bool ok = false;
    switch (sniff(data, size)) {
    case IMAGE_PNG: ok = decode_png(data, size, out); break;
    case IMAGE_JPEG: ok = decode_jpeg(data, size, out); break;
    default: break;
    }
    if (!ok || out.width <= 0 || out.height <= 0) {
        out = DecodedImage{};
        return false;
    }
    return true;
}

namespace platform {

bool read_whole_file(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

int write_png_rgb(const char* path, const uint8_t* rgba, int w, int h, int pitch) {
    if (!path || !rgba || w <= 0 || h <= 0) return -1;
    // Written beside the target and renamed over it, so a failed write leaves no torn file.
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row((size_t)w * 3);
    volatile bool ok = false;   // survives a jump back from libpng
    if (png && info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, f);
            png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int y = 0; y < h; y++) {
                const uint8_t* src = rgba + (size_t)y * pitch;
                for (int x = 0; x < w; x++) {
                    row[x * 3 + 0] = src[x * 4 + 0];
                    row[x * 3 + 1] = src[x * 4 + 1];
                    row[x * 3 + 2] = src[x * 4 + 2];
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
            ok = true;
        }
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    return ok ? 0 : -1;
}

}  // namespace platform
