// Score and progress files, and the replay buffer and files.
// Records live in the records folder: "score0.dat".."score3.dat" (best score per difficulty),
// "start0.dat".."start3.dat" (furthest stage unlocked for stage select) and one replay per
// difficulty. Every write goes to a temporary file beside the record and is renamed over it,
// so a crash or a full disk never leaves a torn or empty record, and a record that could not
// be read is moved aside rather than overwritten.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folder that holds the records: "." (the folder the game is started from) unless set
// (see record_folders.h for an installed game's folders).
// nullptr switches records off: every record then reads as missing and nothing is written,
// so a tool can play without touching anybody's progress.
void set_records_folder(const char* folder);
// The records in one folder, the options ("options.txt", "soundon.txt") in another (an
// installed game's data and configuration folders); nullptr records: records off. With
// make_on_first_save a missing folder is created (private to the player) by its first save;
// otherwise, as with set_records_folder, a save into a missing folder fails.
void set_records_folders(const char* records, const char* config, bool make_on_first_save);
int records_enabled();
// The path of a record file in its folder ("" when records are off).
std::string record_path(const char* name);

// Every copy of the game that uses a records folder saves one at a time: a save holds the
// folder's lock (an flock on ".zentrigon.lock" there) from the moment it reads again what is
// saved to the moment its own files are in place, so it keeps the better of the two and never
// pairs its replay with another copy's best. Holds nest within a process. A folder where the lock
// cannot be made (read-only) saves nothing anyway, and is saved to without it.
// Makes an installed game's records folder on its first save (see set_records_folders); false
// when records are off or it cannot be made (said once, see record_folders.h).
bool records_folder_ready();
void lock_records_folder();
void unlock_records_folder();
struct RecordsLock {
    RecordsLock() { lock_records_folder(); }
    ~RecordsLock() { unlock_records_folder(); }
    RecordsLock(const RecordsLock&) = delete;
    RecordsLock& operator=(const RecordsLock&) = delete;
};
// Whether records can be written in the folder: it exists and its lock file can be made.
bool records_folder_writable();

// A record that could not be saved, or a damaged one moved aside: each goes to stderr when it
// happens ("zentrigon: <file>: <what happened>") and is kept for the score screen to show.
struct RecordProblem {
    std::string file;      // the record's path
    std::string what;      // "not saved: No space left on device", "unreadable, kept as scores.txt.bad"
    bool lost = false;     // the record was not saved (the rest only moved a damaged file aside)
};
void report_record_problem(const std::string& file, const std::string& what, bool lost);
// The problems since the last clear_record_problems (the play start clears them).
const std::vector<RecordProblem>& record_problems();
void clear_record_problems();
// How many records could not be saved in this run (never cleared): the runner's exit status.
int records_lost_in_run();

constexpr int kReplaySize = 216000;   // one hour at 60 frames per second
extern uint8_t replay_buffer[kReplaySize];

// Reads every score and start file into game.hiscore and game.reached_stage.
void load_records();
// Writes the score file of game.difficulty (the play end, after a new best); 0 on success.
int save_records();
// The play end of a normal play that beat game.hiscore: under the folder's lock, against the
// best saved now (another copy may have saved a better one since this one started). When the
// play still beats it, the replay, its sum and then the best score are written in that order,
// so a crash leaves the old pair, the new pair, or a new replay with a sum told stale by its
// hash. 1 saved, 0 another copy's better best stands (game.hiscore takes it), -1 not saved.
int save_best_play();
// The clear tally's unlock: outside a replay, clearing stage n < 6 raises the reached stage of
// the difficulty to n + 1 and rewrites its start file.
void raise_reached_stage();
int save_score_file(int difficulty);
// "score0.dat".."score3.dat"; nullptr outside 0..3.
const char* score_file_name(int difficulty);
// The best score saved in the folder now (0 when missing or damaged).
int32_t saved_best_score(int difficulty);
void save_start_file(int difficulty);

