// PNG through libpng and JPEG through libjpeg, both from memory. Their error handlers jump
// back quietly so a broken sheet only fails its load.
#include "platform/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <jerror.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_internal.h"

namespace {

// Libpng refuses sides beyond this on its own; the pixel cap below is the tighter limit.
constexpr uint32_t kMaxSide = 16384;
// Chunks libpng keeps in memory, and the largest one it may allocate: a sheet needs only its
// header, palette, transparency and pixel data, none of them near this.
constexpr png_uint_32 kPngChunkCacheMax = 64;
constexpr png_alloc_size_t kPngChunkMallocMax = 1 << 20;
// Progressive JPEGs keep every coefficient in memory while their scans arrive: about 6 bytes a
// pixel at most, so this never stops a picture within the pixel cap.
constexpr long kMaxJpegMemory = long(kMaxImagePixels) * 8;

PictureKind sniff(const uint8_t* d, size_t n) {
    static const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png_sig, 8) == 0) return PICTURE_PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PICTURE_JPEG;
    return PICTURE_UNKNOWN;
}

// The size a header declares, against the size the caller expects (0 = any) and the cap.
bool size_allowed(uint64_t w, uint64_t h, int want_w, int want_h) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    if (w * h > uint64_t(kMaxImagePixels)) return false;
    if (want_w > 0 && w != uint64_t(want_w)) return false;
    if (want_h > 0 && h != uint64_t(want_h)) return false;
    return true;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Black becomes see-through in pictures that carry no alpha of their own.
void key_out_black(uint8_t* p, int width) {
    for (int i = 0; i < width; i++, p += 4) p[3] = (p[0] | p[1] | p[2]) ? 255 : 0;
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

bool decode_png(const uint8_t* data, size_t size, const DecodeSink& sink, int want_w, int want_h) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, size, 0};
    // Sized before any jump can leave them half-built: one row, or every row of an interlaced
    // picture, whose rows are whole only after its last pass.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Text, colour profiles, timestamps and every other chunk a sheet has no use for are skipped
    // unread (only their checksums are walked): a small file full of compressed comments must not
    // make libpng inflate gigabytes. The caps bound what is kept all the same.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, kPngChunkCacheMax);
    png_set_chunk_malloc_max(png, kPngChunkMallocMax);
    png_set_read_fn(png, &src, png_read_mem);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!size_allowed(w, h, want_w, want_h)) png_error(png, "unexpected size");
    int color = png_get_color_type(png, info);
    bool has_alpha = (color & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);            // palette, low-depth grey and tRNS to 8-bit channels
    png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!has_alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const bool interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected layout");
    if (!sink.begin(sink.context, (int)w, (int)h)) png_error(png, "refused");
    const size_t row_bytes = (size_t)w * 4;
    pixels.assign(interlaced ? row_bytes * h : row_bytes, 0);
    if (interlaced) {
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; y++) rows[y] = pixels.data() + y * row_bytes;
        png_read_image(png, rows.data());
    }
    for (png_uint_32 y = 0; y < h; y++) {
        uint8_t* row = pixels.data() + (interlaced ? y * row_bytes : 0);
        if (!interlaced) png_read_row(png, row, nullptr);
        if (!has_alpha) key_out_black(row, (int)w);
        sink.row(sink.context, (int)y, row);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Walks the chunks without inflating anything: the header chunk first, a data chunk, every
// checksum right, and the end chunk closing the file.
bool probe_png(const uint8_t* d, size_t n, ImageHeader& out, int want_w, int want_h) {
    size_t pos = 8;
    bool header = false, pixels = false;
    while (n - pos >= 12) {
        uint32_t len = be32(d + pos);
        if (len > 0x7FFFFFFFu || n - pos - 12 < len) return false;
        const uint8_t* type = d + pos + 4;
        if (crc32(0, type, len + 4) != be32(type + 4 + len)) return false;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) return false;
            out.width = int(be32(type + 4));
            out.height = int(be32(type + 8));
            if (!size_allowed(be32(type + 4), be32(type + 8), want_w, want_h)) return false;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            pixels = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return pixels;
        }
        pos += 12 + size_t(len);
    }
    return false;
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
// libjpeg reports damaged or missing picture data as a warning and paints the gap grey; a
// sheet like that is broken, not a picture. Only the notes about header details it does not
// use pass.
void jpeg_quiet_emit(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    int code = cinfo->err->msg_code;
    if (code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR) return;
    jpeg_quiet_exit(cinfo);
}
// Called between scans: a file that keeps starting new ones is refused.
void jpeg_count_scans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) jpeg_quiet_exit(cinfo);
}

struct JpegReader {
    jpeg_decompress_struct cinfo;
    QuietJpegError err;
    jpeg_progress_mgr progress;
};

