// The ".sum" file saved beside every replay: what a verifier needs to tell whether a playback
// is the play that was recorded. The replay holds only the input bytes; the sum adds the
// difficulty, the test switch, the fire presses the clear tally read live (they are not in the
// replay), the state checksum every 300 play frames and the totals at the play's last stage end.
// It names its replay by hash and length, so a sum left beside another recording of the same
// name (a save cut short, a copied file) is told apart as stale, and it carries the rules
// version and build it was recorded under.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rules_version.h"

constexpr int kSumWindow = 300;          // play frames between two checksums
constexpr long kSumFileLimit = 1 << 20;  // a sum file is a few kilobytes; nothing larger is read

// Sums written before the rules version was kept read as this version.
constexpr int kFirstRulesVersion = 1;

// How a recorded run ended: played out (game over, all clear, or a stage end it was cut at), the
// window closed during its last frame, or given up with Space after its last frame.
enum SumStop : int32_t { SUM_PLAYED_OUT = 0, SUM_WINDOW_CLOSED = 1, SUM_ABANDONED = 2 };

struct ReplaySum {
    int32_t rules = kRulesVersion;       // the rules the play was recorded under
    std::string build;                   // the build that recorded it ("" in the oldest sums)
    bool names_replay = false;           // the replay's hash and length are known (not in the oldest sums)
    int32_t replay_length = 0;           // bytes of the replay file
    uint64_t replay_hash = 0;            // replay_hash_of those bytes
    int32_t difficulty = 1;
    int32_t invulnerable = 0;            // the runner's test switch was on
    int32_t frames = 0;                  // play frames (stage frames) up to the last stage end
    int32_t stopped = 0;                 // SumStop: how the recorded run ended
    int32_t score = 0;
    int32_t result = 0;
    uint32_t checksum = 0;               // the state at the last stage end
    std::vector<uint32_t> windows;       // the state after play frames 300, 600, ...
    std::vector<int32_t> tally_fire;     // play frames at which fire, read by the tally, changed
};

// The current play's sum, kept as it goes.
const ReplaySum& play_sum();
// Play start: a fresh sum for game.difficulty and the test switch.
void begin_play_sum();
// After every stage frame: counts it and takes the whole state's checksum (the stage hands its
// function over) at each window's end.
void note_play_frame(uint32_t (*state_checksum)());
// At every stage end: the totals so far and the checksum.
void note_stage_end(uint32_t (*state_checksum)());
// The fire bit the clear tally reads this frame: the live one, noted in the sum; while a
// verification replays a recorded tally (set_tally_fire_script), the recorded one instead.
int tally_fire_input(int live_fire);
// Replays the tally's fire presses of a recorded sum (nullptr: read live again). The vector must
// outlive the play.
void set_tally_fire_script(const std::vector<int32_t>* changes);

// Reads at most `limit` bytes of a regular file (never a device or a pipe, which could be
// endless). 0 on success; -1 when there is no such file, -2 when it is not a regular file or
// cannot be read; `reason` then says which in a few words.
int read_regular_file(const char* path, long limit, std::vector<uint8_t>* out, const char** reason);

// FNV-1a (64 bits) over the replay's bytes: what ties a sum to its replay.
uint64_t replay_hash_of(const uint8_t* data, size_t size);
// Whether a sum belongs to the replay beside it.
enum SumPairing {
    SUM_PAIRED,     // its hash and length are the replay's
    SUM_STALE,      // it was recorded with other bytes: another play's sum
    SUM_UNNAMED,    // an old sum that names no replay: nothing tells
};
SumPairing sum_pairing(const ReplaySum& sum, const uint8_t* replay, size_t size);

// "<replay path>.sum"
std::string sum_path_of(const std::string& replay_path);
// The sum as text; and back (false for anything malformed).
std::string format_replay_sum(const ReplaySum& sum);
bool parse_replay_sum(const std::string& text, ReplaySum* out);
// The current play's sum as text, naming the replay bytes it goes with.
std::string play_sum_text(const uint8_t* replay, size_t size);
// Writes the current play's sum, naming the replay bytes it goes with, atomically; 0 on
// success, -1 on failure (then no sum is left at the path, rather than an older play's).
int save_play_sum(const std::string& path, const uint8_t* replay, size_t size);
// 1 read, 0 no such file, -1 unreadable, not a regular file, too large or malformed.
int load_replay_sum(const std::string& path, ReplaySum* out);