// What a look at a record file found. Only a missing file means "no record": one that exists
// but cannot be opened, is not a regular file or does not parse is damaged, and is moved aside
// to "<file>.bad" (or the first free "<file>.bad.N") before a new record takes its place.
enum RecordState { RECORD_MISSING = 0, RECORD_OK, RECORD_BAD };
// Opens a record for reading without ever blocking (a pipe or device in its place is refused):
// the descriptor, or -1 with *state telling a missing file from a damaged one.
int open_record(const char* path, RecordState* state);
// The first integer after optional white space; false when there is none, it is negative or
// beyond 32 bits.
bool parse_record_value(const char* text, size_t size, int32_t* value);
// Reads one decimal integer from a record file into *value (0 unless RECORD_OK).
RecordState read_record_state(const char* path, int32_t* value);
// The value alone: 0 when the file is missing or damaged.
int32_t read_record_value(const char* path);
// Renames a damaged record to a free ".bad" name and says so on stderr; 0 on success. The newest
// few damaged copies are kept ("<file>.bad", "<file>.bad.1".. up to kBadCopiesKept): when all
// are taken the oldest file among them makes room, so a damaged record never stays in place.
constexpr int kBadCopiesKept = 10;
int move_record_aside(const char* path);
// The same, saying why it is damaged ("not a number").
int move_record_aside_because(const char* path, const std::string& why);
// Why what is in a record's place cannot be opened as one: "a folder, not a record",
// "unreadable (Permission denied)".
std::string why_not_a_record(const char* path);
// Replaces the file with "<value>\n", moving a damaged one aside first; 0 on success, -1 when it
// could not be written (then the old file is untouched).
int write_record_value(const char* path, int32_t value);
// The same for a record of raw bytes (a replay): any regular file is a sound one.
int write_record_bytes(const char* path, const void* data, long size);

// Replaces the file with the bytes; 0 on success, -1 (old file untouched) on failure. The
// temporary is a unique file beside it, synced, renamed over it, and the folder synced, so two
// copies of the game writing at once never tear it and a crash leaves the old or the new file.
int write_file_atomically(const char* path, const void* data, long size);
// Removes the temporary files that writers killed midway left in the records folder (never
// one still being written by another copy of the game). load_records does it first.
void remove_stray_temporaries();
// The same in another folder (the kept replays').
void remove_stray_temporaries_in(const std::string& folder);
// Tests only: called after the temporary file is complete and before it replaces the record.
extern void (*record_before_rename_hook)(const char* temp_path);

// "replay_easy.dat".."replay_superhard.dat"; nullptr outside 0..3.
const char* replay_file_name(int difficulty);
// Writes the whole buffer to the replay file of game.difficulty; 0 on success.
int save_replay();
// Fills the buffer from the replay file of the difficulty; bytes the file lacks read '0'.
void load_replay(int difficulty);
// A trainer play keeps its replay apart from the best plays', in "replay_trainer.dat" (the last
// trainer play of any difficulty), marked in the leading bytes that playback never reads with
// the stage it began on and its difficulty, so it plays back from where it began.
const char* trainer_replay_file_name();
// At the start of a recorded play: marks the buffer as a trainer play's, or clears a mark left
// by a loaded trainer replay.
void mark_replay_start(int trainer, int stage, int difficulty);
struct ReplayStart {
    int trainer = 0;      // 1: a trainer play's replay
    int stage = 1;        // where its playback begins
    int difficulty = -1;  // the trainer play's difficulty (-1: not said; a normal replay's file name says it)
};
// How the replay in the buffer begins.
ReplayStart replay_start();
// The play settings for a playback of the replay in the buffer: from stage 1 on `difficulty`,
// or, for a trainer play's replay, as that trainer play began.
void set_up_replay_play(int difficulty);
// Writes the buffer and its sum to the trainer replay file; 0 on success.
int save_trainer_replay();
// Reads one input byte of a replay at pos, as a signed byte (0 outside the buffer).
int replay_read(int pos);
// Stores one input byte at pos (ignored outside the buffer).
void replay_write(int pos, int value);
// The input byte a play frame acts on: a replay's recorded byte; otherwise the live bits reduced
// to the byte a replay holds, which a normal play also records at pos. Signed, as replay_read.
int frame_input_byte(int pos, int play_mode, int live_bits);
