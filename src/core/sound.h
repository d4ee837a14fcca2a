// Sound effects through the cool-down gate, and the four music slots.
#pragma once
#include <cstdint>

constexpr int kSoundEffectCount = 33;
enum MusicSet : int {
    MUSIC_STAGE1 = 1, MUSIC_STAGE2, MUSIC_STAGE3, MUSIC_STAGE4, MUSIC_STAGE5, MUSIC_STAGE6,
    MUSIC_TITLE, MUSIC_GAME_OVER,
    MUSIC_DIALOGUE0, MUSIC_DIALOGUE1, MUSIC_DIALOGUE2, MUSIC_DIALOGUE3, MUSIC_DIALOGUE4,
    MUSIC_DEMO
};
enum MusicMode : int32_t { MUSIC_ONCE = 0, MUSIC_LOOP = 1, MUSIC_ONCE_UNINTERRUPTIBLE = 2, MUSIC_FINISHED = 3 };

extern int32_t se_handle[34], se_cooldown[34], se_wait[34];
extern int32_t music_slot[4], music_mode[4], music_current;

// "soundon.txt" (in the working directory unless a path is given) -> game.sound_on
void read_sound_setting(const char* path = "soundon.txt");
// Sound off for good and "soundon.txt" left unread: a verification loads, checks and plays no
// sound (the setting never steers a play).
void keep_sound_off();
void load_sound_catalogue();
void release_sound_catalogue();
void play_se(int n);
void tick_se_cooldowns();
void load_music_set(int set);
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
int music_level();
int effects_level();
