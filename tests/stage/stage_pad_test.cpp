// Controllers during a play: a pad plugged in mid-play just works, one pulled out pauses the
// game, and the keyboard or any other pad resumes it. Paused frames change nothing the checksum
// covers, so the play goes on exactly as if no pause had happened.
#include <map>
#include <memory>

#include "stage/state_checksum.h"
#include "platform/virtual_pads.h"
#include "records/records.h"
#include "stage/stage_fixture.h"

namespace {

using pad_test::VirtualPads;

enum Resume { NO_PAUSE, RESUME_BY_KEY, RESUME_BY_OTHER_PAD };

constexpr int kPlugAt = 20, kUnplugAt = 40, kCloseAt = 400;   // stage frames
constexpr int kPausedFrames = 45;                             // presented frames in the pause

struct Script {
    Resume resume = NO_PAUSE;
    std::unique_ptr<VirtualPads> pads;
    int active = 0;              // the pad pressing the play's input
    int unplugged_at = -1;       // the presented frame it was pulled out
    int paused_seen = 0;         // presented frames on which the stage frame stood still
    int last_stage_frame = -1;
    std::map<int, uint32_t> checksums;   // by stage frame
};
Script script;

// The same input for the same stage frame, whoever presses it: weaving, fire in bursts (none
// when the pad is pulled out, so only the resume key can end the pause).
int input_for(int stage_frame) {
    const int weave = (stage_frame / 16) % 4;
    const int dirs[4] = {IN_UP, IN_UP | IN_RIGHT, IN_DOWN, IN_DOWN | IN_LEFT};
    return dirs[weave] | (stage_frame % 64 < 32 ? IN_A : 0);
}

void pad_script(int frame) {
    Script& s = script;
    const int sf = game.stage_frame;
    if (sf == s.last_stage_frame && s.unplugged_at >= 0) s.paused_seen++;
    s.last_stage_frame = sf;
    if (!s.checksums.count(sf)) s.checksums[sf] = state_checksum();
    if (s.resume != NO_PAUSE) {
        if (sf == kPlugAt && s.pads->ids.size() == 1) s.pads->plug(STYLE_PLAYSTATION);
        if (sf == kUnplugAt && s.unplugged_at < 0) {
            s.pads->unplug(0);
            s.unplugged_at = frame;
            s.active = 1;
        }
        if (s.unplugged_at >= 0 && frame == s.unplugged_at + kPausedFrames) {
            if (s.resume == RESUME_BY_KEY) inject_key(key_binding(BIND_PAUSE), 1);
            else s.pads->press(1, button_binding(BIND_PAUSE));
        }
        if (s.unplugged_at >= 0 && frame == s.unplugged_at + kPausedFrames + 1) {
            inject_key(key_binding(BIND_PAUSE), 0);
            s.pads->release(1, button_binding(BIND_PAUSE));
        }
    }
    pad_test::press_byte(*s.pads, s.active, input_for(sf), s.active == 1);   // the second pad steers by stick
    pump_messages();
    if (sf >= kCloseAt) inject_window_close();
}

}  // namespace

class StagePads : public StageState {
protected:
    // Plays stage 1 from pad input until stage frame kCloseAt; the checksums by stage frame.
    std::map<int, uint32_t> play(Resume resume, std::vector<uint8_t>* bytes) {
        script = Script{};
        script.resume = resume;
        script.pads = std::make_unique<VirtualPads>();
        script.pads->plug(STYLE_XBOX);
        game.play_mode = PLAY_NORMAL;   // live input, recorded
        game.stage = 1;
        set_frame_hook(pad_script);
        start_stage(1);
        set_frame_hook(nullptr);
        bytes->assign(replay_buffer, replay_buffer + game.replay_pos);
        script.pads.reset();
        return script.checksums;
    }
    void TearDown() override {
        inject_key(key_binding(BIND_PAUSE), 0);
        StageState::TearDown();
    }
};

TEST_F(StagePads, UnpluggedPadPausesAndAnyDeviceResumesWithNothingChanged) {
    std::vector<uint8_t> straight_bytes;
    const auto straight = play(NO_PAUSE, &straight_bytes);
    ASSERT_TRUE(straight.count(kCloseAt));
    EXPECT_EQ(script.paused_seen, 0);
    for (Resume resume : {RESUME_BY_KEY, RESUME_BY_OTHER_PAD}) {
        TearDown();   // a fresh kit and stage for each play
        SetUp();
        std::vector<uint8_t> bytes;
        const auto paused = play(resume, &bytes);
        const char* how = resume == RESUME_BY_KEY ? "resumed by the pause key" : "resumed by the other pad";
        EXPECT_GE(script.paused_seen, kPausedFrames - 2) << how << ": the unplug paused the play";
        EXPECT_LE(script.paused_seen, kPausedFrames + 2) << how << ": and the resume ended the pause";
        ASSERT_TRUE(paused.count(kCloseAt)) << how;
        for (int sf : {kUnplugAt + 1, kUnplugAt + 100, kCloseAt})
            EXPECT_EQ(paused.at(sf), straight.at(sf)) << how << ": stage frame " << sf;
        EXPECT_EQ(bytes, straight_bytes) << how << ": the recorded input";
    }
}

// A pad-only player gives up the play from the pause with the pad's Back button, as Space does.
TEST_F(StagePads, BackOnThePadGivesUpFromThePause) {
    static VirtualPads* pads;
    static int paused_at;
    VirtualPads two;
    pads = &two;
    paused_at = -1;
    two.plug(STYLE_XBOX);
    two.plug(STYLE_XBOX);
    game.play_mode = PLAY_SELECT;
    game.stage = 1;
    set_frame_hook([](int frame) {
        if (game.stage_frame == kUnplugAt && paused_at < 0) {
            pads->unplug(0);
            paused_at = frame;
        }
        if (paused_at >= 0 && frame == paused_at + 20) pads->press(1, PAD_BACK);
        if (frame > 2000) inject_window_close();
        pump_messages();
    });
    start_stage(1);
    set_frame_hook(nullptr);
    EXPECT_EQ(game.stage_frame, kUnplugAt) << "nothing ran after the pause";
    EXPECT_EQ(game.stage_over, 1);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.escape_flag, 0) << "given up, not quit";
    EXPECT_EQ(game.window_closed, 0);
    two.unplug_all();
}
