// The baked sound: every effect is a short 16-bit WAV that sounds without clipping, every track a
// whole, well-formed Ogg Vorbis stream of a fitting length, and the game loads all of them by
// the names it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "core/images.h"
#include "platform/platform_fixtures.h"
#include "core/sound.h"

namespace {

// Checks the baked audio in two ways: by reading the files' bytes directly, and by having the game
// load them. The first two tests take names from the tables below, read each file into memory and
// pass it to a small WAV or Ogg parser, which returns either the stream's properties or the reason
// it was rejected. They then judge length, level and format from that result. The fixture at the
// end points the game's data directory at the bake, runs the game's own loaders and looks at the
// handles they fill in. All three tests skip when the data directory is absent.
bool have_data() { return std::filesystem::is_directory(ZENTRIGON_DATA_DIR); }
std::string data_file(const std::string& name) { return std::string(ZENTRIGON_DATA_DIR) + "/" + name; }

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint64_t le64(const uint8_t* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

// ---- WAV -------------------------------------------------------------------------------------

struct Wav {
    // Stays false on every early return, with why holding the reason; the other fields may be
    // partly filled by then, so callers test ok first.
    bool ok = false;
    std::string why;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Walks the chunks in file order and returns at the first data chunk, so nothing after it is
// examined. Every chunk before it must fit inside the file.
Wav parse_wav(const std::vector<uint8_t>& d) {
    Wav w;
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        w.why = "not RIFF/WAVE";
        return w;
    }
    // The stored size leaves out the 8 bytes of tag and size field, so a 1000-byte file must say
    // 992. The length test above keeps this subtraction from wrapping below zero.
    if (le32(d.data() + 4) != d.size() - 8) {
        w.why = "RIFF size does not match the file";
        return w;
    }
    bool have_fmt = false;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        const uint32_t size = le32(d.data() + pos + 4);
        const uint8_t* body = d.data() + pos + 8;
        // Must come before any read through body, since the size is taken from the file and may
        // point past the buffer.
        if (pos + 8 + size > d.size()) {
            w.why = "chunk runs past the end";
            return w;
        }
        // The fields read below reach to byte 16 of the body. A shorter fmt chunk is skipped like
        // an unknown one, and a data chunk after it is then refused because have_fmt is still
        // false.
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            w.format = static_cast<int>(le16(body));
            w.channels = static_cast<int>(le16(body + 2));
            w.rate = static_cast<int>(le32(body + 4));
            w.bits = static_cast<int>(le16(body + 14));
            have_fmt = true;
            // Bytes per second must agree with the other three fields: 44100 Hz, 2 channels and 16
            // bits give 176400.
            if (le32(body + 8) != static_cast<uint32_t>(w.rate * w.channels * w.bits / 8)) {
                w.why = "byte rate does not match";
                return w;
            }
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
            // The samples can only be decoded once the width is known, so fmt has to come first.
            if (!have_fmt || w.bits != 16) {
                w.why = "data before fmt, or not 16-bit";
                return w;
            }
            w.samples.resize(size / 2);
            // The cast restores the sign: bytes FF FF read as 65535 and become -1.
            for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(le16(body + 2 * i));
            w.ok = true;
            return w;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in size: a 5-byte
        // body moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    w.why = "no data chunk";
    return w;
}

// ---- Ogg -------------------------------------------------------------------------------------

uint32_t ogg_crc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

struct Ogg {
    bool ok = false;
    std::string why;
    int channels = 0, rate = 0, pages = 0;
    uint64_t samples = 0;  // the last page's granule position: the stream's length in frames
};

// Walks every page: capture pattern, checksum, one stream from its first page (the Vorbis
// identification header) to its last (end of stream flag, final granule).
Ogg parse_ogg(const std::vector<uint8_t>& d) {
    Ogg o;
    size_t pos = 0;
    uint32_t serial = 0;
    bool ended = false;
    while (pos < d.size()) {
        // Checked at the top of the loop, so it fires only if bytes remain after the page that
        // carried the end flag.
        if (ended) {
            o.why = "bytes after the end of the stream";
            return o;
        }
        if (pos + 27 > d.size() || std::memcmp(d.data() + pos, "OggS", 4) != 0) {
            o.why = "no page at byte " + std::to_string(pos);
            return o;
        }
        const uint8_t flags = d[pos + 5];
        // The number of entries in the segment table that follows the 27-byte fixed header. The
        // whole table must be in the buffer before its entries are summed.
        const size_t segs = d[pos + 26];
        if (pos + 27 + segs > d.size()) {
            o.why = "torn page header";
            return o;
        }
        // Each table entry is the length of one segment, so their sum is the page body: entries
        // 255, 255 and 10 make 520 bytes.
        size_t body = 0;
        for (size_t s = 0; s < segs; ++s) body += d[pos + 27 + s];
        const size_t len = 27 + segs + body;
        if (pos + len > d.size()) {
            o.why = "torn page";
            return o;
        }
        std::vector<uint8_t> page(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos + len));
        const uint32_t stored = le32(page.data() + 22);
        // The checksum is defined over the page with its own field set to zero. It is cleared in a
        // copy, so the input stays untouched.
        std::memset(page.data() + 22, 0, 4);
        if (ogg_crc(page.data(), page.size()) != stored) {
            o.why = "bad checksum on page " + std::to_string(o.pages);
            return o;
        }
        if (o.pages == 0) {
            const uint8_t* id = d.data() + pos + 27 + segs;
            // Flag 2 marks the beginning of a stream. The body length is tested before id is read,
            // because the identification packet is 30 bytes long: type byte 1, "vorbis", a 4-byte
            // version, then channels at 11 and rate at 12.
            if (!(flags & 2) || body < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
                o.why = "first page is not a Vorbis identification header";
                return o;
            }
            o.channels = id[11];
            o.rate = static_cast<int>(le32(id + 12));
            // Taken from the first page; each later page must carry the same serial number, which
            // rules out multiplexed or chained streams.
            serial = le32(d.data() + pos + 14);
        } else if (le32(d.data() + pos + 14) != serial) {
            o.why = "a second stream";
            return o;
        }
        const uint64_t granule = le64(d.data() + pos + 6);
        // All ones means that no packet finishes on this page, so it carries no position and the
        // last real one is kept.
        if (granule != ~0ull) o.samples = granule;
        ended = (flags & 4) != 0;
        ++o.pages;
        pos += len;
    }
    // Also catches an empty buffer, for which the loop never runs.
    if (!ended) {
        o.why = "no end-of-stream page";
        return o;
    }
    o.ok = true;
    return o;
}

// ---- The catalogue as the game names it -------------------------------------------------------

constexpr const char* kEffectFiles[] = {
    "hit.wav",          "bak1.wav",       "tekitama.wav",   "tekitama2.wav",  "bak2.wav",      "bak3.wav",
    "cursol.wav",       "shot.wav",       "gure.wav",       "charge.wav",     "boss_laser.wav", "boss_drill.wav",
    "gun.wav",          "gattai.wav",     "laser.wav",      "baku4.wav",      "baku5.wav",     "RocketSht.wav",
    "RocketCrg.wav",    "RocketBom.wav",  "needleSht.wav",  "needleCrg.wav",  "needleBom.wav", "thunderSht.wav",
    "thunderCrg.wav",   "thunderBom.wav", "drillSht.wav",   "drillCrg.wav",   "drillBom.wav",  "RocketPanchi.wav",
    "decide.wav",       "gogohcome.wav",  "gogohdeath.wav",
};
// Ties the list to the game's effect count, so adding an effect on one side alone stops the build.
static_assert(sizeof kEffectFiles / sizeof kEffectFiles[0] == kSoundEffectCount);

struct TrackRow {
    const char* file;
    // Both bounds are in seconds and inclusive.
    double min_s, max_s;  // a fitting length for what it accompanies
};
constexpr TrackRow kTracks[] = {
    {"stage1.ogg", 45, 90},  {"stage2.ogg", 45, 90},  {"stage3.ogg", 45, 90},    // stage loops: about a minute
    {"stage4.ogg", 45, 90},  {"stage5.ogg", 45, 90},  {"stage6.ogg", 45, 90},
    {"boss1.ogg", 20, 90},   {"stage6boss.ogg", 20, 90},                         // boss loops
    {"warning.ogg", 3, 12},                                                      // plays to its end before the boss
    {"clear.ogg", 3, 12},    {"gameover.ogg", 4, 20},                            // jingles
    {"title.ogg", 205, 260},                                                     // the opening's 25 s, then 3 idle minutes
    {"yokoku.ogg", 15, 120}, {"gogohdemo.ogg", 15, 120},
    {"mes0.ogg", 15, 90},    {"mes1.ogg", 15, 90},    {"mes2.ogg", 15, 90},      // dialogue loops
    {"mes3.ogg", 15, 90},    {"mes4.ogg", 15, 90},
};
static_assert(sizeof kTracks / sizeof kTracks[0] == 19);

}  // namespace

