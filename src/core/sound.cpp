// Sound effects through the cool-down gate, and music in four slots with play modes.
#include "core/sound.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/game_session.h"
#include "core/regular_file.h"
#include "core/images.h"
#include "platform/media.h"

int32_t se_handle[SE_COUNT], se_cooldown[SE_COUNT], se_wait[SE_COUNT];
int32_t music_slot[4] = {-1, -1, -1, -1}, music_mode[4], music_current = -1;

namespace {

struct EffectRow {
    const char* file;
    int volume;     // hundredths of a dB above -100 dB
    int cooldown;   // frames before the effect may start again
};

// Effects 1..33 (row 0, SE_NONE, unused), indexed by SoundEffect.
constexpr EffectRow kEffects[SE_COUNT] = {
    {nullptr, 0, 0},
    {"data/hit.wav", 8700, 1},           {"data/bak1.wav", 8600, 1},
    {"data/tekitama.wav", 8300, 1},      {"data/tekitama2.wav", 8500, 1},
    {"data/bak2.wav", 8550, 1},          {"data/bak3.wav", 8600, 1},
    {"data/cursol.wav", 8300, 1},        {"data/shot.wav", 8200, 1},
    {"data/gure.wav", 8200, 1},          {"data/charge.wav", 8500, 1},
    {"data/boss_laser.wav", 8500, 8},    {"data/boss_drill.wav", 8500, 8},
    {"data/gun.wav", 8400, 1},           {"data/gattai.wav", 8500, 1},
    {"data/laser.wav", 8500, 1},         {"data/baku4.wav", 8600, 1},
    {"data/baku5.wav", 8600, 1},         {"data/RocketSht.wav", 8000, 1},
    {"data/RocketCrg.wav", 8000, 1},     {"data/RocketBom.wav", 8000, 1},
    {"data/needleSht.wav", 8000, 1},     {"data/needleCrg.wav", 8000, 1},
    {"data/needleBom.wav", 8000, 1},     {"data/thunderSht.wav", 8000, 4},
    {"data/thunderCrg.wav", 8000, 4},    {"data/thunderBom.wav", 8000, 1},
    {"data/drillSht.wav", 8000, 8},      {"data/drillCrg.wav", 8000, 1},
    {"data/drillBom.wav", 8000, 8},      {"data/RocketPanchi.wav", 9000, 1},
    {"data/decide.wav", 8300, 1},        {"data/gogohcome.wav", 8300, 1},
    {"data/gogohdeath.wav", 8300, 1},
};
static_assert(sizeof kEffects / sizeof kEffects[0] == SE_COUNT);

struct Track {
    const char* file;   // nullptr = the slot stays empty
    int32_t mode;
};
struct MusicSetRow {
    Track slot[4];
};

constexpr Track kNone{nullptr, MUSIC_ONCE};
constexpr Track kWarning{"data/warning.ogg", MUSIC_ONCE_UNINTERRUPTIBLE};
constexpr Track kClear{"data/clear.ogg", MUSIC_ONCE};

// Indexed by MusicSet.
constexpr MusicSetRow kMusicSets[] = {
    {{kNone, kNone, kNone, kNone}},
    {{{"data/stage1.ogg", MUSIC_LOOP}, kWarning, {"data/boss1.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/stage2.ogg", MUSIC_LOOP}, kWarning, {"data/boss1.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/stage3.ogg", MUSIC_LOOP}, kWarning, {"data/boss1.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/stage4.ogg", MUSIC_LOOP}, kWarning, {"data/boss1.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/stage5.ogg", MUSIC_LOOP}, kWarning, {"data/boss1.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/stage6.ogg", MUSIC_LOOP}, kWarning, {"data/stage6boss.ogg", MUSIC_LOOP}, kClear}},
    {{{"data/title.ogg", MUSIC_ONCE}, {"data/yokoku.ogg", MUSIC_ONCE}, kNone, kNone}},
    {{{"data/gameover.ogg", MUSIC_ONCE}, kNone, kNone, kNone}},
    {{{"data/mes0.ogg", MUSIC_LOOP}, kNone, kNone, kNone}},
    {{{"data/mes1.ogg", MUSIC_LOOP}, kNone, kNone, kNone}},
    {{{"data/mes2.ogg", MUSIC_LOOP}, kNone, kNone, kNone}},
    {{{"data/mes3.ogg", MUSIC_LOOP}, kNone, kNone, kNone}},
    {{{"data/mes4.ogg", MUSIC_LOOP}, kNone, kNone, kNone}},
    // the demo's warning may be cut short, unlike a stage's
    {{kNone, {"data/warning.ogg", MUSIC_ONCE}, {"data/gogohdemo.ogg", MUSIC_ONCE}, kNone}},
};
static_assert(sizeof kMusicSets / sizeof kMusicSets[0] == MUSIC_DEMO + 1);

bool sound_enabled() { return game.sound_on > 0; }

int g_music_set = 0;   // the set load_music_set last put in place
int g_music_level = kVolumeLevels;
int g_effects_level = kVolumeLevels;

// Hundredths of a decibel taken off at each level: 20 log10(level / 10), so level 5 sounds at
// half the amplitude.
constexpr int kLevelDrop[kVolumeLevels + 1] = {10000, 2000, 1398, 1046, 796, 602, 444, 310, 194, 92, 0};

int level_volume(int volume, int level) {
    const int v = volume - kLevelDrop[level];
    return v > 0 ? v : 0;
}

int clamp_level(int level) { return level < 0 ? 0 : level > kVolumeLevels ? kVolumeLevels : level; }

void apply_effect_volumes() {
    for (int n = 1; n <= kSoundEffectCount; n++)
        set_sound_volume(level_volume(kEffects[n].volume, g_effects_level), se_handle[n]);
}

void apply_music_volumes() {
    for (int i = 0; i < 4; i++) set_sound_volume(level_volume(10000, g_music_level), music_slot[i]);
}

int load_data_sound(const char* file) {
    const char* path = data_path(file);
    return load_sound(path ? path : file, 3, -1);
}

bool g_sound_kept_off = false;

}  // namespace

