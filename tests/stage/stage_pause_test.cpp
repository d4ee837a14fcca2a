// Pause: the stage stands still, reads no play input and records nothing until resumed.
#include <vector>

#include "stage/state_checksum.h"
#include "records/records.h"
#include "stage/stage_fixture.h"

namespace {

struct Sample {
    int frame;
    uint32_t checksum;
    int32_t replay_pos;
    int32_t stage_frame;
};

std::vector<Sample> samples;
int pause_at = 0, resume_at = 0, close_at = 0;

void pause_script(int frame) {
    samples.push_back({frame, state_checksum(), game.replay_pos, game.stage_frame});
    int keys = (frame == pause_at || frame == resume_at) ? INJECT_PAUSE : 0;
    set_injected_input(IN_A, keys);   // fire held all along: it must not resume the pause
    if (frame >= close_at) inject_window_close();
}

const Sample* at(int frame) {
    for (const Sample& s : samples)
        if (s.frame == frame) return &s;
    return nullptr;
}

}  // namespace

using StagePause = StageState;

TEST_F(StagePause, PausedFramesChangeNothingAndResumeOnTheKey) {
    samples.clear();
    pause_at = 300;
    resume_at = 360;
    close_at = 420;
    game.play_mode = PLAY_NORMAL;   // live input, recorded into the replay buffer
    game.stage = 1;
    set_frame_hook(pause_script);
    start_stage(1);
    set_frame_hook(nullptr);
    set_injected_input(0, 0);

    const Sample* before = at(pause_at + 1);
    const Sample* end = at(resume_at);
    const Sample* after = at(resume_at + 5);
    ASSERT_TRUE(before && end && after);
    EXPECT_EQ(end->checksum, before->checksum) << "nothing moves while paused";
    EXPECT_EQ(end->replay_pos, before->replay_pos) << "nothing is recorded while paused";
    EXPECT_EQ(end->stage_frame, before->stage_frame);
    EXPECT_GT(after->stage_frame, end->stage_frame) << "the pause key resumes the stage";
    EXPECT_GT(after->replay_pos, end->replay_pos);
}
