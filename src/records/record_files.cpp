// Placeholder bodies: the owner of this area replaces this file.
#include "records/records.h"

void load_records() {}
void save_records() {}
void save_replay() {}
void load_replay(int difficulty) {}
int replay_read(int pos) { return {};}
void replay_write(int pos, int value) {}
uint8_t replay_buffer[kReplaySize];
