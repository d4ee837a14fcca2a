// A replay played back under the viewer's control: pause, a frame at a time, half to eight times
// the speed, and a jump to the start of any stage, forward or back (simulated undrawn from the
// play's start: the same frames, so the same state at every stage end whatever was used).
// The dialogues and the demo between stages are not shown; what they change in the play (the
// partner's talk count) is counted all the same.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "records/replay_sum.h"

struct SteeredReplay {
    // What is played.
    std::vector<uint8_t> bytes;   // the replay (bytes it lacks play as '0', as the title's do)
    int difficulty = NORMAL;
    bool has_sum = false;
    ReplaySum sum;
    int last_stage = kStageCount; // the furthest stage a jump may ask for
    // Where it stands.
    int stage = 1;                // the stage being played, or about to begin
    bool stage_running = false;
    bool over = false;
    int32_t first_desync = 0;     // the first play frame of the window where it left its sum, 0: none
    uint32_t stage_end_checksum[kStageCount + 1] = {};   // by stage; 0: that stage's end not reached
    int32_t stage_end_score[kStageCount + 1] = {};
    int32_t stage_start_frame[kStageCount + 1] = {};
    // The game as it stood before the playback: every restart begins from it.
    GameSession before;
    std::vector<int32_t> no_tally_presses;
};

// Loads the bytes (at most a replay's size) and the sum into a playback; false when the sum
// names a difficulty outside 0..3.
void prepare_steered_replay(SteeredReplay& r, const std::vector<uint8_t>& bytes, const ReplaySum* sum,
                            int difficulty);
// The play from its first frame.
void steered_restart(SteeredReplay& r);
// One play frame (drawn unless drawing is off); begins the next stage first when one is due.
// False once the play is over.
bool steered_frame(SteeredReplay& r);
// Undrawn to the start of `stage` (from the play's start when that stage is not ahead); stops
// early when the play ends first.
void steered_jump(SteeredReplay& r, int stage);
// The game handed back as a playback leaves it: the tally reads the devices again, the lists are
// empty, the game values are those before the playback.
void steered_finish(SteeredReplay& r);

// The viewer: plays the replay in the window with the steering keys until the player leaves
// (Space or X, or fire once it has ended) or the program is to quit (Escape, a closed window).
void run_steered_playback(SteeredReplay& r);

// A replay file (with its ".sum" when one lies beside it) watched under the viewer's control: from
// the title's list, or named on the command line. A file that cannot be read is said on stderr
// and on the screen; false then.
bool watch_replay_file(const std::string& path);
