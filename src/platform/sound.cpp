// Placeholder bodies: the owner of this area replaces this file.
#include "platform/sound.h"

void read_sound_setting() {}
void load_sound_catalogue() {}
void release_sound_catalogue() {}
void play_se(int n) {}
void tick_se_cooldowns() {}
void load_music_set(int set) {}
void play_music(int slot) {}
void stop_music() {}
int32_t se_handle[34], se_cooldown[34], se_wait[34]; int32_t music_slot[4], music_mode[4], music_current = -1;
