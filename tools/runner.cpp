// zentrigon-run: plays the game headless, as fast as the machine allows, for tests, benchmarks
// and anyone who wants to verify a replay. See README for the options.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "core/game_session.h"
#include "app/install_check.h"
#include "stage/state_checksum.h"
#include "core/game_object.h"
#include "core/images.h"
#include "core/rules_version.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/board_upload.h"
#include "records/records.h"
#include "records/replay_library.h"
#include "records/replay_sum.h"
#include "records/score_table.h"
#include "stage/stage.h"
#include "autopilot.h"

namespace {

enum InputSource { INPUT_IDLE, INPUT_FIRE, INPUT_AUTO, INPUT_FILE };

struct Screenshot {
    int frame;
    std::string path;
};

struct RunnerOptions {
    int difficulty = 1;
    bool difficulty_given = false;
    int stage = 0;             // 0: a normal play from stage 1
    int rank = 0;
    int partner = 0;
    std::string replay_file;
    std::string record_file;
    InputSource input = INPUT_IDLE;
    std::vector<uint8_t> input_bytes;
    bool flow = false;
    bool invulnerable = false;
    bool trainer = false;      // a trainer play from --stage (default 1): the ship cannot die
    long max_frames = -1;
    std::vector<Screenshot> screenshots;
    std::string data_dir;
    std::string input_file;
    bool no_draw = false;
    std::string verify_file;                 // the one replay verified by this process
    std::vector<std::string> verify_targets;   // every --verify: files and folders
    std::string records_dir;
    int pad_style = -1;        // a virtual pad of this InputStyle presses the input instead
    std::vector<int> idle_pads;   // further pads plugged in that press nothing
    long unplug_after = -1;    // the frame after which that pad is pulled out
    std::string submit_url;
    std::string submit_file;
    std::string player_name;
    long submit_wait = 60;     // seconds to wait for the board's verdict
};

RunnerOptions options;
long frames_run = 0;
bool give_up_now = false;   // Space for the coming frame: a verified play given up there
// Something the options asked for could not be written (a --record, a --screenshot, a record
// in the --records folder): said on stderr when it happened, and the exit status is 1.
bool output_failed = false;

// Bytes an input file may feed without --frames: more than 77 hours of frames.
constexpr long kInputLimit = 16L << 20;

void usage() {
    std::fprintf(stderr,
                 "usage: zentrigon-run [--difficulty D] [--stage N] [--rank R] [--partner P]\n"
                 "                     [--replay FILE] [--record FILE] [--input idle|fire|auto|FILE]\n"
                 "                     [--flow] [--invulnerable] [--trainer] [--frames N] [--screenshot N:PATH]\n"
                 "                     [--data DIR] [--no-draw] [--verify FILE|DIR]... [--records DIR]\n"
                 "                     [--pad xbox|playstation|nintendo|other]... [--unplug N]\n"
                 "       zentrigon-run --submit URL REPLAY --name NAME [--wait S]\n");
}

bool parse_int(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// A file named by --replay, --input or --verify: at most `limit` bytes of a regular file;
// anything else ends the run with exit status 2 and a message naming the file.
bool read_named_file(const std::string& path, long limit, std::vector<uint8_t>* out) {
    const char* reason = nullptr;
    if (read_regular_file(path.c_str(), limit, out, &reason) == 0) return true;
    std::fprintf(stderr, "zentrigon-run: %s: %s\n", path.c_str(), reason);
    return false;
}

// Returns false on a bad option.
bool parse_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (arg == "--flow") {
            options.flow = true;
        } else if (arg == "--no-draw") {
            options.no_draw = true;
        } else if (arg == "--invulnerable") {
            options.invulnerable = true;
        } else if (arg == "--trainer") {
            options.trainer = true;
        } else if (!value(&v)) {
            return false;
        } else if (arg == "--difficulty") {
            if (!parse_int(v, 0, 3, &n)) return false;
            options.difficulty = int(n);
            options.difficulty_given = true;
        } else if (arg == "--stage") {
            if (!parse_int(v, 1, 6, &n)) return false;
            options.stage = int(n);
        } else if (arg == "--rank") {
            if (!parse_int(v, 0, 100, &n)) return false;
            options.rank = int(n);
        } else if (arg == "--partner") {
            if (!parse_int(v, 0, 4, &n)) return false;
            options.partner = int(n);
        } else if (arg == "--replay") {
            options.replay_file = v;
        } else if (arg == "--record") {
            options.record_file = v;
        } else if (arg == "--input") {
            std::string s = v;
            if (s == "idle") options.input = INPUT_IDLE;
            else if (s == "fire") options.input = INPUT_FIRE;
            else if (s == "auto") options.input = INPUT_AUTO;
            else {
                options.input = INPUT_FILE;
                options.input_file = s;
            }
        } else if (arg == "--frames") {
            if (!parse_int(v, 0, 100000000L, &n)) return false;
            options.max_frames = n;
        } else if (arg == "--screenshot") {
            const char* colon = std::strchr(v, ':');
            if (!colon) return false;
            std::string num(v, colon);
            if (!parse_int(num.c_str(), 0, 100000000L, &n) || colon[1] == '\0') return false;
            options.screenshots.push_back({int(n), colon + 1});
        } else if (arg == "--data") {
            options.data_dir = v;
        } else if (arg == "--verify") {
            options.verify_targets.push_back(v);
        } else if (arg == "--records") {
            options.records_dir = v;
        } else if (arg == "--pad") {
            const std::string s = v;
            const int style = s == "xbox" ? STYLE_XBOX : s == "playstation" ? STYLE_PLAYSTATION
                              : s == "nintendo" ? STYLE_NINTENDO : s == "other" ? STYLE_OTHER_PAD : -1;
            if (style < 0) return false;
            if (options.pad_style < 0) options.pad_style = style;
            else options.idle_pads.push_back(style);
        } else if (arg == "--unplug") {
            if (!parse_int(v, 0, 100000000L, &n)) return false;
            options.unplug_after = n;
        } else if (arg == "--submit") {
            options.submit_url = v;
            if (!value(&v)) return false;
            options.submit_file = v;
        } else if (arg == "--name") {
            options.player_name = v;
        } else if (arg == "--wait") {
            if (!parse_int(v, 0, 3600, &n)) return false;
            options.submit_wait = n;
        } else {
            return false;
        }
    }
    if (options.verify_targets.size() == 1) options.verify_file = options.verify_targets[0];
    if (!options.replay_file.empty() && options.stage > 0) return false;
    // The trainer is a play of its own: not a replay's, a verification's or the menus'.
    if (options.trainer && (!options.replay_file.empty() || !options.verify_file.empty() || options.flow))
        return false;
    if (options.unplug_after >= 0 && options.pad_style < 0) return false;
    // An upload plays nothing: it takes only its name and how long to wait.
    if (!options.submit_url.empty() && (options.player_name.empty() || !options.verify_file.empty() ||
                                        !options.replay_file.empty() || options.flow || options.stage > 0))
        return false;
    // A verification is a replay of its own: it takes no other play or recording.
    if (!options.verify_targets.empty() &&
        (!options.replay_file.empty() || options.stage > 0 || options.flow || !options.record_file.empty()))
        return false;
    return true;
}

