/*
 * Turns a control action into the words a hint shows, such as "Z" or "L1: SELECT". The calls
 * without a style ask the platform for the one in use and pass it on to the versions that take
 * one. Those look up the key or button bound to the action, then name it: keys through key_name in
 * capitals, pad buttons through a table with one column per pad style. No label is cached here, so
 * a rebinding shows in the next one built.
 */
#include "core/prompts.h"

#include <cctype>

#include "platform/media.h"

namespace {

// A null name gives an empty string. The cast to unsigned char is needed because toupper is
// undefined for negative values other than EOF, which a plain char may hold.
std::string upper(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

constexpr int kPadStyles = 4;   // Xbox, PlayStation, Nintendo, any other pad (named as Xbox)

// What each maker prints on each button, by PadButton (row 0 is no button).
constexpr const char* kButtonNames[PAD_BUTTON_END][kPadStyles] = {
    {"", "", "", ""},
    {"A", "CROSS", "B", "A"},             // south
    {"B", "CIRCLE", "A", "B"},            // east
    {"X", "SQUARE", "Y", "X"},            // west
    {"Y", "TRIANGLE", "X", "Y"},          // north
    {"VIEW", "SHARE", "-", "BACK"},
    {"GUIDE", "PS", "HOME", "GUIDE"},
    {"MENU", "OPTIONS BUTTON", "+", "START"},   // in full: "OPTIONS" alone reads as the options screen
    {"LS", "L3", "LS", "LS"},
    {"RS", "R3", "RS", "RS"},
    {"LB", "L1", "L", "LB"},
    {"RB", "R1", "R", "RB"},
    {"D-PAD UP", "D-PAD UP", "D-PAD UP", "D-PAD UP"},
    {"D-PAD DOWN", "D-PAD DOWN", "D-PAD DOWN", "D-PAD DOWN"},
    {"D-PAD LEFT", "D-PAD LEFT", "D-PAD LEFT", "D-PAD LEFT"},
    {"D-PAD RIGHT", "D-PAD RIGHT", "D-PAD RIGHT", "D-PAD RIGHT"},
    {"SHARE", "MIC", "CAPTURE", "MISC"},
    {"P1", "P1", "P1", "P1"},
    {"P2", "P2", "P2", "P2"},
    {"P3", "P3", "P3", "P3"},
    {"P4", "P4", "P4", "P4"},
    {"TOUCHPAD", "TOUCHPAD", "TOUCHPAD", "TOUCHPAD"},
    {"LT", "L2", "ZL", "LT"},
    {"RT", "R2", "ZR", "RT"},
};

int pad_column(int style) {
    switch (style) {
    case STYLE_PLAYSTATION: return 1;
    case STYLE_NINTENDO: return 2;
    case STYLE_XBOX: return 0;
    default: return 3;
    }
}

std::string bound_key(int action) { return key_label(key_binding(action)); }
std::string bound_button(int action, int style) { return pad_button_label(button_binding(action), style); }

}  // namespace

// One action bound to Back is enough to return 0, which prompt_label_for tests as false and
// answers with SPACE, even on a pad.
int give_up_button() {
    for (int a = 0; a < BIND_COUNT; a++)
        if (button_binding(a) == PAD_BACK) return 0;
    return PAD_BACK;
}

std::string key_label(int key) { return upper(key_name(key)); }

std::string pad_button_label(int button, int style) {
    // The table has PAD_BUTTON_END rows, so this check keeps the index inside it; PAD_NONE or an
    // out-of-range button gets an empty label.
    if (button <= PAD_NONE || button >= PAD_BUTTON_END) return "";
    return kButtonNames[button][pad_column(style)];
}

std::string button_label(int button) { return pad_button_label(button, controller_style()); }

std::string prompt_label_for(int action, int style) {
    const bool pad = style != STYLE_KEYBOARD;
    switch (action) {
    case PROMPT_MOVE: return pad ? "STICK/D-PAD" : "ARROWS";
    case PROMPT_CHOOSE: return "UP/DOWN";
    case PROMPT_CHANGE: return "LEFT/RIGHT";
    case PROMPT_FIRE:
    case PROMPT_CONFIRM: return pad ? bound_button(BIND_FIRE, style) : bound_key(BIND_FIRE);
    case PROMPT_SPECIAL: return pad ? bound_button(BIND_SPECIAL, style) : bound_key(BIND_SPECIAL);
    case PROMPT_PAUSE: return pad ? bound_button(BIND_PAUSE, style) : bound_key(BIND_PAUSE);
    // On a pad the bound button stands alone; on the keyboard a fixed second key is appended, so
    // special bound to X reads "X/SPACE".
    case PROMPT_BACK: return pad ? bound_button(BIND_SPECIAL, style) : bound_key(BIND_SPECIAL) + "/SPACE";
    case PROMPT_OPTIONS: return pad ? bound_button(BIND_SPECIAL, style) : bound_key(BIND_SPECIAL) + " OR O";
    case PROMPT_GIVE_UP: return pad && give_up_button() ? pad_button_label(give_up_button(), style) : "SPACE";
    case PROMPT_QUIT: return "ESC";
    default: return "";
    }
}

std::string prompt_label(int action) { return prompt_label_for(action, input_style()); }

std::string prompt_hint_for(int action, const char* what, int style) {
#ifdef __EMSCRIPTEN__
    // A browser page cannot close itself: there Escape goes back to the title.
    if (action == PROMPT_QUIT) what = "TITLE";
#endif
    // The separator is added even when a part is empty: PROMPT_CHOOSE with a null what gives
    // "UP/DOWN: ".
    return prompt_label_for(action, style) + ": " + (what ? what : "");
}

std::string prompt_hint(int action, const char* what) { return prompt_hint_for(action, what, input_style()); }
