// Score and progress files, and the replay buffer and files.
// Records live in the working directory: "score0.dat".."score3.dat" (best score per difficulty),
// "start0.dat".."start3.dat" (furthest stage unlocked for stage select) and one replay per
// difficulty. Every write goes to a temporary file beside the record and is renamed over it,
// so a crash or a full disk never leaves a torn or empty record.
#pragma once
#include <cstdint>
#include <string>

// The folder that holds the records: "." (the folder the game is started from) unless set.
// nullptr switches records off: every record then reads as missing and nothing is written,
// so a tool can play without touching anybody's progress.
void set_records_folder(const char* folder);
int records_enabled();
// The path of a record file in the records folder ("" when records are off).
std::string record_path(const char* name);

constexpr int kReplaySize = 216000;   // one hour at 60 frames per second
extern uint8_t replay_buffer[kReplaySize];

// Reads every score and start file into game.hiscore and game.reached_stage.
void load_records();
// Writes the score file of game.difficulty (the play end, after a new best).
void save_records();
// The clear tally's unlock: outside a replay, clearing stage n < 6 raises the reached stage of
// the difficulty to n + 1 and rewrites its start file.
void raise_reached_stage();
void save_score_file(int difficulty);
void save_start_file(int difficulty);

// One decimal integer from a record file; 0 when the file is missing, unreadable, not a
// number, negative or beyond 32 bits.
int32_t read_record_value(const char* path);
// Replaces the file with "<value>\n"; 0 on success, -1 when it could not be written (then the
// old file is untouched).
int write_record_value(const char* path, int32_t value);
// Replaces the file with the bytes; 0 on success, -1 (old file untouched) on failure.
int write_file_atomically(const char* path, const void* data, long size);
// Tests only: called after the temporary file is complete and before it replaces the record.
extern void (*record_before_rename_hook)(const char* temp_path);

// "replay_easy.dat".."replay_superhard.dat"; nullptr outside 0..3.
const char* replay_file_name(int difficulty);
// Writes the whole buffer to the replay file of game.difficulty.
void save_replay();
// Fills the buffer from the replay file of the difficulty; bytes the file lacks read '0'.
void load_replay(int difficulty);
// Reads one input byte of a replay at pos, as a signed byte (0 outside the buffer).
int replay_read(int pos);
// Stores one input byte at pos (ignored outside the buffer).
void replay_write(int pos, int value);
