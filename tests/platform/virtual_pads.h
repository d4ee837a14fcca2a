// Controllers without hardware: SDL's virtual pads, attached as game controllers with a maker's
// ids, driven button by button and pulled out again. Everything goes through the platform's
// own calls, so the game sees them as it would see a pad plugged into the machine.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/game_session.h"
#include "platform/input.h"
#include "platform/media.h"

namespace pad_test {

// One or more virtual pads, all detached when the helper goes (or the kit goes down).
struct VirtualPads {
    std::vector<int> ids;
    ~VirtualPads() { unplug_all(); }
    // Attaches a pad of a style (STYLE_XBOX...) and lets the game see it; its index here.
    int plug(int style) {
        int id = attach_virtual_pad(style);
        EXPECT_GE(id, 0) << "the virtual pad could not be attached";
        ids.push_back(id);
        pump_messages();
        return (int)ids.size() - 1;
    }
    void unplug(int pad) {
        detach_virtual_pad(ids[pad]);
        ids[pad] = -1;
    }
    void unplug_all() {
        for (int& id : ids)
            if (id >= 0) detach_virtual_pad(id);
        ids.clear();
    }
    void press(int pad, int button, bool down = true) { virtual_pad_button(ids[pad], button, down ? 1 : 0); }
    void release(int pad, int button) { press(pad, button, false); }
    void stick(int pad, int x, int y) {
        virtual_pad_axis(ids[pad], 0, x);
        virtual_pad_axis(ids[pad], 1, y);
    }
    int rumbles(int pad, int* low = nullptr) { return virtual_pad_rumble(ids[pad], low, nullptr); }
    // The game's view after a pump: the merged bits of pad 1 and the keyboard.
    int bits() {
        pump_messages();
        return read_pad();
    }
};

// Drives one pad from an input byte as a player would press it: directions on the d-pad (or
// the stick), fire and special on their bound buttons.
inline void press_byte(VirtualPads& pads, int pad, int byte, bool by_stick = false) {
    if (by_stick) {
        const int x = (byte & IN_LEFT) ? -32767 : (byte & IN_RIGHT) ? 32767 : 0;
        const int y = (byte & IN_UP) ? -32767 : (byte & IN_DOWN) ? 32767 : 0;
        pads.stick(pad, x, y);
    } else {
        pads.press(pad, PAD_DPAD_DOWN, byte & IN_DOWN);
        pads.press(pad, PAD_DPAD_LEFT, byte & IN_LEFT);
        pads.press(pad, PAD_DPAD_RIGHT, byte & IN_RIGHT);
        pads.press(pad, PAD_DPAD_UP, byte & IN_UP);
    }
    pads.press(pad, button_binding(BIND_FIRE), byte & IN_A);
    pads.press(pad, button_binding(BIND_SPECIAL), byte & IN_B);
}

}  // namespace pad_test