// Sets up quiet errors and the limits; the caller has set the jump point.
void open_jpeg(JpegReader& r, const uint8_t* data, size_t size) {
    r.cinfo.err = jpeg_std_error(&r.err.mgr);
    r.err.mgr.error_exit = jpeg_quiet_exit;
    r.err.mgr.output_message = jpeg_quiet_output;
    r.err.mgr.emit_message = jpeg_quiet_emit;
    jpeg_create_decompress(&r.cinfo);
    r.cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    r.progress = jpeg_progress_mgr{};
    r.progress.progress_monitor = jpeg_count_scans;
    r.cinfo.progress = &r.progress;
    jpeg_mem_src(&r.cinfo, const_cast<unsigned char*>(data), (unsigned long)size);
}

// Reads the markers up to the first scan and checks the declared size.
void read_jpeg_header(JpegReader& r, int want_w, int want_h) {
    jpeg_read_header(&r.cinfo, TRUE);
    if (!size_allowed(r.cinfo.image_width, r.cinfo.image_height, want_w, want_h))
        jpeg_quiet_exit((j_common_ptr)&r.cinfo);
}

bool decode_jpeg(const uint8_t* data, size_t size, const DecodeSink& sink, int want_w, int want_h) {
    JpegReader r;
    std::vector<uint8_t> row, rgba;
    if (setjmp(r.err.jump)) {
        jpeg_destroy_decompress(&r.cinfo);
        return false;
    }
    open_jpeg(r, data, size);
    read_jpeg_header(r, want_w, want_h);
    jpeg_decompress_struct& cinfo = r.cinfo;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = (int)cinfo.output_width, h = (int)cinfo.output_height;
    if (cinfo.output_components != 3) jpeg_quiet_exit((j_common_ptr)&cinfo);
    if (!sink.begin(sink.context, w, h)) jpeg_quiet_exit((j_common_ptr)&cinfo);
    row.resize((size_t)w * 3);
    rgba.resize((size_t)w * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rp = row.data();
        int y = (int)cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &rp, 1);
        for (int x = 0; x < w; x++) {
            rgba[x * 4 + 0] = row[x * 3 + 0];
            rgba[x * 4 + 1] = row[x * 3 + 1];
            rgba[x * 4 + 2] = row[x * 3 + 2];
        }
        key_out_black(rgba.data(), w);
        sink.row(sink.context, y, rgba.data());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

enum ScanVerdict { SCAN_WHOLE, SCAN_BROKEN, SCAN_NOT_COUNTED };

// The picture data of a one-scan JPEG, walked without decoding it: every restart marker is
// there, numbered 0..7 in turn, and the end marker closes the file. A file cut short has lost
// markers even when its end marker was put back. `restarts` is how many the scan must hold.
ScanVerdict walk_jpeg_scan(const uint8_t* d, size_t n, long restarts) {
    size_t pos = 2;   // past the start marker
    for (;;) {   // the segments before the scan
        while (pos < n && d[pos] == 0xFF && pos + 1 < n && d[pos + 1] == 0xFF) pos++;   // fill bytes
        if (n - pos < 4 || d[pos] != 0xFF) return SCAN_BROKEN;
        const uint8_t marker = d[pos + 1];
        const size_t length = size_t(d[pos + 2]) << 8 | d[pos + 3];
        if (length < 2 || n - pos - 2 < length) return SCAN_BROKEN;
        pos += 2 + length;
        if (marker == 0xDA) break;   // the scan's header: its data follows
    }
    long seen = 0;
    for (size_t i = pos; i + 1 < n; i++) {
        if (d[i] != 0xFF) continue;
        const uint8_t next = d[i + 1];
        if (next == 0x00 || next == 0xFF) continue;   // a stuffed byte, a fill byte
        if (next >= 0xD0 && next <= 0xD7) {
            if (next != 0xD0 + (seen & 7)) return SCAN_BROKEN;
            seen++;
            i++;
            continue;
        }
        if (next != 0xD9) return SCAN_NOT_COUNTED;   // another scan or table: not this simple kind
        return seen == restarts && i + 2 == n ? SCAN_WHOLE : SCAN_BROKEN;
    }
    return SCAN_BROKEN;
}

// Restart markers a one-scan picture holds: one between every `interval` blocks of pixels
// (a block covers the largest sampling factors' 8 x 8 pixels); -1 when it has none to count.
long expected_restarts(const jpeg_decompress_struct& c) {
    if (c.restart_interval == 0 || c.progressive_mode || c.num_components != c.comps_in_scan) return -1;
    const long across = (long)((c.image_width + 8 * c.max_h_samp_factor - 1) / (8 * c.max_h_samp_factor));
    const long down = (long)((c.image_height + 8 * c.max_v_samp_factor - 1) / (8 * c.max_v_samp_factor));
    return (across * down + c.restart_interval - 1) / c.restart_interval - 1;
}

bool probe_jpeg(const uint8_t* data, size_t size, ImageHeader& out, int want_w, int want_h) {
    // A file cut short has lost its end marker.
    if (size < 4 || data[size - 2] != 0xFF || data[size - 1] != 0xD9) return false;
    JpegReader r;
    if (setjmp(r.err.jump)) {
        jpeg_destroy_decompress(&r.cinfo);
        return false;
    }
    open_jpeg(r, data, size);
    read_jpeg_header(r, want_w, want_h);
    out.width = int(r.cinfo.image_width);
    out.height = int(r.cinfo.image_height);
    const long restarts = expected_restarts(r.cinfo);
    jpeg_destroy_decompress(&r.cinfo);
    const ScanVerdict scan = restarts < 0 ? SCAN_NOT_COUNTED : walk_jpeg_scan(data, size, restarts);
    out.proven_whole = scan == SCAN_WHOLE;
    return scan != SCAN_BROKEN;
}

}  // namespace