TEST(AssetsAudioBaked, EveryEffectIsAShortSixteenBitWavThatSoundsWithoutClipping) {
    if (!have_data()) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    for (const char* name : kEffectFiles) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = platform_test::read_bytes(data_file(name));
        ASSERT_FALSE(bytes.empty()) << "missing";
        const Wav w = parse_wav(bytes);
        // An ASSERT ends the whole test at the first unreadable file, leaving later names
        // unchecked; the EXPECTs below report and carry on.
        ASSERT_TRUE(w.ok) << w.why;
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_TRUE(w.rate == 44100 || w.rate == 22050);
        // The channel and rate checks above do not stop the test, so this one guards the division
        // below.
        ASSERT_GT(w.channels * w.rate, 0);
        // Samples are interleaved, so the channel count divides too: 44100 samples in stereo at
        // 44100 Hz last 0.5 s.
        const double seconds = static_cast<double>(w.samples.size()) / (w.channels * w.rate);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.5);
        int peak = 0, at_rail = 0;
        int64_t sum = 0;
        for (int16_t s : w.samples) {
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (s >= 32767 || s <= -32767) ++at_rail;
            sum += s;
        }
        // A quarter of full scale: the loudest sample must exceed 8192.
        EXPECT_GT(peak, 32768 / 4) << "too quiet or silent";
        EXPECT_EQ(at_rail, 0) << "clipped samples";
        // no DC offset: it would thump when the effect starts and stops, and waste headroom
        EXPECT_LT(std::abs(static_cast<double>(sum) / static_cast<double>(w.samples.size())), 32768 * 0.002) << "DC offset";
        // it ends on silence, so it never stops with a click
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 32768 / 100);
    }
}