void keep_sound_off() {
    g_sound_kept_off = true;
    game.sound_on = 0;
}

// Read like a record file: the first integer after optional white space. A missing or
// unreadable file keeps the setting as it is (sound on).
void read_sound_setting(const char* path) {
    if (g_sound_kept_off) return;
    // Opened without waiting and read only as a regular file: a pipe in its place cannot hang
    // the start.
    FileOpening why;
    const int fd = open_regular_file(path, &why);
    if (fd < 0) return;
    char text[64] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n < 0) return;
    text[n] = 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    game.sound_on = (int32_t)v;
}

void load_sound_catalogue() {
    if (!sound_enabled()) return;
    select_sound_mode(1);
    free_all_sounds(0);
    for (int i = 0; i < 4; i++) music_slot[i] = -1;
    music_current = -1;
    for (int n = 1; n <= kSoundEffectCount; n++) {
        se_handle[n] = load_data_sound(kEffects[n].file);
        set_sound_volume(level_volume(kEffects[n].volume, g_effects_level), se_handle[n]);
        se_cooldown[n] = kEffects[n].cooldown;
        se_wait[n] = 0;
    }
}

void release_sound_catalogue() {
    stop_music();
    free_all_sounds(0);
    for (int n = 0; n <= kSoundEffectCount; n++) se_handle[n] = 0;
    for (int i = 0; i < 4; i++) music_slot[i] = -1;
    music_current = -1;
}

// The gate: an effect starts again only after its cool-down, so twenty enemies dying in one
// frame make one sound.
void play_se(SoundEffect effect) {
    const int n = effect;
    if (n < 1 || n > kSoundEffectCount) return;
    if (!sound_enabled() || se_wait[n] != 0) return;
    if (g_effects_level > 0) play_sound(se_handle[n], PLAY_ONCE, 1);
    se_wait[n] = se_cooldown[n];
}

