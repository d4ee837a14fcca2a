// The install check: every data file the game will load, looked at once before the window
// opens. Nothing here changes game state.
#include "app/install_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/game_session.h"
#include "core/regular_file.h"
#include "core/images.h"
#include "core/sheet_layout.h"
#include "platform/image_decode.h"
#include "platform/media.h"
#include "core/sound.h"

namespace {

InstallCheckDepth check_depth = INSTALL_CHECK_WHOLE;

// The message box lists this many files; stderr has them all.
constexpr size_t kBoxLines = 12;
// No data file comes near this; a bigger one is not ours.
constexpr off_t kMaxDataFile = 256L << 20;

// Puts the number together byte by byte, so the result is the same on any host byte order: 24 08
// 00 00 gives 0x0824, or 2084. The top byte is widened first, because a byte of 0x80 or more
// shifted by 24 would not fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Reads a data file whole, or its first `at_most` bytes; "" on success, else what is wrong with
// it. Opened without waiting, regular files only, so a pipe in the data folder cannot hang the
// start.
std::string read_data_file(const char* path, std::vector<uint8_t>& out, off_t at_most = kMaxDataFile) {
    FileOpening why;
    struct stat st;
    const int fd = open_regular_file(path, &why, &st);
    if (fd < 0 && why == FILE_MISSING) return "missing";
    if (fd < 0 && why == FILE_UNREADABLE) return std::string("cannot be opened (") + std::strerror(errno) + ")";
    if (fd < 0) return "not a data file";
    if (st.st_size > kMaxDataFile) {
        close(fd);
        return "not a data file";
    }
    out.resize(static_cast<size_t>(std::min(st.st_size, at_most)));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got != out.size()) return "cannot be read";
    return "";
}

// A picture's signature: enough to tell PNG from JPEG.
constexpr off_t kSignatureBytes = 8;

std::string sheet_problem(const SheetLayout& sheet, InstallCheckDepth depth) {
    std::vector<uint8_t> bytes;
    std::string problem = read_data_file(data_path(sheet.file), bytes, depth == INSTALL_CHECK_PRESENT ? kSignatureBytes : kMaxDataFile);
    if (!problem.empty()) return problem;
    if (depth == INSTALL_CHECK_PRESENT)
        return sniff_image_format(bytes.data(), bytes.size()) == PICTURE_UNKNOWN ? "damaged (not a picture)" : "";
    ImageHeader header;
    if (!probe_image(bytes.data(), bytes.size(), header, sheet.width, sheet.height))
        return "damaged (not a whole " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
               " picture)";
    const bool decode = depth == INSTALL_CHECK_DECODE || (depth == INSTALL_CHECK_WHOLE && !header.proven_whole);
    DecodedImage pixels;
    if (decode && !decode_image(bytes.data(), bytes.size(), pixels, sheet.width, sheet.height))
        return "damaged (the picture does not decode)";
    return "";
}

std::string sound_problem(const char* file) {
    std::vector<uint8_t> bytes;
    std::string problem = read_data_file(data_path(file), bytes);
    if (!problem.empty()) return problem;
    // The content decides the format, not the file name's ending: either kind of sound will do
    // under any name.
    if (!wav_file_whole(bytes.data(), bytes.size()) && !ogg_file_whole(bytes.data(), bytes.size()))
        return "damaged (not a whole WAV or Ogg Vorbis sound)";
    return "";
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, zero start.
uint32_t ogg_crc(uint32_t crc, const uint8_t* p, size_t n) {
    // Built on the first call and kept. Each entry is the effect of one top byte pushed through
    // eight shifts.
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; k++) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    // The running value comes in and goes out, so a page can be summed in several pieces with the
    // same result as in one.
    for (size_t i = 0; i < n; i++) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

// The folder data_path puts the files in.
std::string data_folder() {
    // Asks for a made-up file and cuts the two characters "/x" off the end: "some/data/x" becomes
    // "some/data".
    std::string any = data_path("data/x");
    return any.substr(0, any.size() - 2);
}

}  // namespace

bool wav_file_whole(const uint8_t* d, size_t n) {
    if (!d || n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
    bool format = false;
    size_t pos = 12;
    // pos never passes n here, so the unsigned n - pos cannot wrap round. The loop needs eight
    // bytes for a chunk's name and size.
    while (n - pos >= 8) {
        uint64_t size = le32(d + pos + 4);
        if (size > n - pos - 8) return false;   // cut short
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            // The byte rate sits 8 bytes into the chunk's body, after its 8-byte head. The size
            // test comes first so that this read stays inside the chunk.
            if (size < 16 || le32(d + pos + 8 + 8) == 0) return false;   // no byte rate
            format = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            // The samples count only when a format chunk came before them; whatever follows the
            // data chunk is not looked at.
            return format;
        }
        // Chunks are padded to an even length: a size of 5 moves pos on by 8 + 5 + 1 = 14. If the
        // pad byte is absent at the end of the file, pos lands one past n, and the next line must
        // refuse it before n - pos is taken again.
        pos += 8 + size + (size & 1);
        if (pos > n) return false;
    }
    return false;
}