// The files the options name, read once the options are known. False (exit 2) when one is
// missing, unreadable or not a regular file.
bool read_option_files() {
    if (options.input == INPUT_FILE) {
        // One byte a frame: never more than the run can use.
        const long limit = options.max_frames >= 0 ? options.max_frames + 1 : kInputLimit;
        if (!read_named_file(options.input_file, limit, &options.input_bytes)) return false;
    }
    return true;
}

// The input byte for the coming frame.
int next_input(long frame) {
    switch (options.input) {
    case INPUT_IDLE: return 0;
    case INPUT_FIRE: return 16;
    case INPUT_AUTO: return autopilot_input();
    case INPUT_FILE:
        return frame < long(options.input_bytes.size()) ? options.input_bytes[size_t(frame)] : 0;
    }
    return 0;
}

bool screenshot_at(long frame) {
    for (const Screenshot& s : options.screenshots)
        if (s.frame == frame) return true;
    return false;
}

// Undrawn runs draw only the frames a screenshot asks for.
void choose_drawing_for(long coming_frame) { set_drawing(!options.no_draw || screenshot_at(coming_frame)); }

int pad = -1;   // the virtual pad of --pad, while it is plugged in

// An input byte pressed as a player would on a pad: the d-pad, and fire, special and the
// buttons 3..8 on the buttons that give them.
void press_on_pad(int byte) {
    struct Bit {
        int bit, button;
    } const bits[] = {{1, PAD_DPAD_DOWN}, {2, PAD_DPAD_LEFT}, {4, PAD_DPAD_RIGHT}, {8, PAD_DPAD_UP},
                      {16, button_binding(BIND_FIRE)}, {32, button_binding(BIND_SPECIAL)},
                      {64, PAD_WEST}, {128, PAD_NORTH}};
    for (const Bit& b : bits) virtual_pad_button(pad, b.button, (byte & b.bit) ? 1 : 0);
}

