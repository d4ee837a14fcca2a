/*
 * Holds the player's options and turns them into options file text and back. load_options resets
 * the global options to the defaults and lays the file's lines over them through parse_options and
 * apply_line; a value that fails its check leaves the one already there. format_options writes the
 * same keys and words that apply_line reads, so the two must change together. Loading changes only
 * the struct: apply_options is the step that hands volumes, window scale, bindings and the like to
 * the platform.
 */
#include "records/options.h"

#include <cctype>
#include <cstdio>
#include <sys/stat.h>
#include <cstdlib>
#include <sstream>

#include "core/sound.h"
#include "records/replay_library.h"
#include "records/records.h"
#include "records/board_upload.h"
#include "records/text_records.h"

Options options = default_options();

namespace {

// Declared ahead because kOptionsFile stores its address.
bool options_text_parses(const std::string& text);
// An options file is a few hundred bytes; anything far beyond that is not ours.
const TextRecordKind kOptionsFile = {"options.txt", 64 * 1024, options_text_parses};
const char* const kMappingsFile = "gamecontrollerdb.txt";
// Indexed by action, in step with Options::keys; kButtonNames runs in the same order for
// Options::buttons.
const char* const kKeyNames[BIND_COUNT] = {"key_fire", "key_special", "key_pause"};
const char* const kButtonNames[BIND_COUNT] = {"button_fire", "button_special", "button_pause"};
const char* const kRenderers[] = {"auto", "gpu", "software"};
// Indexed by HitMarkerSize, so the order ties "large" at index 3 to HIT_MARKER_LARGE. A further
// size also needs the loop bound in apply_line and the range test in format_options raised.
const char* const kMarkerSizes[] = {"off", "small", "medium", "large"};
// By KeepReplays.
const char* const kKeepReplays[3] = {"always", "best", "never"};

// Dropping "\r" along with blanks lets a file with Windows line ends parse: "on\r" gives "on".
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, and a plain
    // char above 127 may be negative.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// A whole decimal number within lo..hi, or false.
bool read_int(const std::string& v, int lo, int hi, int& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "7x" leaves end on the x and is
    // refused. A number too big for a long comes back clamped to its limit and fails the ranges
    // used here.
    if (*end != 0 || n < lo || n > hi) return false;
    out = (int)n;
    return true;
}

bool read_on_off(const std::string& v, int& out) {
    const std::string l = lower(v);
    if (l == "on" || l == "1" || l == "yes") out = 1;
    else if (l == "off" || l == "0" || l == "no") out = 0;
    else return false;
    return true;
}

bool distinct_and_free(const int (&codes)[BIND_COUNT], int (*reserved)(int)) {
    for (int a = 0; a < BIND_COUNT; a++) {
        // Code 0 stands for no binding, so an action without one fails the whole set, as a
        // reserved code does.
        if (codes[a] == 0 || reserved(codes[a])) return false;
        for (int b = a + 1; b < BIND_COUNT; b++)
            if (codes[a] == codes[b]) return false;
    }
    return true;
}

// Expects both parts trimmed and the key in lower case, as parse_options passes them. The value
// keeps its case, so branches that match words lower it themselves.
void apply_line(const std::string& key, const std::string& value, Options& o) {
    int n = 0;
    if (key == "music_volume") {
        if (read_int(value, 0, 10, n)) o.music_volume = n;
    } else if (key == "effects_volume") {
        if (read_int(value, 0, 10, n)) o.effects_volume = n;
    } else if (key == "fullscreen") {
        // "ask" needs its own test because read_on_off refuses it; otherwise n is 0 or 1, the
        // values of FULLSCREEN_OFF and FULLSCREEN_ON.
        if (lower(value) == "ask") o.fullscreen = FULLSCREEN_ASK;
        else if (read_on_off(value, n)) o.fullscreen = n;
    } else if (key == "window_scale") {
        if (read_int(value, 1, 3, n)) o.window_scale = n;
    } else if (key == "hit_marker") {
        // "on" from before the marker had sizes is the middle size
        if (read_on_off(value, n)) o.hit_marker = n ? HIT_MARKER_MEDIUM : HIT_MARKER_OFF;
        // "off" matches here too and gives 0 either way. "1" was read as on above, so it means
        // medium (2), not small.
        for (int m = 0; m < 4; m++)
            if (lower(value) == kMarkerSizes[m]) o.hit_marker = m;
    } else if (key == "how_to_play_offered") {
        if (read_on_off(value, n)) o.how_to_play_offered = n;
    } else if (key == "board_address") {
        // Empty passes without the address check, so "board_address =" clears the address.
        if (value.empty() || valid_board_address(value)) o.board_address = value;
    } else if (key == "player_name") {
        std::string name;
        if (clean_player_name(value, &name)) o.player_name = name;
    } else if (key == "keep_replays") {
        for (int k = 0; k < 3; k++)
            if (lower(value) == kKeepReplays[k]) o.keep_replays = k;
    } else if (key == "replay_cap") {
        if (read_int(value, 1, kMaxReplayCap, n)) o.replay_cap = n;
    } else if (key == "stick_dead_zone") {
        if (read_int(value, kMinDeadZone, kMaxDeadZone, n)) o.stick_dead_zone = n;
    } else if (key == "pause_on_focus_loss") {
        if (read_on_off(value, n)) o.pause_on_focus_loss = n;
    } else if (key == "rumble") {
        if (read_on_off(value, n)) o.rumble = n;
    } else if (key == "renderer") {
        for (const char* r : kRenderers)
            if (lower(value) == r) o.renderer = r;
    } else {
        // A lookup that gives 0 keeps the old binding. Clashes are not tested here, since a later
        // line may settle them; parse_options tests the finished set.
        for (int a = 0; a < BIND_COUNT; a++) {
            if (key == kKeyNames[a] && (n = key_from_name(value.c_str())) != 0) o.keys[a] = n;
            if (key == kButtonNames[a] && (n = button_from_name(lower(value).c_str())) != 0) o.buttons[a] = n;
        }
    }
}

const char* on_off(int v) { return v ? "on" : "off"; }

// One key (or button) for an action, unless it is fixed or another action has it.
int assign_choice(int (&codes)[BIND_COUNT], int action, int code, int (*reserved)(int)) {
    if (action < 0 || action >= BIND_COUNT || code <= 0 || reserved(code)) return 0;
    // The action's own code is passed over, so choosing it again succeeds. With codes {10, 20, 30}
    // and none reserved, giving 20 to action 0 returns 0 and changes nothing, while 10 or 40
    // returns 1.
    for (int a = 0; a < BIND_COUNT; a++)
        if (a != action && codes[a] == code) return 0;
    codes[action] = code;
    return 1;
}

// Every line blank, a "#" comment or "key = value" (a key it does not know is no damage).
bool options_text_parses(const std::string& text) {
    // Judges form only: an out-of-range value or an empty text still passes.
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (!line.empty() && line[0] != '#' && line.find('=') == std::string::npos) return false;
    }
    return true;
}

}  // namespace

