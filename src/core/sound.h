// Sound effects through the cool-down gate, and the four music slots.
#pragma once
#include <cstdint>

// The sound effects, numbered as the catalogue holds them and each named after its file. Every
// effect the game plays is one of these; the catalogue's arrays are sized by SE_COUNT.
enum SoundEffect : int {
    SE_NONE = 0,
    SE_HIT = 1,          // hit.wav: a shot strikes
    SE_BAK1,             // bak1.wav: the ship hit or lost, an allied ship hit
    SE_TEKITAMA,         // tekitama.wav: most enemy shots
    SE_TEKITAMA2,        // tekitama2.wav: heavier enemy shots, the final stage's missile streak
    SE_BAK2,             // bak2.wav: a record destroyed
    SE_BAK3,             // bak3.wav: a boss's big blast, a cover blown off, a play's start
    SE_CURSOR,           // cursol.wav: a menu's cursor moves
    SE_SHOT,             // shot.wav: the ship's shot
    SE_GURE,             // gure.wav
    SE_CHARGE,           // charge.wav: the charge is full
    SE_BOSS_LASER,       // boss_laser.wav
    SE_BOSS_DRILL,       // boss_drill.wav
    SE_GUN,              // gun.wav
    SE_DOCKING,          // gattai.wav: a partner docks
    SE_LASER,            // laser.wav: the emitter's beam
    SE_BAKU4,            // baku4.wav: a wreck sinks
    SE_BAKU5,            // baku5.wav: a boss breaks into its next form, a big explosion starts
    SE_ROCKET_SHT, SE_ROCKET_CRG, SE_ROCKET_BOM,      // the partners' shot, charged shot, special
    SE_NEEDLE_SHT, SE_NEEDLE_CRG, SE_NEEDLE_BOM,
    SE_THUNDER_SHT, SE_THUNDER_CRG, SE_THUNDER_BOM,
    SE_DRILL_SHT, SE_DRILL_CRG, SE_DRILL_BOM,
    SE_PUNCH,            // RocketPanchi.wav: the rocket's punch; also a scene's skip
    SE_DECIDE,           // decide.wav: a menu choice taken
    SE_GOGOH_COME,       // gogohcome.wav: the demo's cue
    SE_GOGOH_DEATH,      // gogohdeath.wav
    SE_COUNT             // one past the last
};
constexpr int kSoundEffectCount = SE_COUNT - 1;
static_assert(SE_DRILL_BOM == 29 && SE_COUNT == 34, "the catalogue's numbers are fixed");
enum MusicSet : int {
    MUSIC_STAGE1 = 1, MUSIC_STAGE2, MUSIC_STAGE3, MUSIC_STAGE4, MUSIC_STAGE5, MUSIC_STAGE6,
    MUSIC_TITLE, MUSIC_GAME_OVER,
    MUSIC_DIALOGUE0, MUSIC_DIALOGUE1, MUSIC_DIALOGUE2, MUSIC_DIALOGUE3, MUSIC_DIALOGUE4,
    MUSIC_DEMO
};
enum MusicMode : int32_t { MUSIC_ONCE = 0, MUSIC_LOOP = 1, MUSIC_ONCE_UNINTERRUPTIBLE = 2, MUSIC_FINISHED = 3 };

extern int32_t se_handle[SE_COUNT], se_cooldown[SE_COUNT], se_wait[SE_COUNT];
extern int32_t music_slot[4], music_mode[4], music_current;

// "soundon.txt" (in the working directory unless a path is given) -> game.sound_on
void read_sound_setting(const char* path = "soundon.txt");
// Sound off for good and "soundon.txt" left unread: a verification loads, checks and plays no
// sound (the setting never steers a play).
void keep_sound_off();
void load_sound_catalogue();
void release_sound_catalogue();
void play_se(SoundEffect effect);   // through the gate; SE_NONE and numbers outside the catalogue play nothing
void tick_se_cooldowns();
void load_music_set(int set);
// Loads the tracks of the set now in place that could not be loaded with it (a browser fetches
// the music after the game starts) and starts the looping one that would be playing.
void load_late_music();
void play_music(int slot);
void stop_music();
// Every sound file the game may load, each once: the effects, then the music tracks
// (nullptr past the last).
const char* sound_file(int index);

// The player's volume levels, 0..10: 10 plays every sound at its own volume, each step below
// takes a little off, and 0 plays nothing at all (the gate and the music slots keep counting).
constexpr int kVolumeLevels = 10;
void set_music_level(int level);
void set_effects_level(int level);
