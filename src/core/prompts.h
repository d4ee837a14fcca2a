// The names every hint on screen gives the controls: one place that knows what the player
// presses for each job, on the device the player used last.
//
// prompt_label(PROMPT_FIRE) is "Z" on the keyboard (or whatever key fire is bound to), "A" on an
// Xbox pad, "CROSS" on a PlayStation pad, "B" on a Nintendo pad (the bottom button, where the
// Xbox pad has its A). prompt_hint(PROMPT_FIRE, "SELECT") is "Z: SELECT". Every hint line, menu
// footer, pause box, how-to-play page and trainer screen builds its words from these, so they
// follow the bindings and the pad in hand and never disagree with each other.
//
// The style is the platform's InputStyle: STYLE_KEYBOARD after a key or mouse press, or the
// style of the pad pressed or plugged in last. The *_for variants take a style, for screens
// that show both (the options screen, how-to-play pages) and for tests.
#pragma once
#include <string>

enum PromptAction {
    PROMPT_MOVE,      // steering the ship: the arrow keys, or the stick and d-pad
    PROMPT_CHOOSE,    // up and down through a menu
    PROMPT_CHANGE,    // left and right on a menu row
    PROMPT_FIRE,      // fire (held: charge); also confirms in menus
    PROMPT_SPECIAL,   // the partner's special
    PROMPT_PAUSE,     // pause, and resume from the pause
    PROMPT_CONFIRM,   // select in a menu, skip a scene: the fire key or button
    PROMPT_BACK,      // back out of a menu: the special key or Space, the special button
    PROMPT_OPTIONS,   // open the options from the title's main menu or the pause
    PROMPT_GIVE_UP,   // abandon the play from the pause: Space, or the pad's give-up button
    PROMPT_QUIT,      // leave the program (Escape; the keyboard's alone); in a browser, back to the title
    PROMPT_ACTION_COUNT
};

// The pad button that gives up the play from the pause, as Space does: Back (View, Share, -)
// while none of fire, special and pause is bound to it; else 0, and only Space does.
int give_up_button();

// The label for the device used last, in capitals for the game's font.
std::string prompt_label(int action);
std::string prompt_label_for(int action, int style);
// "<label>: <what>" for the device used last.
std::string prompt_hint(int action, const char* what);
std::string prompt_hint_for(int action, const char* what, int style);

// A key's name as the screen shows it, in capitals ("LEFT SHIFT").
std::string key_label(int key);
// A controller button (PadButton) as that style of pad prints it ("CROSS", "LB", "ZR"); the
// keyboard style names it as an Xbox pad would, the layout SDL describes every pad by.
std::string pad_button_label(int button, int style);
// A button for the controller in hand (controller_style).
std::string button_label(int button);
