// Score and progress files, and the replay buffer and files.
#pragma once
#include <cstdint>

constexpr int kReplaySize = 216000;   // one hour at 60 frames per second
extern uint8_t replay_buffer[kReplaySize];

void load_records();
void save_records();
void save_replay();
void load_replay(int difficulty);
// Reads one input byte of a replay at replay_pos (0 past the end).
int replay_read(int pos);
// Stores one input byte at pos (ignored past the end).
void replay_write(int pos, int value);