Options default_options() {
    Options o;
    default_keys_and_buttons(o);
    return o;
}

void default_keys_and_buttons(Options& o) {
    for (int a = 0; a < BIND_COUNT; a++) {
        o.keys[a] = default_key_binding(a);
        o.buttons[a] = default_button_binding(a);
    }
}

void parse_options(const std::string& text, Options& out) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first "=" splits the line, so a value may hold more of them.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        apply_line(lower(trim(line.substr(0, eq))), trim(line.substr(eq + 1)), out);
    }
    // A hand-edited file that gives two jobs to one key (or a fixed key a job) keeps none of it.
    const Options d = default_options();
    // All three go back together, because restoring one alone could clash with another the file
    // had set. A file that only gives fire the default key of special therefore ends with three
    // defaults.
    if (!distinct_and_free(out.keys, key_reserved))
        for (int a = 0; a < BIND_COUNT; a++) out.keys[a] = d.keys[a];
    if (!distinct_and_free(out.buttons, button_reserved))
        for (int a = 0; a < BIND_COUNT; a++) out.buttons[a] = d.buttons[a];
}

std::string format_options(const Options& o) {
    std::ostringstream out;
    out << "# ZENTRIGON options: key = value, one a line\n";
    out << "music_volume = " << o.music_volume << "\n";
    out << "effects_volume = " << o.effects_volume << "\n";
    // FULLSCREEN_ASK is -1, which on_off would write as "on", so it is tested first.
    out << "fullscreen = " << (o.fullscreen == FULLSCREEN_ASK ? "ask" : on_off(o.fullscreen)) << "\n";
    out << "window_scale = " << o.window_scale << "\n";
    out << "hit_marker = " << kMarkerSizes[o.hit_marker >= 0 && o.hit_marker <= 3 ? o.hit_marker : HIT_MARKER_MEDIUM] << "\n";
    for (int a = 0; a < BIND_COUNT; a++) out << kKeyNames[a] << " = " << key_name(o.keys[a]) << "\n";
    for (int a = 0; a < BIND_COUNT; a++) out << kButtonNames[a] << " = " << button_name(o.buttons[a]) << "\n";
    out << "renderer = " << o.renderer << "\n";
    out << "board_address = " << o.board_address << "\n";
    out << "player_name = " << o.player_name << "\n";
    out << "keep_replays = " << kKeepReplays[o.keep_replays] << "\n";
    out << "replay_cap = " << o.replay_cap << "\n";
    out << "stick_dead_zone = " << o.stick_dead_zone << "\n";
    out << "pause_on_focus_loss = " << on_off(o.pause_on_focus_loss) << "\n";
    out << "rumble = " << on_off(o.rumble) << "\n";
    out << "how_to_play_offered = " << (o.how_to_play_offered ? "yes" : "no") << "\n";
    return out.str();
}

void load_options() {
    // Starting from the defaults keeps values of an earlier load from surviving where the file
    // lacks a key.
    options = default_options();
    std::string text;
    // What reads of a damaged file counts; the file is moved aside at the next save.
    read_text_record(kOptionsFile, text);
    parse_options(text, options);
}

void load_controller_mappings_file() {
    // With records off record_path gives "", so there is no folder to look in.
    if (!records_enabled()) return;
    const std::string path = record_path(kMappingsFile);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;   // none: SDL's own mappings serve
    const int added = load_controller_mappings(path.c_str());
    if (added < 0) std::fprintf(stderr, "zentrigon: %s could not be read; controllers keep SDL's mappings\n", path.c_str());
}

int save_options() { return write_text_record(kOptionsFile, format_options(options)); }

// The fullscreen and renderer choices are not handed on here.
void apply_options() {
    set_music_level(options.music_volume);
    set_effects_level(options.effects_volume);
    set_window_scale(options.window_scale);
    set_stick_dead_zone(options.stick_dead_zone);
    set_pause_on_focus_loss(options.pause_on_focus_loss);
    set_rumble(options.rumble);
    for (int a = 0; a < BIND_COUNT; a++) {
        set_key_binding(a, options.keys[a]);
        set_button_binding(a, options.buttons[a]);
    }
}

// A key the options file could not name again is refused too.
int assign_key(Options& o, int action, int key) {
    return key_name(key)[0] != 0 && assign_choice(o.keys, action, key, key_reserved);
}

int assign_button(Options& o, int action, int button) {
    return assign_choice(o.buttons, action, button, button_reserved);
}
