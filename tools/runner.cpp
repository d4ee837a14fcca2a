// zentrigon-run: plays the game headless, as fast as the machine allows, for tests, benchmarks
// and anyone who wants to verify a replay. See README for the options.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_session.h"
#include "app/install_check.h"
#include "core/checksum.h"
#include "core/game_object.h"
#include "core/images.h"
#include "platform/media.h"
#include "records/records.h"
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
    int stage = 0;             // 0: a normal play from stage 1
    int rank = 0;
    int partner = 0;
    std::string replay_file;
    std::string record_file;
    InputSource input = INPUT_IDLE;
    std::vector<uint8_t> input_bytes;
    bool flow = false;
    bool invulnerable = false;
    long max_frames = -1;
    std::vector<Screenshot> screenshots;
    std::string data_dir;
};

RunnerOptions options;
long frames_run = 0;

void usage() {
    std::fprintf(stderr,
                 "usage: zentrigon-run [--difficulty D] [--stage N] [--rank R] [--partner P]\n"
                 "                     [--replay FILE] [--record FILE] [--input idle|fire|auto|FILE]\n"
                 "                     [--flow] [--invulnerable] [--frames N] [--screenshot N:PATH]\n"
                 "                     [--data DIR]\n");
}

bool parse_int(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

bool read_file(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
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
        } else if (arg == "--invulnerable") {
            options.invulnerable = true;
        } else if (!value(&v)) {
            return false;
        } else if (arg == "--difficulty") {
            if (!parse_int(v, 0, 3, &n)) return false;
            options.difficulty = int(n);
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
                if (!read_file(s, &options.input_bytes)) return false;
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
        } else {
            return false;
        }
    }
    if (!options.replay_file.empty() && options.stage > 0) return false;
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

void on_frame(int frame) {
    frames_run = frame;
    for (const Screenshot& s : options.screenshots)
        if (s.frame == frame) save_screenshot(s.path.c_str());
    if (options.max_frames >= 0 && frame >= options.max_frames) {
        inject_window_close();
        return;
    }
    set_injected_input(next_input(frame), 0);
}

void print_stage_end() {
    std::printf("{\"event\":\"stage_end\",\"stage\":%d,\"frames\":%ld,\"score\":%d,\"hp\":%d,"
                "\"partner_hp\":[%d,%d,%d,%d],\"rank\":%d,\"result\":%d,\"checksum\":\"%08x\"}\n",
                game.loaded_stage, frames_run, game.total_score, player.hp, game.partner_hp[1],
                game.partner_hp[2], game.partner_hp[3], game.partner_hp[4], game.rank, game.result,
                state_checksum());
    std::fflush(stdout);
}

// One play as the title would start it, without the scenes around it.
void run_single_play() {
    game.difficulty = options.difficulty;
    if (options.stage > 0) {
        game.play_mode = PLAY_SELECT;
        game.stage = options.stage;
        game.select_rank = options.rank;
        game.select_partner = options.partner;
    } else if (!options.replay_file.empty()) {
        game.play_mode = PLAY_REPLAY;
        game.stage = 1;
        std::vector<uint8_t> bytes;
        read_file(options.replay_file, &bytes);
        // As the title loads a replay: bytes the file lacks play back as '0'.
        for (int i = 0; i < kReplaySize; ++i) replay_buffer[i] = i < int(bytes.size()) ? bytes[size_t(i)] : '0';
    } else {
        game.play_mode = PLAY_NORMAL;
        game.stage = 1;
    }
    start_play();
    run_play_stages();
}

bool write_replay_file(const std::string& path) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(replay_buffer, 1, kReplaySize, f) == size_t(kReplaySize);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_options(argc, argv)) {
        usage();
        return 2;
    }
    if (!options.data_dir.empty()) set_data_dir(options.data_dir.c_str());
    set_headless(1);
    stage_end_hook = print_stage_end;
    set_frame_hook(on_frame);
    set_injected_input(next_input(0), 0);
    auto wall_start = std::chrono::steady_clock::now();
    // Headers only: the runner's start must stay cheap; a damaged file still stops it here.
    set_install_check_depth(INSTALL_CHECK_HEADERS);
    if (int started = start_up(); started != 0) {
        if (started < 0) std::fprintf(stderr, "zentrigon-run: the media platform could not start\n");
        return 1;
    }
    game.invulnerable_cheat = options.invulnerable ? 1 : 0;

    if (options.flow) {
        game.difficulty = options.difficulty;
        run_game();
    } else {
        run_single_play();
    }
    if (!options.record_file.empty() && !write_replay_file(options.record_file))
        std::fprintf(stderr, "zentrigon-run: could not write %s\n", options.record_file.c_str());

    double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf("{\"event\":\"summary\",\"frames\":%ld,\"result\":%d,\"score\":%d,\"checksum\":\"%08x\","
                "\"wall_s\":%.3f,\"fps\":%.1f}\n",
                frames_run, game.result, game.total_score, state_checksum(), wall_s,
                wall_s > 0 ? double(frames_run) / wall_s : 0.0);
    std::fflush(stdout);
    if (!options.flow) clear_all_lists();
    shut_down();
    return 0;
}
