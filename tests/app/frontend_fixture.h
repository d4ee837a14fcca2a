// A headless kit in a fresh working directory (records and replays land there), with fresh
// game values and a per-frame input script, for the title, the scenes, the records and the
// game flow.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "records/options.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/input.h"
#include "platform/media.h"
#include "core/sound.h"
#include "records/records.h"

namespace frontend_test {

// What the devices report from a frame on: pad bits (InputBits) and InjectedKey flags.
struct Held {
    int bits = 0;
    int keys = 0;
};

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zentrigon-frontend-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        set_records_folder(".");
        game = GameSession{};
        options = default_options();
        options.how_to_play_offered = 1;   // a player past the first play: the title is not held up
        latch_a = latch_up = latch_down = latch_left = latch_right = 0;
        std::memset(replay_buffer, 0, sizeof replay_buffer);
        std::memcpy(replay_buffer, "0000", 4);
        build_trig_tables();   // as start-up does: every test may run in a process of its own
        set_headless(1);
        ASSERT_EQ(kit_init(), 0);
        // No pictures or sounds here: the scenes must run the same without them.
        set_data_dir(dir.c_str());
        load_sound_catalogue();
        current = this;
        set_frame_hook(&on_frame);
        set_injected_input(0, 0);
    }
    void TearDown() override {
        set_frame_hook(nullptr);
        release_sound_catalogue();
        kit_end();
        current = nullptr;
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // input(n) gives what is held after n presented frames (n = 0: before the first).
    void script(std::function<Held(int)> input, int frame_cap = 20000) {
        this->input = std::move(input);
        cap = frame_cap;
        presented = 0;
        apply(0);
    }
    // Called after every presented frame with the count so far, before the next input.
    std::function<void(int)> watch;
    int presented = 0;

    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    std::string dir;

private:
    void apply(int n) {
        Held h = input ? input(n) : Held{};
        set_injected_input(h.bits, h.keys);
    }
    static void on_frame(int) {
        FrontEnd* t = current;
        if (!t) return;
        t->presented++;
        if (t->watch) t->watch(t->presented);
        if (t->presented >= t->cap) inject_window_close();   // a runaway scene ends here
        t->apply(t->presented);
    }
    static inline FrontEnd* current = nullptr;
    std::filesystem::path home;
    std::function<Held(int)> input;
    int cap = 20000;
};

// A press of button A on exactly the frames [from, to).
inline Held a_between(int n, int from, int to) { return {n >= from && n < to ? IN_A : 0, 0}; }

}  // namespace frontend_test