void on_frame(int frame) {
    frames_run = frame;
    for (const Screenshot& s : options.screenshots)
        if (s.frame == frame && save_screenshot(s.path.c_str()) != 0) {
            std::fprintf(stderr, "zentrigon-run: could not write the screenshot %s (%s)\n", s.path.c_str(),
                         std::strerror(errno));
            output_failed = true;
        }
    if (options.max_frames >= 0 && frame >= options.max_frames) {
        inject_window_close();
        return;
    }
    choose_drawing_for(frame + 1);
    const int byte = next_input(frame);
    if (pad >= 0) {
        press_on_pad(byte);
        if (frame == options.unplug_after) {
            detach_virtual_pad(pad);
            pad = -1;
        }
        pump_messages();   // the pad's new state is seen by the coming frame, as injected input is
    } else if (options.pad_style < 0) {
        set_injected_input(byte, 0);
    }
    if (give_up_now) {   // Space held for the coming frame, whatever feeds the play
        set_injected_input(pad >= 0 || options.pad_style >= 0 ? 0 : byte, INJECT_SPACE);
        give_up_now = false;
    }
}

void print_stage_end() {
    std::printf("{\"event\":\"stage_end\",\"stage\":%d,\"frames\":%ld,\"score\":%d,\"hp\":%d,"
                "\"partner_hp\":[%d,%d,%d,%d],\"rank\":%d,\"result\":%d,\"checksum\":\"%08x\"}\n",
                game.loaded_stage, frames_run, game.total_score, player.hp, game.partner_hp[1],
                game.partner_hp[2], game.partner_hp[3], game.partner_hp[4], game.rank, game.result,
                state_checksum());
    std::fflush(stdout);
}

// As the title loads a replay: bytes the file lacks play back as '0'.
void fill_replay_buffer(const std::vector<uint8_t>& bytes) {
    for (int i = 0; i < kReplaySize; ++i) replay_buffer[i] = i < int(bytes.size()) ? bytes[size_t(i)] : '0';
}

// One play as the title would start it, without the scenes around it.
void run_single_play(const std::vector<uint8_t>& replay_bytes) {
    game.difficulty = options.difficulty;
    game.trainer = 0;
    if (options.trainer) {
        game.play_mode = PLAY_NORMAL;   // recorded like a normal play, but writes no record
        game.trainer = 1;
        game.stage = options.stage > 0 ? options.stage : 1;
    } else if (options.stage > 0) {
        game.play_mode = PLAY_SELECT;
        game.stage = options.stage;
        game.select_rank = options.rank;
        game.select_partner = options.partner;
    } else if (!options.replay_file.empty() || !options.verify_file.empty()) {
        fill_replay_buffer(replay_bytes);
        set_up_replay_play(options.difficulty);   // a trainer replay begins where its play did
    } else {
        game.play_mode = PLAY_NORMAL;
        game.stage = 1;
    }
    start_play();
    run_play_stages();
}

// The replay and, beside it, its sum for the verifier. A stage-select play records no input
// (the game keeps replays of normal plays only), so it gets no sum to verify against.
void write_recording(const std::string& path) {
    if (write_file_atomically(path.c_str(), replay_buffer, kReplaySize) != 0) {
        std::fprintf(stderr, "zentrigon-run: could not write %s (%s)\n", path.c_str(), std::strerror(errno));
        output_failed = true;
        return;
    }
    const std::string sum = sum_path_of(path);
    if (game.play_mode == PLAY_SELECT) {
        std::remove(sum.c_str());
    } else if (save_play_sum(sum, replay_buffer, kReplaySize) != 0) {
        std::fprintf(stderr, "zentrigon-run: could not write %s (%s)\n", sum.c_str(), std::strerror(errno));
        output_failed = true;
    }
}

