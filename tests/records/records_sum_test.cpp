// The replay's ".sum" file: written and read back exactly, anything malformed refused, and the
// clear tally's live fire presses noted in a recording and given back in a verification.
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "stage/state_checksum.h"
#include "records/replay_sum.h"

namespace {

// Checks the text form of a play's sum, its pairing with replay bytes and its log of fire presses.
// A hand-filled sample goes out through format_replay_sum and back through parse_replay_sum, and
// many of the refusal cases spoil that same good text with one edit. Pairing works on raw bytes,
// by hash and length. The last test drives the global session and play sum, where begin_play_sum
// has to come before the frames are noted.
ReplaySum sample_sum() {
    ReplaySum s;
    s.rules = 7;
    // The dot, dash, underscore and plus must all pass as build id characters; the refusal rows
    // show that a space, a quote or a length of 65 does not.
    s.build = "v1.2-3-gabc_d+e";
    s.names_replay = true;
    s.replay_length = 216000;
    s.replay_hash = 0x0123456789abcdefull;
    s.difficulty = 3;
    s.invulnerable = 1;
    s.frames = 900;
    s.stopped = 0;
    s.score = 123450;
    s.result = 2;
    s.checksum = 0x89abcdef;
    // The second value is above 0x7fffffff, so a reader that went through signed 32-bit numbers
    // would lose it.
    s.windows = {0x00000001, 0xfedcba98, 0x12345678};
    // Presses must ascend and stay within the frame count: 899 fits in 900, while the refusal rows
    // swap 610 with 620 and raise 899 to 901.
    s.tally_fire = {610, 620, 899};
    return s;
}

}  // namespace

TEST(RecordsSum, FormatsAndParsesBack) {
    const ReplaySum s = sample_sum();
    ReplaySum back;
    ASSERT_TRUE(parse_replay_sum(format_replay_sum(s), &back));
    EXPECT_EQ(back.rules, 7);
    EXPECT_EQ(back.build, s.build);
    EXPECT_TRUE(back.names_replay);
    EXPECT_EQ(back.replay_length, 216000);
    EXPECT_EQ(back.replay_hash, 0x0123456789abcdefull);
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
    // Edits the first match in a fresh copy, so no row sees another row's damage. If the wanted
    // text is absent, find gives npos and replace throws std::out_of_range, so a row that no
    // longer fits the format fails instead of passing unedited.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The binary row passes its length of 3 explicitly; built from the bare literal, the string
    // would end at the leading zero byte and merely repeat the empty case.
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"another file's first line", replaced("zentrigon-sum 2", "zentrigon-sum 3")},
        {"the rules line missing", replaced("rules 7\n", "")},
        {"rules version 0", replaced("rules 7", "rules 0")},
        {"a build id with a space", replaced("v1.2-3-gabc_d+e", "v1 2")},
        {"a build id with a quote", replaced("v1.2-3-gabc_d+e", "v1\"2")},
        {"a build id too long", replaced("v1.2-3-gabc_d+e", std::string(65, 'a'))},
        {"a replay hash too short", replaced("0123456789abcdef", "0123456789abcde")},
        {"a negative replay length", replaced("replay 216000", "replay -1")},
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

// A sum from before the rules version (first line "zentrigon-sum 1", no rules, build or replay
// line) still reads: as rules version 1, naming no replay.
TEST(RecordsSum, OldSumsReadAsTheFirstRulesVersion) {
    const std::string old_sum =
        "zentrigon-sum 1\ndifficulty 2\ninvulnerable 0\nframes 600\nstopped 0\nscore 50\nresult 1\n"
        "checksum 0000abcd\ntally_fire 0\nwindows 2 00000001 00000002\n";
    ReplaySum s;
    ASSERT_TRUE(parse_replay_sum(old_sum, &s));
    EXPECT_EQ(s.rules, kFirstRulesVersion);
    EXPECT_FALSE(s.names_replay);
    EXPECT_EQ(s.difficulty, 2);
    EXPECT_EQ(s.windows, (std::vector<uint32_t>{1, 2}));
    const uint8_t bytes[3] = {1, 2, 3};
    // With names_replay false there is nothing to compare, so the answer is SUM_UNNAMED rather
    // than SUM_STALE.
    EXPECT_EQ(sum_pairing(s, bytes, 3), SUM_UNNAMED);
}

// A sum pairs only with the very bytes it was saved with.
TEST(RecordsSum, PairsWithItsReplayByHashAndLength) {
    std::vector<uint8_t> replay(1000, 16);
    ReplaySum s;
    s.names_replay = true;
    s.replay_length = 1000;
    s.replay_hash = replay_hash_of(replay.data(), replay.size());
    EXPECT_EQ(sum_pairing(s, replay.data(), replay.size()), SUM_PAIRED);
    std::vector<uint8_t> changed = replay;
    // Turns the last byte from 16 into 17 and leaves the length at 1000, so only the hash can tell
    // the two apart.
    changed[999] ^= 1;
    EXPECT_EQ(sum_pairing(s, changed.data(), changed.size()), SUM_STALE) << "one bit of the last byte";
    EXPECT_EQ(sum_pairing(s, replay.data(), 999), SUM_STALE) << "one byte short";
    // The hash is FNV-1a 64 as written (other tools recompute it): "a" hashes to af63dc4c8601ec8c.
    const uint8_t a = 'a';
    EXPECT_EQ(replay_hash_of(&a, 1), 0xaf63dc4c8601ec8cull);
}

TEST(RecordsSum, TallyPressesNotedThenReplayed) {
    // The session is global, so it is put back at the end to keep this test from leaking into
    // others.
    const GameSession saved = game;
    game = GameSession{};
    begin_play_sum();
    // Play frames 1..3 pass; the tally then reads fire at frames 4..9 as below.
    for (int f = 0; f < 3; ++f) note_play_frame(state_checksum);
    const int live[] = {0, 1, 1, 0, 0, 1};
    std::vector<int> read;
    for (int bit : live) {
        // The press is read before its frame is noted: after three noted frames, the first read
        // belongs to frame 4.
        read.push_back(tally_fire_input(bit));
        note_play_frame(state_checksum);
    }
    EXPECT_EQ(read, std::vector<int>(live, live + 6)) << "a recording passes the live press through";
    const std::vector<int32_t> changes = play_sum().tally_fire;
    // Only changes are stored, starting from released: down at 5, up at 7, down again at 9.
    EXPECT_EQ(changes, (std::vector<int32_t>{5, 7, 9}));

    // The verification reads the recorded presses whatever is held now.
    begin_play_sum();
    set_tally_fire_script(&changes);
    for (int f = 0; f < 3; ++f) note_play_frame(state_checksum);
    read.clear();
    for (int i = 0; i < 6; ++i) {
        // Fire is passed as held on each frame, so the zeros expected at frames 4, 7 and 8 can
        // come only from the script.
        read.push_back(tally_fire_input(1));
        note_play_frame(state_checksum);
    }
    // Ends the script before the local vector it was given goes out of scope.
    set_tally_fire_script(nullptr);
    EXPECT_EQ(read, std::vector<int>(live, live + 6));
    game = saved;
}