bool ogg_file_whole(const uint8_t* d, size_t n) {
    if (!d) return false;
    constexpr uint8_t kFirstPage = 2, kLastPage = 4;
    size_t pos = 0;
    // A page has 27 fixed bytes, then one length byte for each segment, then the body. Each part
    // is checked against what is left before it is read.
    while (n - pos >= 27) {
        const uint8_t* page = d + pos;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return false;
        size_t segments = page[26];
        if (n - pos < 27 + segments) return false;
        size_t body = 0;
        // Each segment adds at most 255 bytes, so a body is no longer than 255 x 255 = 65025.
        for (size_t i = 0; i < segments; i++) body += page[27 + i];
        size_t length = 27 + segments + body;
        if (n - pos < length) return false;
        // The checksum is taken with its own field zeroed.
        static const uint8_t zeros[4] = {0, 0, 0, 0};
        // The checksum field is bytes 22 to 25: sum the 22 bytes before it, four zeros in its
        // place, then the rest from byte 26.
        uint32_t crc = ogg_crc(0, page, 22);
        crc = ogg_crc(crc, zeros, 4);
        crc = ogg_crc(crc, page + 26, length - 26);
        if (crc != le32(page + 22)) return false;
        bool first = pos == 0;
        // The first-page flag must be set at the start of the file and nowhere else, so a second
        // stream joined on or interleaved is refused.
        if (first != ((page[5] & kFirstPage) != 0)) return false;
        // The first page opens with the Vorbis identification packet.
        if (first && (body < 7 || page[27 + segments] != 1 || std::memcmp(page + 28 + segments, "vorbis", 6) != 0))
            return false;
        pos += length;
        // The last page has to end exactly at the end of the file; bytes after it make the check
        // fail.
        if (page[5] & kLastPage) return pos == n;
    }
    return false;   // cut before the stream's last page
}

std::vector<std::string> check_install(InstallCheckDepth depth) {
    std::vector<std::string> problems;
    struct stat st;
    std::string folder = data_folder();
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (data_place() == DATA_SET) {
            problems.push_back(folder + ": the data folder is missing");
        } else {
            // Neither beside the executable nor in the install: both places are named.
            for (const std::string& looked : data_search_folders())
                problems.push_back(looked + ": no data folder here");
        }
        return problems;
    }
    for (int i = 0; i < kSheetCount; i++) {
        std::string problem = sheet_problem(kSheets[i], depth);
        if (!problem.empty()) problems.push_back(std::string(data_path(kSheets[i].file)) + ": " + problem);
    }
    if (game.sound_on > 0) {
        for (int i = 0; sound_file(i); i++) {
#ifdef __EMSCRIPTEN__
            // The page fetches the music once the game runs; a track not there yet is not heard.
            if (std::strstr(sound_file(i), ".ogg")) continue;
#endif
            std::string problem = sound_problem(sound_file(i));
            if (!problem.empty()) problems.push_back(std::string(data_path(sound_file(i))) + ": " + problem);
        }
    }
    return problems;
}

void report_broken_install(const std::vector<std::string>& problems) {
    const std::string head = "ZENTRIGON cannot start: data files are missing or damaged.\n";
    const std::string tail = data_place() == DATA_INSTALLED
                                 ? "Reinstall the game to repair its data (apt-get install --reinstall zentrigon).\n"
                                 : "To rebuild the data, run ./scripts/play.sh in the game's source folder:\n"
                                   "it builds the game and bakes its data folder again.\n";
    std::string all, box;
    for (size_t i = 0; i < problems.size(); i++) {
        all += "  " + problems[i] + "\n";
        if (i < kBoxLines) box += "  " + problems[i] + "\n";
    }
    if (problems.size() > kBoxLines) box += "  ... and " + std::to_string(problems.size() - kBoxLines) + " more\n";
    std::fprintf(stderr, "%s%s%s", head.c_str(), all.c_str(), tail.c_str());
    show_message((head + box + tail).c_str(), "ZENTRIGON");
}

void set_install_check_depth(InstallCheckDepth depth) { check_depth = depth; }

InstallCheckDepth install_check_depth() { return check_depth; }