TEST(AssetsAudioBaked, EveryTrackIsAWholeOggVorbisStreamOfAFittingLength) {
    if (!have_data()) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    std::uintmax_t total = 0;
    for (const TrackRow& t : kTracks) {
        SCOPED_TRACE(t.file);
        const std::vector<uint8_t> bytes = platform_test::read_bytes(data_file(t.file));
        ASSERT_FALSE(bytes.empty()) << "missing";
        total += bytes.size();
        const Ogg o = parse_ogg(bytes);
        ASSERT_TRUE(o.ok) << o.why;
        EXPECT_EQ(o.channels, 2);
        EXPECT_EQ(o.rate, 44100) << "the music keeps the whole audible band";
        ASSERT_GT(o.rate, 0);
        // The granule position counts frames, not single samples, so channels do not enter here:
        // 2646000 at 44100 Hz is 60 s.
        const double seconds = static_cast<double>(o.samples) / o.rate;
        EXPECT_GE(seconds, t.min_s);
        EXPECT_LE(seconds, t.max_s);
    }
    // Summed over all the tracks: the limit is 15 MiB for the music together, not for each file.
    EXPECT_LT(total, 15u * 1024 * 1024) << "the music keeps data/ small";
}

// The game's own catalogue and music sets against the bake: every name it asks for loads.
class AssetsAudioGame : public platform_test::HeadlessKit {
protected:
    std::string saved_dir;
    void SetUp() override {
        if (!have_data()) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
        HeadlessKit::SetUp();
        saved_dir = data_path("");
        // Drops the final character, so that TearDown can hand the rest back to set_data_dir as
        // the directory to restore.
        saved_dir.pop_back();
        set_data_dir(ZENTRIGON_DATA_DIR);
        game.sound_on = 1;
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp skipped. In that case nothing was set up and
        // saved_dir is empty, so there is nothing to undo.
        if (!have_data()) return;
        release_sound_catalogue();
        set_data_dir(saved_dir.c_str());
        HeadlessKit::TearDown();
    }
};

TEST_F(AssetsAudioGame, EveryEffectAndEveryMusicSetLoads) {
    load_sound_catalogue();
    // Effect numbers start at 1, so the loop includes kSoundEffectCount itself and leaves entry 0
    // alone.
    for (int n = 1; n <= kSoundEffectCount; ++n) EXPECT_GT(se_handle[n], 0) << "effect " << n;
    // which slots of each set hold a track
    struct SetRow {
        int set;
        // Only slots marked true are checked; a false one makes no claim that the slot is empty.
        // The demo set starts at slot 1.
        bool used[4];
    };
    const SetRow sets[] = {
        {MUSIC_STAGE1, {true, true, true, true}},     {MUSIC_STAGE2, {true, true, true, true}},
        {MUSIC_STAGE3, {true, true, true, true}},     {MUSIC_STAGE4, {true, true, true, true}},
        {MUSIC_STAGE5, {true, true, true, true}},     {MUSIC_STAGE6, {true, true, true, true}},
        {MUSIC_TITLE, {true, true, false, false}},    {MUSIC_GAME_OVER, {true, false, false, false}},
        {MUSIC_DIALOGUE0, {true, false, false, false}}, {MUSIC_DIALOGUE1, {true, false, false, false}},
        {MUSIC_DIALOGUE2, {true, false, false, false}}, {MUSIC_DIALOGUE3, {true, false, false, false}},
        {MUSIC_DIALOGUE4, {true, false, false, false}}, {MUSIC_DEMO, {false, true, true, false}},
    };
    for (const SetRow& s : sets) {
        // Each set is checked right after its own load, because all of them are read through the
        // same four music_slot entries.
        load_music_set(s.set);
        for (int slot = 0; slot < 4; ++slot)
            if (s.used[slot]) {
                EXPECT_GT(music_slot[slot], 0) << "set " << s.set << " slot " << slot;
            }
    }
}
