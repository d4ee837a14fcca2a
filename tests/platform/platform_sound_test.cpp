// Sound without a device: lengths, voices on the virtual clock, the effect gate, the music slots
// and the sound setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/platform_fixtures.h"
#include "platform/platform_internal.h"
#include "core/sound.h"

using namespace platform_test;

namespace {

class PlatformSound : public HeadlessKit {
protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        game.sound_on = 1;
        for (int n = 0; n < SE_COUNT; n++) se_handle[n] = se_cooldown[n] = se_wait[n] = 0;
        for (int i = 0; i < 4; i++) music_slot[i] = -1, music_mode[i] = 0;
        music_current = -1;
        set_data_dir(dir.path.c_str());
    }
    void TearDown() override {
        release_sound_catalogue();
        for (int i = 0; i < 4; i++) music_slot[i] = -1;
        game.sound_on = 1;
        HeadlessKit::TearDown();
    }
    int sound_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_bytes(dir.file(name), bytes);
        return load_sound(dir.file(name).c_str(), 3, -1);
    }
    // One game frame: the frame's requests, then end_frame (cool-downs, virtual clock).
    void next_frame() { ASSERT_EQ(end_frame(), 0); }
};

}  // namespace

TEST(PlatformSoundLength, ReadFromTheFileHeaders) {
    std::vector<uint8_t> padded = wav_bytes(200, 22050, 2, 16);
    // An odd-sized chunk before the samples is skipped with its pad byte.
    std::vector<uint8_t> extra{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    padded.insert(padded.begin() + 36, extra.begin(), extra.end());
    std::vector<uint8_t> open_size = wav_bytes(500);
    for (int i = 40; i < 44; i++) open_size[i] = 0xFF;   // streamed: size left open
    std::vector<uint8_t> garbage(100, 0x42);
    std::vector<uint8_t> wav100 = wav_bytes(100), ogg100 = ogg_bytes(100);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int ms;
    } cases[] = {
        {"8-bit mono", wav_bytes(100), 100},
        {"16-bit stereo", wav_bytes(1500, 44100, 2, 16), 1500},
        {"odd chunk before the samples", padded, 200},
        {"open data size", open_size, 500},
        {"ogg vorbis", ogg_bytes(3000), 3000},
        {"ogg vorbis at 22050", ogg_bytes(1200, 22050), 1200},
        {"truncated wav header", std::vector<uint8_t>(wav100.begin(), wav100.begin() + 30), -1},
        {"ogg without its last page", std::vector<uint8_t>(ogg100.begin(), ogg100.begin() + 40), -1},
        {"garbage", garbage, -1},
        {"empty", {}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::sound_length_ms(c.bytes.data(), c.bytes.size()), c.ms) << c.what;
}

// Played once, a sound "sounds" for its real length on the virtual clock; looped, until stopped.
TEST_F(PlatformSound, HeadlessPlayingFollowsTheLength) {
    int h = sound_file("tick.wav", wav_bytes(100));   // six frames of 16.7 ms
    ASSERT_GT(h, 0);
    EXPECT_EQ(sound_playing(h), 0);
    play_sound(h, PLAY_ONCE);
    for (int f = 0; f < 5; f++) {
        EXPECT_EQ(sound_playing(h), 1) << "frame " << f;
        wait_frame();
    }
    wait_frame();
    EXPECT_EQ(sound_playing(h), 0) << "over after 100 ms";
    play_sound(h, PLAY_LOOP);
    for (int f = 0; f < 30; f++) wait_frame();
    EXPECT_EQ(sound_playing(h), 1);
    stop_sound(h);
    EXPECT_EQ(sound_playing(h), 0);
    EXPECT_EQ(load_sound(dir.file("none.wav").c_str()), -1);
    free_handle(h);
    EXPECT_EQ(sound_playing(h), 0);
}

// Effect 11 waits 8 frames: asked on frames 1 and 2 it sounds once, on frames 1 and 9 twice.
TEST_F(PlatformSound, GateLetsAnEffectRestartOnlyAfterItsCooldown) {
    struct Case {
        std::vector<int> asked;
        std::vector<int> sounded;
    } cases[] = {
        {{1, 2}, {1}},
        {{1, 9}, {1, 9}},
        {{1, 8, 9}, {1, 9}},
    };
    // A blip shorter than a frame, so "playing right after the request" means it started.
    se_handle[SE_BOSS_LASER] = sound_file("boss_laser.wav", wav_bytes(5));
    se_cooldown[SE_BOSS_LASER] = 8;
    for (const auto& c : cases) {
        se_wait[SE_BOSS_LASER] = 0;
        std::vector<int> sounded;
        for (int frame = 1; frame <= 12; frame++) {
            if (std::find(c.asked.begin(), c.asked.end(), frame) != c.asked.end()) play_se(SE_BOSS_LASER);
            if (sound_playing(se_handle[SE_BOSS_LASER])) sounded.push_back(frame);
            next_frame();
        }
        EXPECT_EQ(sounded, c.sounded);
    }
    play_se(SE_NONE);    // out of the catalogue: nothing
    play_se(SE_COUNT);
}

// Each effect is named after its file: the catalogue's order and the names cannot drift apart.
TEST(SoundCatalogue, EffectsAreNamedAfterTheirFiles) {
    const struct {
        SoundEffect effect;
        const char* file;
    } rows[] = {
        {SE_HIT, "data/hit.wav"},         {SE_BAK3, "data/bak3.wav"},     {SE_CURSOR, "data/cursol.wav"},
        {SE_DOCKING, "data/gattai.wav"},  {SE_BAKU5, "data/baku5.wav"},   {SE_ROCKET_SHT, "data/RocketSht.wav"},
        {SE_DRILL_BOM, "data/drillBom.wav"}, {SE_PUNCH, "data/RocketPanchi.wav"}, {SE_DECIDE, "data/decide.wav"},
        {SE_GOGOH_DEATH, "data/gogohdeath.wav"},
    };
    for (const auto& r : rows) EXPECT_STREQ(::sound_file(r.effect - 1), r.file) << r.effect;   // files from effect 1 on
}

TEST_F(PlatformSound, CatalogueLoadsFromTheDataFolder) {
    write_bytes(dir.file("hit.wav"), wav_bytes(50));
    write_bytes(dir.file("boss_laser.wav"), wav_bytes(50));
    load_sound_catalogue();
    EXPECT_GT(se_handle[SE_HIT], 0);
    EXPECT_GT(se_handle[SE_BOSS_LASER], 0);
    EXPECT_EQ(se_handle[SE_BAK1], -1) << "missing file";
    EXPECT_EQ(se_cooldown[SE_BOSS_LASER], 8);
    EXPECT_EQ(se_cooldown[SE_DRILL_SHT], 8);
    EXPECT_EQ(se_cooldown[SE_THUNDER_SHT], 4);
    EXPECT_EQ(se_cooldown[SE_HIT], 1);
    play_se(SE_BAK1);   // a failed load is ignored
}

// With sound off nothing is loaded and every request is ignored.
TEST_F(PlatformSound, SoundOffLoadsAndPlaysNothing) {
    game.sound_on = 0;
    write_bytes(dir.file("hit.wav"), wav_bytes(50));
    write_bytes(dir.file("stage1.ogg"), ogg_bytes(5000));
    load_sound_catalogue();
    EXPECT_EQ(se_handle[SE_HIT], 0);
    load_music_set(MUSIC_STAGE1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(music_slot[i], -1);
    play_music(0);
    EXPECT_EQ(music_current, -1);
    se_handle[SE_HIT] = load_sound(dir.file("hit.wav").c_str());
    se_cooldown[SE_HIT] = 1;
    play_se(SE_HIT);
    EXPECT_EQ(sound_playing(se_handle[SE_HIT]), 0);
    EXPECT_EQ(se_wait[SE_HIT], 0);
}

// The boss warning plays to its end over repeated requests, then the boss theme takes over and
// the warning never comes back in that stage.
TEST_F(PlatformSound, WarningThenBossTheme) {
    write_bytes(dir.file("stage1.ogg"), ogg_bytes(60000));
    write_bytes(dir.file("warning.ogg"), ogg_bytes(500));   // 30 frames
    write_bytes(dir.file("boss1.ogg"), ogg_bytes(40000));
    write_bytes(dir.file("clear.ogg"), ogg_bytes(500));
    load_music_set(MUSIC_STAGE1);
    EXPECT_EQ(music_current, -1);
    EXPECT_EQ(music_mode[0], MUSIC_LOOP);
    EXPECT_EQ(music_mode[1], MUSIC_ONCE_UNINTERRUPTIBLE);
    for (int i = 0; i < 4; i++) ASSERT_GT(music_slot[i], 0);

    play_music(0);
    EXPECT_EQ(music_current, 0);
    next_frame();
    play_music(1);
    play_music(2);   // same frame: the warning holds
    EXPECT_EQ(music_current, 1);
    EXPECT_EQ(sound_playing(music_slot[0]), 0) << "the stage theme stopped";
    int frames = 0;
    while (music_current == 1 && frames < 100) {
        next_frame();
        frames++;
        play_music(1);
        play_music(2);
    }
    EXPECT_EQ(music_current, 2);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(music_mode[1], MUSIC_FINISHED);
    EXPECT_EQ(sound_playing(music_slot[2]), 1);
    play_music(1);
    EXPECT_EQ(music_current, 2) << "the warning never plays again";
    EXPECT_EQ(sound_playing(music_slot[1]), 0);

    // Asking for the slot already playing does not restart it.
    play_music(3);
    for (int f = 0; f < 20; f++) next_frame();
    play_music(3);
    for (int f = 0; f < 12; f++) next_frame();
    EXPECT_EQ(sound_playing(music_slot[3]), 0) << "ran out 500 ms after its first start";

    // A new set releases the old tracks and resets the modes.
    int old = music_slot[2];
    load_music_set(MUSIC_TITLE);
    EXPECT_EQ(sound_playing(old), 0);
    EXPECT_EQ(music_mode[1], MUSIC_ONCE);
    EXPECT_EQ(music_slot[2], -1);
    EXPECT_EQ(music_current, -1);
}

// "soundon.txt" in the working directory: the first integer, anything else keeps sound on.
TEST_F(PlatformSound, SoundSettingFile) {
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    struct Case {
        const char* what;
        const char* content;   // nullptr = no file
        int expect;
    } cases[] = {
        {"missing", nullptr, 1},
        {"zero", "0\n", 0},
        {"spaces and digits", "  \t 2\r\n", 2},
        {"digits then text", "0abc", 0},
        {"text", "off\n", 1},
        {"empty", "", 1},
        {"huge", "99999999999999999999", 2147483647},
        {"negative", "-3", -3},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("soundon.txt");
        if (c.content) write_bytes("soundon.txt", std::vector<uint8_t>(c.content, c.content + strlen(c.content)));
        game.sound_on = 1;
        read_sound_setting();
        EXPECT_EQ(game.sound_on, c.expect) << c.what;
    }
    std::filesystem::current_path(cwd);
}

// The player's volume levels: 0 plays nothing, yet the gate and the music slots keep their
// bookkeeping, and music turned up again picks up its looping track.
TEST_F(PlatformSound, VolumeZeroPlaysNothing) {
    se_handle[SE_HIT] = sound_file("hit.wav", wav_bytes(300));
    se_cooldown[SE_HIT] = 1;
    music_slot[0] = sound_file("loop.ogg", ogg_bytes(2000));
    music_mode[0] = MUSIC_LOOP;

    set_effects_level(0);
    play_se(SE_HIT);
    EXPECT_EQ(sound_playing(se_handle[SE_HIT]), 0) << "an effect at volume 0 must not sound";
    EXPECT_EQ(se_wait[SE_HIT], 1) << "the gate still counts the request";
    next_frame();
    set_effects_level(10);
    play_se(SE_HIT);
    EXPECT_EQ(sound_playing(se_handle[SE_HIT]), 1);

    set_music_level(0);
    play_music(0);
    EXPECT_EQ(sound_playing(music_slot[0]), 0) << "music at volume 0 must not sound";
    EXPECT_EQ(music_current, 0) << "the slot is still the current one";
    set_music_level(4);
    EXPECT_EQ(sound_playing(music_slot[0]), 1) << "turned up, the looping track plays again";
    set_music_level(0);
    EXPECT_EQ(sound_playing(music_slot[0]), 0) << "turned down to 0, it stops";
    set_music_level(10);
}