// Screenshots asked for frames the run never reached.
void note_screenshots_not_taken() {
    for (const Screenshot& s : options.screenshots)
        if (s.frame > frames_run) {
            std::fprintf(stderr, "zentrigon-run: no screenshot %s: the run ended at frame %ld, before frame %d\n",
                         s.path.c_str(), frames_run, s.frame);
            output_failed = true;
        }
}

// ---- Verification ------------------------------------------------------------------------

struct Verification {
    bool has_sum = false;     // a sum of this replay to compare the playback with
    bool stale_sum = false;   // the sum beside it was recorded with other bytes: played as with none
    int rules = kRulesVersion;   // the rules the replay is checked under: its sum's, or this build's
    ReplaySum sum;
    long first_desync = 0;    // 0: none found
    long desync_end = 0;      // the last frame of the window where they part
};
Verification check;

// A window's frames: (end - 300, end].
void mark_desync(long window_end) {
    if (check.first_desync) return;
    const long start = window_end - kSumWindow + 1;
    check.first_desync = start > 1 ? start : 1;
    check.desync_end = window_end;
    inject_window_close();   // no need to play on
}

// After every play frame: the checksum at each window's end against the recorded one; the run
// stops where the recording stopped.
void verify_play_frame() {
    const ReplaySum& now = play_sum();
    const long n = now.frames;
    if (!check.has_sum) {
        if (game.replay_pos >= kReplaySize) inject_window_close();   // the recorded input has run out
        return;
    }
    const ReplaySum& rec = check.sum;
    if (n > rec.frames) {
        mark_desync((rec.frames / kSumWindow + 1) * long(kSumWindow));   // it plays on past its end
        return;
    }
    if (n % kSumWindow == 0) {
        const size_t i = size_t(n / kSumWindow - 1);
        if (i >= rec.windows.size() || now.windows[i] != rec.windows[i]) mark_desync(n);
    }
    if (n == rec.frames) {   // where the recording was cut, this run stops the same way
        if (rec.stopped == SUM_WINDOW_CLOSED) inject_window_close();
        if (rec.stopped == SUM_ABANDONED) give_up_now = true;
    }
}

// At every stage end: a recording that stopped after this stage stops here too.
void verify_stage_end() {
    if (check.has_sum && !check.sum.stopped && play_sum().frames == check.sum.frames && game.stage != 0 &&
        game.result == RESULT_PLAYING)
        inject_window_close();
}

// The play's totals against the recorded ones. Every window up to the shorter play's end
// matched, so they part after the last window both passed: from there to the longer play's
// end, or, when both end on a window's last frame, within that window.
void finish_verification() {
    const ReplaySum& now = play_sum();
    const ReplaySum& rec = check.sum;
    if (!check.has_sum || check.first_desync) return;
    const bool same = now.frames == rec.frames && now.checksum == rec.checksum && now.score == rec.score &&
                      now.result == rec.result;
    if (same) return;
    const long shorter = std::min(now.frames, rec.frames), longer = std::max(now.frames, rec.frames);
    const long last_good = shorter / kSumWindow * kSumWindow;
    check.first_desync = last_good < longer ? last_good + 1 : std::max(1L, longer - kSumWindow + 1);
    check.desync_end = longer;
}

// What the verdict says went wrong: nullptr when the playback matched its sum (or had none).
std::string verdict_reason() {
    if (check.rules != kRulesVersion)
        return "rules version " + std::to_string(check.rules) + " differs from this build's " +
               std::to_string(kRulesVersion);
    if (check.stale_sum) return "stale sum";
    if (check.first_desync) return "desync";
    return "";
}

void print_verdict(const ReplaySum& now, double wall_s) {
    const ScoreRow row = finished_play_row();   // the stage reached and the partner, as the ten best keep them
    const std::string reason = verdict_reason();
    const bool ok = reason.empty();
    char desync[64] = "null";
    if (check.first_desync) std::snprintf(desync, sizeof desync, "%ld,\"desync_window\":[%ld,%ld]",
                                          check.first_desync, check.first_desync, check.desync_end);
    std::printf("{\"event\":\"verify\",\"ok\":%s,\"reason\":%s,\"frames\":%d,\"score\":%d,\"result\":%d,"
                "\"checksum\":\"%08x\",\"first_desync_frame\":%s,\"sum\":%s,\"stale_sum\":%s,\"rules\":%d,"
                "\"difficulty\":%d,\"stage\":%d,\"partner\":%d,\"wall_s\":%.3f,\"fps\":%.1f}\n",
                ok ? "true" : "false", ok ? "null" : ("\"" + reason + "\"").c_str(), now.frames, now.score,
                now.result, now.checksum, desync, check.has_sum ? "true" : "false",
                check.stale_sum ? "true" : "false", check.rules, game.difficulty, row.stage, row.partner, wall_s,
                wall_s > 0 ? now.frames / wall_s : 0.0);
    std::fflush(stdout);
    if (!ok) std::fprintf(stderr, "zentrigon-run: %s: %s\n", options.verify_file.c_str(), reason.c_str());
}