void tick_se_cooldowns() {
    // Without a branch, so the walk over every effect runs several at a time.
    for (int n = 0; n <= kSoundEffectCount; n++) se_wait[n] -= int32_t{se_wait[n] > 0};
}

void load_music_set(int set) {
    if (music_current >= 0 && sound_playing(music_slot[music_current])) stop_sound(music_slot[music_current]);
    for (int i = 0; i < 4; i++) {
        free_handle(music_slot[i], 0);
        music_slot[i] = -1;
        music_mode[i] = MUSIC_ONCE;
    }
    music_current = -1;
    g_music_set = 0;
    if (set < 1 || set > MUSIC_DEMO) return;
    g_music_set = set;
    const MusicSetRow& row = kMusicSets[set];
    for (int i = 0; i < 4; i++) {
        music_mode[i] = row.slot[i].mode;
        // With sound off no track is loaded.
        if (!row.slot[i].file || !sound_enabled()) continue;
        music_slot[i] = load_data_sound(row.slot[i].file);
        set_sound_volume(level_volume(10000, g_music_level), music_slot[i]);
    }
}

void load_late_music() {
    if (g_music_set == 0 || !sound_enabled()) return;
    const MusicSetRow& row = kMusicSets[g_music_set];
    for (int i = 0; i < 4; i++) {
        if (!row.slot[i].file || music_slot[i] >= 0) continue;
        music_slot[i] = load_data_sound(row.slot[i].file);
        set_sound_volume(level_volume(10000, g_music_level), music_slot[i]);
        // A track played once has had its moment; a loop joins in where the game is.
        if (i == music_current && music_mode[i] == MUSIC_LOOP && g_music_level > 0)
            play_sound(music_slot[i], PLAY_LOOP, 1);
    }
}

void play_music(int slot) {
    if (!sound_enabled() || slot < 0 || slot > 3 || music_mode[slot] >= MUSIC_FINISHED) return;
    // An uninterruptible track (the boss warning) plays to its end and never again.
    if (music_current >= 0 && music_mode[music_current] == MUSIC_ONCE_UNINTERRUPTIBLE) {
        if (sound_playing(music_slot[music_current])) return;
        music_mode[music_current] = MUSIC_FINISHED;
    }
    if (slot == music_current) return;
    if (music_current >= 0 && sound_playing(music_slot[music_current])) stop_sound(music_slot[music_current]);
    if (g_music_level > 0) play_sound(music_slot[slot], music_mode[slot] == MUSIC_LOOP ? PLAY_LOOP : PLAY_ONCE, 1);
    music_current = slot;
}

void stop_music() {
    if (music_current >= 0) stop_sound(music_slot[music_current]);
    music_current = -1;
}

const char* sound_file(int index) {
    static const std::vector<const char*> files = [] {
        std::vector<const char*> all;
        for (int n = 1; n <= kSoundEffectCount; n++) all.push_back(kEffects[n].file);
        for (const MusicSetRow& row : kMusicSets)
            for (const Track& t : row.slot) {
                // a track shared by several sets counts once
                auto same = [&](const char* f) { return std::strcmp(f, t.file) == 0; };
                if (t.file && std::none_of(all.begin(), all.end(), same)) all.push_back(t.file);
            }
        return all;
    }();
    return index >= 0 && index < static_cast<int>(files.size()) ? files[static_cast<size_t>(index)] : nullptr;
}
void set_effects_level(int level) {
    g_effects_level = clamp_level(level);
    apply_effect_volumes();
}

// Silenced music stops; music turned up again picks up a looping track where the game is now.
void set_music_level(int level) {
    const int was = g_music_level;
    g_music_level = clamp_level(level);
    apply_music_volumes();
    if (music_current < 0) return;
    const int handle = music_slot[music_current];
    if (g_music_level == 0 && sound_playing(handle)) stop_sound(handle);
    if (was == 0 && g_music_level > 0 && music_mode[music_current] == MUSIC_LOOP && !sound_playing(handle))
        play_sound(handle, PLAY_LOOP, 1);
}

