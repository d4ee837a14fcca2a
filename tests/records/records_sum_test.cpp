// The replay's ".sum" file: written and read back exactly, anything malformed refused, and the
// clear tally's live fire presses noted in a recording and given back in a verification.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "records/replay_sum.h"

namespace {

// Checks the replay sum as text and as a live recorder. The sample is formatted and parsed back
// whole, then spoiled in one place at a time to see it refused. The last test drives the recorder
// in frame order: begin_play_sum starts a count, tally_fire_input reads a press for the coming
// frame, and note_play_frame closes that frame. Presses noted in the first pass are then fed back
// as a script in the second.
ReplaySum sample_sum() {
    ReplaySum s;
    s.difficulty = 3;
    s.invulnerable = 1;
    s.frames = 900;
    s.stopped = 0;
    s.score = 123450;
    s.result = 2;
    // Letters among the digits let the malformed rows try capitals, and the set top bit would
    // expose a signed conversion.
    s.checksum = 0x89abcdef;
    s.windows = {0x00000001, 0xfedcba98, 0x12345678};
    // Presses must ascend and stay within the 900 frames; the malformed rows break each rule in
    // turn.
    s.tally_fire = {610, 620, 899};
    return s;
}

}  // namespace

TEST(RecordsSum, FormatsAndParsesBack) {
    const ReplaySum s = sample_sum();
    ReplaySum back;
    ASSERT_TRUE(parse_replay_sum(format_replay_sum(s), &back));
    EXPECT_EQ(back.difficulty, 3);
    EXPECT_EQ(back.invulnerable, 1);
    EXPECT_EQ(back.frames, 900);
    EXPECT_EQ(back.score, 123450);
    EXPECT_EQ(back.result, 2);
    EXPECT_EQ(back.checksum, 0x89abcdefu);
    EXPECT_EQ(back.windows, s.windows);
    EXPECT_EQ(back.tally_fire, s.tally_fire);
}

TEST(RecordsSum, RefusesMalformedText) {
    const std::string good = format_replay_sum(sample_sum());
    // Each call spoils a fresh copy at the first match. The searched text must occur in the
    // sample, otherwise find gives npos and replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"another file's first line", replaced("zentrigon-sum 1", "zentrigon-sum 2")},
        {"difficulty out of range", replaced("difficulty 3", "difficulty 4")},
        {"a field missing", replaced("stopped 0\n", "")},
        {"a checksum too short", replaced("89abcdef", "89abcde")},
        {"a checksum in capitals", replaced("89abcdef", "89ABCDEF")},
        {"more windows than the frames hold", replaced("windows 3", "windows 4")},
        {"a window missing", replaced(" 12345678", "")},
        {"tally presses out of order", replaced("610 620", "620 610")},
        {"a tally press past the end", replaced("899", "901")},
        {"a count far too large", replaced("tally_fire 3", "tally_fire 99999999999")},
        {"something after the end", good + "extra\n"},
        {"binary bytes", std::string("\x00\xff\x13", 3)},
    };
    for (const auto& r : rows) {
        ReplaySum out;
        EXPECT_FALSE(parse_replay_sum(r.text, &out)) << r.what;
    }
}

TEST(RecordsSum, TallyPressesNotedThenReplayed) {
    // There is no fixture here to restore the global session, so the test puts it back itself.
    const GameSession saved = game;
    game = GameSession{};
    begin_play_sum();
    // Play frames 1..3 pass; the tally then reads fire at frames 4..9 as below.
    for (int f = 0; f < 3; ++f) note_play_frame();
    const int live[] = {0, 1, 1, 0, 0, 1};
    std::vector<int> read;
    for (int bit : live) {
        // The read comes before the frame is noted, so after three noted frames the first bit
        // belongs to frame 4.
        read.push_back(tally_fire_input(bit));
        note_play_frame();
    }
    EXPECT_EQ(read, std::vector<int>(live, live + 6)) << "a recording passes the live press through";
    // A copy, so that the next begin_play_sum() cannot alter the script.
    const std::vector<int32_t> changes = play_sum().tally_fire;
    // Only changes of level are kept: fire goes down at 5, up at 7 and down again at 9.
    EXPECT_EQ(changes, (std::vector<int32_t>{5, 7, 9}));

    // The verification reads the recorded presses whatever is held now.
    begin_play_sum();
    set_tally_fire_script(&changes);
    for (int f = 0; f < 3; ++f) note_play_frame();
    read.clear();
    for (int i = 0; i < 6; ++i) {
        read.push_back(tally_fire_input(1));
        note_play_frame();
    }
    // Detached before the local vector goes out of scope.
    set_tally_fire_script(nullptr);
    EXPECT_EQ(read, std::vector<int>(live, live + 6));
    game = saved;
}