// The replay file's name tells its difficulty when no sum does.
int difficulty_from_name(const std::string& path) {
    const std::string base = path.substr(path.find_last_of('/') + 1);
    for (int d = 0; d < 4; ++d)
        if (base == replay_file_name(d)) return d;
    return NORMAL;
}

// Reads the replay and its sum; false (exit 2) when either is bad. A sum that names other bytes
// than the replay's is stale (a save cut short between the two, or a copy): the replay then
// plays to its end as one without a sum, and the verdict says so.
bool prepare_verification(std::vector<uint8_t>* bytes) {
    if (!read_named_file(options.verify_file, kReplaySize, bytes)) return false;
    const std::string sum_file = sum_path_of(options.verify_file);
    const int r = load_replay_sum(sum_file, &check.sum);
    if (r < 0) {
        std::fprintf(stderr, "zentrigon-run: %s: not a readable replay sum\n", sum_file.c_str());
        return false;
    }
    check.stale_sum = r == 1 && sum_pairing(check.sum, bytes->data(), bytes->size()) == SUM_STALE;
    check.has_sum = r == 1 && !check.stale_sum;
    if (check.stale_sum)
        std::fprintf(stderr, "zentrigon-run: %s belongs to another recording (a stale sum); playing %s without it\n",
                     sum_file.c_str(), options.verify_file.c_str());
    if (check.has_sum) {
        check.rules = check.sum.rules;
        options.difficulty = check.sum.difficulty;
        options.invulnerable = check.sum.invulnerable != 0;
        set_tally_fire_script(&check.sum.tally_fire);
    } else if (!options.difficulty_given) {
        options.difficulty = difficulty_from_name(options.verify_file);
    }
    options.no_draw = true;
    play_frame_hook = verify_play_frame;
    return true;
}

// ---- Uploading to a board -----------------------------------------------------------------

constexpr int kBoardTimeoutMs = 15000;

// Sends the replay and its sum, then asks for the verdict until it comes or the wait is over.
// Prints the board's answers as they come; exit 0 verified, 1 rejected or refused, 2 a file is
// missing or bad, 3 no board or no verdict in time.
int submit_to_board() {
    std::vector<uint8_t> replay, sum;
    if (!read_named_file(options.submit_file, kReplaySize + 1, &replay)) return 2;
    const std::string sum_file = sum_path_of(options.submit_file);
    if (!read_named_file(sum_file, kSumFileLimit, &sum)) return 2;
    BoardReply reply;
    if (!upload_play(options.submit_url, replay, std::string(sum.begin(), sum.end()), options.player_name,
                     kBoardTimeoutMs, &reply)) {
        std::fprintf(stderr, "zentrigon-run: %s\n", reply.error.c_str());
        return 3;
    }
    std::printf("%s", reply.body.c_str());
    std::fflush(stdout);
    if (reply.http_status != 200 && reply.http_status != 202) {
        std::fprintf(stderr, "zentrigon-run: the board refused the upload (%d): %s\n", reply.http_status,
                     reply_text(reply.body, "error").c_str());
        return 1;
    }
    const int64_t id = reply_number(reply.body, "id", 0);
    std::string status = reply_text(reply.body, "status");
    if (status == "pending")
        status = await_verdict(options.submit_url, id, int(options.submit_wait), [](const BoardReply& r) {
            if (reply_text(r.body, "status") != "pending") std::printf("%s", r.body.c_str());
        }, nullptr);
    std::fflush(stdout);
    if (status == "verified") return 0;
    if (status == "rejected") return 1;
    std::fprintf(stderr, "zentrigon-run: no verdict from the board within %ld s (run %lld)\n", options.submit_wait,
                 (long long)id);
    return 3;
}

