// The talk between stages: the docked partner (or the pilot alone) speaks about the coming
// stage, with a strip chosen by the stage, the partners still alive and how often this partner
// has talked before. Before the final stage a second strip follows with the warning music.
#include "scenes/scenes.h"

#include "core/frame.h"
#include "core/game_session.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "scenes/scene_kit.h"
#include "stage/stage.h"

namespace {

const char* const kFaceFile = "data/face2.dat";
const char* const kBackgroundFile = "data/mes1.dat";

// One row per speaker (PartnerKind): text sheet and theme.
struct Speaker { const char* text_sheet; int music_set; const char* channel; };
constexpr Speaker kSpeakers[5] = {
    {"data/mesH.dat", MUSIC_DIALOGUE0, "PILOT CHANNEL"},     // the pilot alone
    {"data/mesR.dat", MUSIC_DIALOGUE1, "ROCKET CHANNEL"},    // rocket
    {"data/mesN.dat", MUSIC_DIALOGUE2, "NEEDLE CHANNEL"},    // needle
    {"data/mesT.dat", MUSIC_DIALOGUE3, "THUNDER CHANNEL"},   // thunder
    {"data/mesD.dat", MUSIC_DIALOGUE4, "DRILL CHANNEL"},     // drill
};

constexpr int32_t kSceneEnd = 1800;
constexpr int32_t kSecondStripAt = 900;
constexpr int32_t kClosingFrom = 1784;   // the closing bars
constexpr int32_t kOpeningFrames = 16;   // no input until the opening bars are gone

int partners_alive() {
    int n = 0;
    for (int p = PARTNER_ROCKET; p <= PARTNER_DRILL; p++)
        if (game.partner_hp[p] > 0) n++;
    return n;
}

// The pilot alone: the talk depends on how many partners are still alive.
DialogueStrips pilot_strips(int stage, int alive) {
    switch (stage) {
    case 2: return {alive == 4 ? 0 : 1, 0};
    case 3: return {2, 0};
    case 4: return {alive == 4 ? 5 : 6, 0};
    case 5: return {alive == 4 ? 7 : 8, 0};
    default:   // the final stage
        if (alive == 4) return {9, 10};
        if (alive == 0) return {11, 12};
        return {13, 14};
    }
}

// A docked partner: the talk depends on how often it has spoken (count includes this one).
// Before stages 2, 4 and 5 the partner sheets keep strips 0, 3, 4 and 5 for a partner's
// first, second, third and every later talk, so a partner who flies along for longer says
// something new each time and settles on its last line.
DialogueStrips partner_strips(int stage, int count) {
    static constexpr int kTalkByCount[4] = {0, 3, 4, 5};
    switch (stage) {
    case 3: return {count < 2 ? 2 : 1, 0};
    case 6:
        if (count <= 2) return {6, 7};
        if (count <= 4) return {8, 9};
        return {10, 11};
    default: {   // stages 2, 4 and 5
        int i = count < 1 ? 0 : count > 4 ? 3 : count - 1;
        return {kTalkByCount[i], 0};
    }
    }
}

}  // namespace

DialogueStrips choose_dialogue_strips(int stage, int speaker, int alive, int talk_count) {
    return speaker == PARTNER_NONE ? pilot_strips(stage, alive) : partner_strips(stage, talk_count);
}

namespace {

void draw_bars_of_dialogue(int32_t old_t, int32_t t) {
    if (old_t < 15) draw_transition_bars(16 - t);          // the scene opens
    else if (old_t > kClosingFrom - 1) draw_transition_bars(t - kClosingFrom);   // and closes
}

// The channel's heading names who is speaking; it covers the background's own, which names a
// partner even when the pilot talks alone.
void draw_channel_heading(const Speaker& who) {
    draw_box(24, 42, 286, 100, make_color(7, 11, 33), 1);
    draw_compact_text(32, 56, who.channel);
    draw_compact_text(32, 80, "SECURE LINK");
}

void load_warning_music() {
    load_scene_music(MUSIC_DEMO);
    play_music(1);
}

}  // namespace

int count_dialogue_talk() {
    int speaker = game.docked_partner;
    if (speaker < PARTNER_NONE || speaker > PARTNER_DRILL) speaker = PARTNER_NONE;
    game.talk_count[speaker] += 1;
    return speaker;
}

void run_dialogue() {
    const int speaker = count_dialogue_talk();
    if (game.stage < 2 || game.stage > kStageCount || game.play_mode == PLAY_SELECT) return;

    int alive = partners_alive();
    release_stage_assets();
    load_sheet(kFaceFile);
    int background = load_sheet(kBackgroundFile);
    const Speaker& who = kSpeakers[speaker];
    load_sheet(who.text_sheet);
    DialogueStrips strips = choose_dialogue_strips(game.stage, speaker, alive, game.talk_count[speaker]);

    load_scene_music(who.music_set);
    play_music(0);

    int32_t& t = game.stage_frame;   // the scene clock
    t = 0;
    latch_a = 1;
    for (;;) {
        if (t > kSceneEnd - 1) {
            draw_black_screen();
            scene_end_frame();
            break;
        }
        draw_image(0, 0, background);
        draw_channel_heading(who);
        draw_image(30, 311, frame(FT_NAME_PLATE, speaker));
        draw_image(301, 45, frame(FT_DIALOGUE_FACE, speaker));
        bool second = t > kSecondStripAt && strips.second != 0;
        draw_image(0, 362, frame(FT_DIALOGUE_TEXT, second ? strips.second : strips.first));
        if (t == kSecondStripAt && strips.second != 0) load_warning_music();

        int32_t old_t = t;
        t++;
        draw_bars_of_dialogue(old_t, t);
        if (t < kClosingFrom) draw_skip_hint(t);

        if (escape_or_closed()) {
            leave_by_escape();
            break;
        }
        if (t > kOpeningFrames && t < kClosingFrom && fresh_press_a(read_menu_input())) {
            // A skips to the second strip first, then to the closing bars.
            if (t <= kSecondStripAt - 2 && strips.second != 0) t = kSecondStripAt - 1;
            else t = kClosingFrom;
        }
        if (scene_end_frame() == -1) break;
    }
    release_sheet(who.text_sheet);
    release_sheet(kBackgroundFile);
    release_sheet(kFaceFile);
}
