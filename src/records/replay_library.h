// Kept plays: every finished play's replay and sum in the "replays" folder of the records folder,
// beside the one replay per difficulty that the title's REPLAY item plays. A kept replay is the
// play's whole 216000-byte buffer; its first 33 bytes, which playback never reads, say what the
// play was (difficulty, stage reached, score at each stage end, partner, date, best or trainer),
// so a list of plays needs no index file that could part from the replays it lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/replay_sum.h"

enum KeepReplays { KEEP_ALWAYS = 0, KEEP_BEST_ONLY = 1, KEEP_NEVER = 2 };
constexpr int kDefaultReplayCap = 100;   // the newest plays kept; best plays never count against it
constexpr int kMaxReplayCap = 10000;
constexpr int kKeptHeaderSize = 33;      // bytes 0..32 of a replay: playback starts at byte 33
constexpr int kKeptStageCount = 6;
constexpr int kKeptAllClear = 7;         // the stage of a play that cleared every stage
// A play abandoned with Space is kept once it has run this many play frames (a minute).
constexpr int32_t kKeepAbandonedAfter = 60 * 60;

struct KeptPlay {
    int32_t difficulty = 1;
    int32_t stage = 1;          // the furthest stage 1..6, or kKeptAllClear
    int32_t result = 0;         // 0 abandoned, 1 game over, 2 all clear
    int32_t partner = 0;        // the partner flying at the end
    int32_t best = 0;           // it beat the best score of its difficulty when it was played
    int32_t trainer = 0;        // a trainer play (the ship could not die)
    int64_t date = 0;           // when it ended, seconds since 1970 (UTC)
    int32_t stage_end_score[kKeptStageCount] = {-1, -1, -1, -1, -1, -1};   // -1: not played
};

// The score at the last stage end noted: the play's final score.
int32_t kept_final_score(const KeptPlay& play);

// The current play's score at each stage end, kept as it goes.
void begin_kept_play();
void note_kept_stage_end(int stage, int32_t total_score);
const KeptPlay& kept_play_so_far();

// The header in bytes 0..32 of a replay; false for a replay that carries none (the rules'
// replay files, or one made by the runner) or one whose values are out of range.
void write_kept_header(const KeptPlay& play, uint8_t* bytes);
bool read_kept_header(const uint8_t* bytes, size_t size, KeptPlay* out);

// "20270101-004207-normal-stage3-123450.dat": local date and time, difficulty, stage reached
// ("allclear" after the last) and score, so a folder listing sorts by date.
std::string kept_replay_name(const KeptPlay& play);
const char* difficulty_word(int difficulty);   // "easy".."superhard"

// The "replays" folder of the records folder ("" when records are off).
std::string replays_folder();

// One replay of a folder as the browser lists it.
struct ReplayEntry {
    std::string path;           // the replay file
    std::string name;           // its name alone
    bool whole = false;         // a regular file of exactly 216000 bytes
    bool has_header = false;    // it says what the play was (otherwise only the sum does)
    KeptPlay play;
    int sum_state = 0;          // 1 read, 0 no sum beside it, -1 a sum that does not read or is stale
    bool stale_sum = false;     // the sum beside it names other bytes (another recording's)
    ReplaySum sum;
    int64_t file_time = 0;      // the file's modification time, for replays without a header
};

// Every "*.dat" of the folder (at most kListLimit, newest names first), newest play first.
constexpr int kListLimit = 4000;
std::vector<ReplayEntry> list_replays_in(const std::string& folder);
std::vector<ReplayEntry> list_kept_replays();
// What a look at one replay file finds (also for a file opened from anywhere).
ReplayEntry look_at_replay(const std::string& path);

// Keeps the play: its sum first, then the replay (each written atomically), under the folder's
// lock, then drops the oldest plays beyond the cap that are not best plays. A full disk or any
// other failure loses only the new play (nothing old is dropped before the new pair is whole).
// Returns 1 kept (the path in *saved), 0 not kept by the player's choice, -1 failed.
int keep_replay(const uint8_t* buffer, const ReplaySum& sum, const KeptPlay& play, int keep_mode, int cap,
                std::string* saved);
// The oldest non-best plays the game kept beyond `cap` go, replay before sum (a replay put in the
// folder by hand, without the header, is never dropped); sums left without their replay
// by a killed save go too. Returns how many plays were dropped.
int prune_kept_replays(const std::string& folder, int cap);
// Removes a replay and its sum (replay first, so a kill midway leaves no replay without a sum);
// 0 on success.
int delete_kept_replay(const std::string& path);

// A sum saved under other rules than this game's: its replay cannot play out as it was played.
bool sum_from_other_rules(const ReplaySum& sum);

// A kept play a score board can rank: the whole replay of a finished play (a game over or an all
// clear), not a trainer's, with its own sum, recorded under these rules with the test switch off.
bool kept_play_can_be_ranked(const ReplayEntry& e);

// Tests only: called between the sum's and the replay's rename.
extern void (*keep_between_files_hook)();