// ---- Verifying a folder ------------------------------------------------------------------

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The replays of a folder: "*.dat" files with a sum beside them or of a replay's exact size (the
// score and start files of a records folder are neither).
std::vector<std::string> replays_of_folder(const std::string& folder) {
    std::vector<std::string> found;
    for (const ReplayEntry& e : list_replays_in(folder))
        if (e.whole || e.sum_state != 0) found.push_back(e.path);
    return found;
}

const std::string kVerdictStart = "{\"event\":\"verify\",";

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// A replay of a batch and the name its verdict line gives it: a folder's replays by their file
// name, a file named on the command line as it was named.
struct BatchReplay {
    std::string path, name;
};

std::vector<BatchReplay> batch_of(const std::vector<std::string>& targets) {
    std::vector<BatchReplay> batch;
    for (const std::string& t : targets) {
        if (!is_folder(t)) {
            batch.push_back({t, t});
            continue;
        }
        for (const std::string& path : replays_of_folder(t)) batch.push_back({path, path.substr(path.find_last_of('/') + 1)});
    }
    return batch;
}

int play_verification(const std::vector<uint8_t>& replay_bytes, std::chrono::steady_clock::time_point start);

// One replay verified in a child forked from the started runner: it starts from the state every
// verification starts from (a play leaves state behind it, the child's dies with it) without
// paying the start-up again. Its verdict line goes to `out`; the exit status is the verdict's.
int verify_in_child(const std::string& path, std::string* line) {
    int out[2];
    if (pipe(out) != 0) return 2;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return 2;
    }
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        options.verify_file = path;
        std::vector<uint8_t> bytes;
        _exit(prepare_verification(&bytes) ? play_verification(bytes, start) : 2);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const size_t at = text.find(kVerdictStart);
    if (at != std::string::npos) *line = text.substr(at, text.find('\n', at) - at);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

int start_run(bool verifying);

// Every replay of the folders and files named, one line each with its name, then a summary;
// the runner starts once for them all. 0 only when every one verified against its sum.
int verify_batch(const std::vector<std::string>& targets) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<BatchReplay> batch = batch_of(targets);
    // Each replay is verified as "--verify FILE --data DIR" alone would verify it.
    RunnerOptions shared;
    shared.data_dir = options.data_dir;
    shared.no_draw = true;
    options = shared;
    if (int started = start_run(true); started != 0) return 1;
    int ok = 0, desync = 0, unchecked = 0, bad = 0;
    for (const BatchReplay& r : batch) {
        std::string line;
        const int status = verify_in_child(r.path, &line);
        const std::string name = json_string(r.name);
        if (line.size() > kVerdictStart.size()) {
            // The child's own verdict, with the file's name first.
            std::printf("%s\"file\":%s,%s\n", kVerdictStart.c_str(), name.c_str(), line.c_str() + kVerdictStart.size());
        } else {
            std::printf("{\"event\":\"verify\",\"file\":%s,\"ok\":false,\"error\":\"%s\"}\n", name.c_str(),
                        status == 2 ? "not a readable replay and sum" : "the verification did not finish");
        }
        std::fflush(stdout);
        const bool with_sum = line.find("\"sum\":true") != std::string::npos;
        if (status == 0 && with_sum) ok++;
        else if (status == 0) unchecked++;
        else if (status == 1) desync++;
        else bad++;
    }
    shut_down();
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"event\":\"verify_summary\",\"replays\":%zu,\"ok\":%d,\"failed\":%d,\"without_sum\":%d,"
                "\"bad\":%d,\"wall_s\":%.3f}\n",
                batch.size(), ok, desync, unchecked, bad, wall_s);
    std::fflush(stdout);
    return ok == int(batch.size()) ? 0 : 1;
}

// A replay of other rules plays out differently here: it is not played as if it were valid.
bool refuse_other_rules() {
    if (check.rules == kRulesVersion) return false;
    print_verdict(check.sum, 0.0);
    return true;
}