PictureKind sniff_image_format(const uint8_t* data, size_t size) { return sniff(data, size); }

bool decode_image_rows(const uint8_t* data, size_t size, const DecodeSink& sink, int width, int height) {
    if (!data) return false;
    switch (sniff(data, size)) {
    case PICTURE_PNG: return decode_png(data, size, sink, width, height);
    case PICTURE_JPEG: return decode_jpeg(data, size, sink, width, height);
    default: return false;
    }
}

bool decode_image(const uint8_t* data, size_t size, DecodedImage& out, int width, int height) {
    out = DecodedImage{};
    DecodeSink whole{&out,
                     [](void* c, int w, int h) {
                         auto& img = *static_cast<DecodedImage*>(c);
                         img.width = w;
                         img.height = h;
                         img.rgba.assign((size_t)w * h * 4, 0);
                         return true;
                     },
                     [](void* c, int y, const uint8_t* rgba) {
                         auto& img = *static_cast<DecodedImage*>(c);
                         std::memcpy(img.rgba.data() + (size_t)y * img.width * 4, rgba, (size_t)img.width * 4);
                     }};
    if (!decode_image_rows(data, size, whole, width, height) || out.width <= 0 || out.height <= 0) {
        out = DecodedImage{};
        return false;
    }
    return true;
}

bool probe_image(const uint8_t* data, size_t size, ImageHeader& out, int width, int height) {
    out = ImageHeader{};
    PictureKind kind = data ? sniff(data, size) : PICTURE_UNKNOWN;
    bool ok = false;
    switch (kind) {
    case PICTURE_PNG: ok = probe_png(data, size, out, width, height); break;
    case PICTURE_JPEG: ok = probe_jpeg(data, size, out, width, height); break;
    default: break;
    }
    if (!ok) {
        out = ImageHeader{};
        return false;
    }
    out.kind = kind;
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

// The picture through libpng, which reports a failure by jumping back to the setjmp: nothing
// of this function's own lives across that jump but what is set before it.
bool write_png_body(png_structp png, png_infop info, FILE* f, const uint8_t* rgba, int w, int h, int pitch) {
    std::vector<uint8_t> row((size_t)w * 3);
    if (setjmp(png_jmpbuf(png)) != 0) return false;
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
    return true;
}

// Writes the picture into an open stream; false when any part of it fails.
bool write_png_stream(FILE* f, const uint8_t* rgba, int w, int h, int pitch) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && write_png_body(png, info, f, rgba, w, h, pitch);
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

int write_png_rgb(const char* path, const uint8_t* rgba, int w, int h, int pitch) {
    if (!path || !rgba || w <= 0 || h <= 0) return -1;
    // A device, pipe or socket at the path ("/dev/stdout", "/dev/null", a fifo) is written into
    // as it is: renaming a file over it would replace the device itself. A folder is refused.
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return -1;
        FILE* f = std::fopen(path, "wb");
        if (!f) return -1;
        bool ok = write_png_stream(f, rgba, w, h, pitch);
        if (std::fclose(f) != 0) ok = false;
        return ok ? 0 : -1;
    }
    // Written beside the target under a name of its own and renamed over it, so a failed write
    // leaves no torn file and two writers never share a temporary.
    std::string tmp = std::string(path) + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return -1;
    mode_t mask = umask(0);   // the mode any new file gets, not mkstemp's private one
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(tmp.c_str());
        return -1;
    }
    bool ok = write_png_stream(f, rgba, w, h, pitch);
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    return ok ? 0 : -1;
}

}  // namespace platform
