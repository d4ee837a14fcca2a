// Input reduced to one byte a frame, the menu latches, and the picture shown at every frame end.
#include "platform/input.h"

#include "platform/input_bits.h"
#include "platform/media.h"

int32_t latch_a, latch_up, latch_down, latch_left, latch_right;
int32_t last_frame_ms;

namespace {

// Buttons 2..8 (bits 5..7 and 8..11): in play every one of them is the special.
constexpr int kSpecialButtons = 0xFE0;

// A hat angle in hundredths of a degree, clockwise from up, and the directions it holds.
bool hat_holds(int h, int bit) {
    switch (bit) {
    case IN_DOWN: return h == 13500 || h == 18000 || h == 22500;
    case IN_LEFT: return h == 22500 || h == 27000 || h == 31500;
    case IN_RIGHT: return h == 4500 || h == 9000 || h == 13500;
    case IN_UP: return h == 0 || h == 4500 || h == 31500;
    default: return false;
    }
}

int mouse_bits() {
    int m = mouse_buttons();
    return ((m & 1) ? IN_A : 0) | ((m & 2) ? IN_B : 0);
}

int32_t* latch_of(int bit) {
    switch (bit) {
    case IN_A: return &latch_a;
    case IN_UP: return &latch_up;
    case IN_DOWN: return &latch_down;
    case IN_LEFT: return &latch_left;
    case IN_RIGHT: return &latch_right;
    default: return nullptr;
    }
}

}  // namespace

int add_pad_directions(int r, const int hats[4], const PadDigital& digital) {
    // The first hat that is not centred speaks for the pad; hat 3 only stands in for hat 2.
    int h = hats[0] != -1 ? hats[0] : hats[1] != -1 ? hats[1] : hats[2] != -1 ? hats[2] : hats[3];
    const struct {
        int bit;
        int flag;
    } dirs[4] = {{IN_DOWN, digital.down}, {IN_LEFT, digital.left}, {IN_RIGHT, digital.right}, {IN_UP, digital.up}};
    for (const auto& d : dirs) {
        if (r & d.bit) continue;
        if (d.flag || hat_holds(h, d.bit)) r |= d.bit;
    }
    return r;
}

int read_pad() {
    int hats[4];
    if (joypad_pov(1, hats) != 0)
        for (int& h : hats) h = -1;
    PadDigital digital{};
    if (joypad_buttons(1, &digital) != 0) digital = PadDigital{};
    int r = joypad_state(4097);
    return add_pad_directions(r, hats, digital);
}

int read_menu_input() { return read_pad() | mouse_bits(); }

int read_play_input() {
    int bits = read_pad();
    if (bits & kSpecialButtons) bits |= IN_B;
    bits |= mouse_bits();
    return bits;
}

// A key held while the program starts does nothing until it is let go.
void set_latches_from_held_input() {
    int bits = read_menu_input();
    if (bits & IN_A) latch_a = 1;
    if (bits & IN_UP) latch_up = 1;
    if (bits & IN_DOWN) latch_down = 1;
    if (bits & IN_LEFT) latch_left = 1;
    if (bits & IN_RIGHT) latch_right = 1;
}

int menu_pressed(int bits, int bit) {
    // Bits without a game-wide latch (B and the extra buttons) get one of their own here.
    static int32_t other_latches[32];
    int32_t* latch = latch_of(bit);
    if (!latch) {
        int index = 0;
        while (index < 31 && !((bit >> index) & 1)) index++;
        latch = &other_latches[index];
    }
    if (!(bits & bit)) {
        *latch = 0;
        return 0;
    }
    if (*latch) return 0;
    *latch = 1;
    return 1;
}

// The path from a key to the picture that shows it, one frame long:
//   1. the frame wait sleeps to the 1/60 s deadline;
//   2. pump_messages then takes every event that arrived meanwhile into the key and pad state;
//   3. the caller's next frame reduces that state to its input byte (read_play_input), runs the
//      rules with it and draws the result into the back buffer;
//   4. this function presents it (flip_screen) and waits again.
// A key pressed at any moment of a frame is seen by the very next frame and shown at its end:
// at most one frame plus the drawing time, with nothing read before the sleep that the sleep
// could make stale. A replay stores the byte of step 3, so playback does not depend on timing.
void present_frame() {
    flip_screen();
    set_draw_target(DRAW_TARGET_BACK);
    // The hook sees the picture just shown, so its screenshots hold the frame.
    frame_finished();
    // Sleeps to the next 1/60 s deadline; polling the clock in a loop would burn a whole core.
    wait_frame();
    // Input is read as late as it can be: right after the wait, just before the coming frame
    // reduces it.
    pump_messages();
    // Cleared only now: a screenshot key taken in by the pump saves the picture on the screen.
    clear_screen();
    last_frame_ms = now_ms();
}