// The verification of a started runner: the play, its verdict line, and the exit status.
int play_verification(const std::vector<uint8_t>& replay_bytes, std::chrono::steady_clock::time_point start) {
    if (refuse_other_rules()) return 1;
    game.invulnerable_cheat = options.invulnerable ? 1 : 0;
    run_single_play(replay_bytes);
    note_screenshots_not_taken();
    if (records_lost_in_run() > 0) output_failed = true;
    finish_verification();
    print_verdict(play_sum(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return verdict_reason().empty() && !output_failed ? 0 : 1;
}

// Everything before the first frame: the folders, the headless platform, the hooks and the
// game's start-up. A verification neither plays nor checks any sound (the sound setting never
// steers a play). 0, or the exit status when the runner cannot go on (said on stderr).
int start_run(bool verifying) {
    if (!options.data_dir.empty()) set_data_dir(options.data_dir.c_str());
    // Records are read and written only in a folder given for them: by default a run leaves no trace.
    set_records_folder(options.records_dir.empty() ? nullptr : options.records_dir.c_str());
    if (!options.records_dir.empty() && !records_folder_writable()) {
        std::fprintf(stderr, "zentrigon-run: %s: the records folder cannot be written (%s)\n",
                     options.records_dir.c_str(), std::strerror(errno));
        return 1;
    }
    set_headless(1);
    if (verifying) keep_sound_off();
    choose_drawing_for(1);
    stage_end_hook = verifying ? verify_stage_end : print_stage_end;
    set_frame_hook(on_frame);
    const int first_byte = next_input(0);
    if (options.pad_style < 0) set_injected_input(first_byte, 0);
    // A run that draws decodes every sheet before its first frame, so a picture that will not
    // decode stops it here, named, instead of leaving a sheet out of every frame. An undrawn
    // run decodes no pixels at all and reads only the headers, to start cheaply.
    // A verification only needs every sheet there (their sizes come from the layout table).
    const bool draws = !options.no_draw || !options.screenshots.empty();
    set_install_check_depth(draws ? INSTALL_CHECK_DECODE : verifying ? INSTALL_CHECK_PRESENT : INSTALL_CHECK_HEADERS);
    if (int started = start_up(); started != 0) {
        if (started < 0) std::fprintf(stderr, "zentrigon-run: the media platform could not start\n");
        return 1;
    }
    skip_first_play_offer();   // a scripted run drives the menus itself
    if (options.pad_style >= 0) {
        pad = attach_virtual_pad(options.pad_style);
        if (pad < 0) {
            std::fprintf(stderr, "zentrigon-run: no virtual pad could be attached\n");
            shut_down();
            return 1;
        }
        for (int style : options.idle_pads) attach_virtual_pad(style);
        // The pad that plays is the one in hand at the start: its names in the hints.
        press_on_pad(first_byte);
        virtual_pad_button(pad, PAD_GUIDE, 1);
        pump_messages();
        virtual_pad_button(pad, PAD_GUIDE, 0);
        pump_messages();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_options(argc, argv)) {
        usage();
        return 2;
    }
    if (!options.submit_url.empty()) return submit_to_board();
    const bool batch = options.verify_targets.size() > 1 || (!options.verify_file.empty() && is_folder(options.verify_file));
    if (batch) return verify_batch(options.verify_targets);
    if (!read_option_files()) return 2;
    const bool verifying = !options.verify_file.empty();
    std::vector<uint8_t> replay_bytes;
    if (verifying && !prepare_verification(&replay_bytes)) return 2;
    if (verifying && refuse_other_rules()) return 1;
    if (!options.replay_file.empty() && !read_named_file(options.replay_file, kReplaySize, &replay_bytes)) return 2;
    auto wall_start = std::chrono::steady_clock::now();
    if (int started = start_run(verifying); started != 0) return started;
    if (verifying) {
        const int verdict = play_verification(replay_bytes, wall_start);
        clear_all_lists();
        shut_down();
        return verdict;
    }
    game.invulnerable_cheat = options.invulnerable ? 1 : 0;
    if (options.flow) {
        game.difficulty = options.difficulty;
        run_game();
    } else {
        run_single_play(replay_bytes);
    }
    if (!options.record_file.empty()) write_recording(options.record_file);
    note_screenshots_not_taken();
    if (records_lost_in_run() > 0) output_failed = true;   // each one said on stderr as it happened

    double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf("{\"event\":\"summary\",\"frames\":%ld,\"result\":%d,\"score\":%d,\"checksum\":\"%08x\","
                "\"wall_s\":%.3f,\"fps\":%.1f}\n",
                frames_run, game.result, game.total_score, state_checksum(), wall_s,
                wall_s > 0 ? double(frames_run) / wall_s : 0.0);
    std::fflush(stdout);
    if (!options.flow) clear_all_lists();
    shut_down();
    return output_failed ? 1 : 0;
}
