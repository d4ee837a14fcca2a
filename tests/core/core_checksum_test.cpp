// The state checksum sees every value that decides the game's future, and nothing else.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "core/checksum.h"
#include "stage/state_checksum.h"
#include "core/spawn.h"
#include "core_fixture.h"

using CoreChecksum = CoreState;

// Bytes of GameSession that belong to members: a default-constructed session over 0x00 and over
// 0xFF differs only in its padding.
static std::vector<bool> member_bytes() {
    alignas(GameSession) unsigned char a[sizeof(GameSession)], b[sizeof(GameSession)];
    std::memset(a, 0x00, sizeof a);
    std::memset(b, 0xFF, sizeof b);
    new (a) GameSession;
    new (b) GameSession;
    std::vector<bool> used(sizeof(GameSession));
    for (size_t i = 0; i < sizeof(GameSession); ++i) used[i] = a[i] == b[i];
    // Where the input comes from is not state: a replay hashes like the play it recorded.
    for (size_t i = 0; i < sizeof(GameSession::play_mode); ++i) used[offsetof(GameSession, play_mode) + i] = false;
    // Nor are the records read from the working folder: they never steer a play.
    for (size_t i = 0; i < sizeof(GameSession::hiscore); ++i) used[offsetof(GameSession, hiscore) + i] = false;
    for (size_t i = 0; i < sizeof(GameSession::reached_stage); ++i)
        used[offsetof(GameSession, reached_stage) + i] = false;
    // Nor is the sound setting from that folder.
    for (size_t i = 0; i < sizeof(GameSession::sound_on); ++i) used[offsetof(GameSession, sound_on) + i] = false;
    // Nor is the title's menu position, kept through a play the title started.
    for (size_t i = 0; i < sizeof(GameSession::sub_screen); ++i)
        used[offsetof(GameSession, sub_screen) + i] = false;
    // The trainer's pace changes the timing only; its hit count is checked in a trainer play below.
    for (size_t i = 0; i < sizeof(GameSession::trainer_speed); ++i)
        used[offsetof(GameSession, trainer_speed) + i] = false;
    for (size_t i = 0; i < sizeof(GameSession::trainer_hits); ++i)
        used[offsetof(GameSession, trainer_hits) + i] = false;
    // Nor are the stage-select menu's choices (the play's rank and partner follow from them) or
    // the game-wide talk counters, which pick dialogue lines and carry over from earlier plays.
    const struct { size_t at, size; } menu_and_talk[] = {
        {offsetof(GameSession, select_rank), sizeof(GameSession::select_rank)},
        {offsetof(GameSession, select_partner), sizeof(GameSession::select_partner)},
        {offsetof(GameSession, talk_count), sizeof(GameSession::talk_count)},
    };
    for (const auto& m : menu_and_talk)
        for (size_t i = 0; i < m.size; ++i) used[m.at + i] = false;
    // The input counts by its byte alone (the low one, on this little-endian layout).
    for (size_t i = 1; i < sizeof(GameSession::input); ++i) used[offsetof(GameSession, input) + i] = false;
    return used;
}

// The hash step takes shortcuts over zero high bytes; every recorded sum holds the value of
// eight bytes hashed one by one, so the two must agree for every kind of value.
TEST(CoreChecksumStep, ShortcutsHashAsEightBytesOneByOne) {
    auto byte_by_byte = [](uint32_t h, int64_t value) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
            h *= 16777619u;
        }
        return h;
    };
    const int64_t values[] = {
        0, 1, 255, 256, 65535, 0x7fffffff,            // zero and small: the high four bytes are zero
        0x80000000LL, 0xffffffffLL,                   // the largest with zero high bytes
        0x100000000LL, 0x1234567800000000LL,          // a high byte set, the low four zero
        -1, -2, -256, INT32_MIN, INT64_MIN, INT64_MAX, // negative: the high bytes are 0xff
    };
    for (uint32_t start : {kFnvBasis, 0u, 0xdeadbeefu})
        for (int64_t v : values) EXPECT_EQ(fnv_add(start, v), byte_by_byte(start, v)) << v << " from " << start;
}

TEST_F(CoreChecksum, EverySessionValueCounts) {
    const std::vector<bool> used = member_bytes();
    const uint32_t base = state_checksum();
    auto* bytes = reinterpret_cast<unsigned char*>(&game);
    for (size_t i = 0; i < sizeof(GameSession); ++i) {
        if (!used[i]) continue;
        const unsigned char old = bytes[i];
        bytes[i] = static_cast<unsigned char>(old ^ 0x01);
        EXPECT_NE(state_checksum(), base) << "session byte " << i
                                          << " is not in the checksum: add the new member to it";
        bytes[i] = old;
    }
    EXPECT_EQ(state_checksum(), base);
    // A normal play hashes as it did before the trainer existed; a trainer play counts its hits.
    game.trainer_hits = 3;
    EXPECT_EQ(state_checksum(), base) << "outside the trainer the count is not state";
    game.trainer = 1;
    const uint32_t trainer_base = state_checksum();
    game.trainer_hits = 4;
    EXPECT_NE(state_checksum(), trainer_base);
}

TEST_F(CoreChecksum, SameStateSameValueAndListsCount) {
    spawn_enemy(&enemy_list, 1, px(10), 0, 512);
    spawn_enemy(&enemy_list, 2, px(20), 0, 512);
    const uint32_t a = state_checksum();
    EXPECT_EQ(state_checksum(), a);

    // The same records in another order are another state.
    GameObject* first = enemy_list.head;
    unlink_object(&enemy_list, first);
    append_object(&enemy_list, first);
    EXPECT_NE(state_checksum(), a);

    // An equal state rebuilt at other addresses gives the same value.
    clear_all_lists();
    seed_random(1);
    spawn_enemy(&enemy_list, 1, px(10), 0, 512);
    spawn_enemy(&enemy_list, 2, px(20), 0, 512);
    EXPECT_EQ(state_checksum(), a);

    const struct { const char* what; void (*change)(); } changes[] = {
        {"a record field", [] { enemy_list.tail->work[6] = 1; }},
        {"a layer", [] { enemy_list.head->layer_dy[3] = 1; }},
        {"the ship", [] { player.hp = 1; }},
        {"the random seed", [] { game_rand(); }},
        {"a popup", [] { spawn_popup(0, 0, 2, 0); }},
        {"a marker", [] { spawn_marker(0, 0, 1); }},
        {"a scenery piece", [] { spawn_scenery(0, 0, 1); }},
        {"an effect", [] { spawn_explosion(&effect_list, 0, 0, 0, 0, 0); }},
        {"moving an enemy into the boss list", [] {
             GameObject* e = enemy_list.tail;
             unlink_object(&enemy_list, e);
             append_object(&boss_list, e);
         }},
    };
    for (const auto& c : changes) {
        const uint32_t before = state_checksum();
        c.change();
        EXPECT_NE(state_checksum(), before) << c.what;
    }
}

TEST_F(CoreChecksum, ParentsCountByPlaceNotAddress) {
    GameObject* boss = spawn_boss(&boss_list, 1, 0, 0, 512);
    spawn_boss(&boss_list, 2, 0, 0, 512);
    GameObject* part = spawn_boss_part(&boss_part_list, 1, 0, 0, 512, boss);
    const uint32_t a = state_checksum();
    part->parent = boss->next;
    EXPECT_NE(state_checksum(), a);
    part->parent = boss;
    EXPECT_EQ(state_checksum(), a);
}

// A replay is verified by its checksum: the mode that feeds the input must not change it.
TEST_F(CoreChecksum, PlayModeAndRecordsDoNotCount) {
    game.play_mode = PLAY_NORMAL;
    const uint32_t normal = state_checksum();
    game.play_mode = PLAY_REPLAY;
    EXPECT_EQ(state_checksum(), normal);
    // Records left in the working folder by an earlier run must not change a play's checksum.
    game.hiscore[1] = 123450;
    game.reached_stage[1] = 6;
    game.sound_on = 0;
    EXPECT_EQ(state_checksum(), normal);
    // A play started from the title's difficulty menu hashes like one started bare.
    game.sub_screen = 2;
    EXPECT_EQ(state_checksum(), normal);
}

// Live play keeps the device's value (160 for bit 7 with fire and special, and buttons above the
// byte); a replay widens the signed byte (-96). Both are the same frame's input.
TEST_F(CoreChecksum, InputHashesAsItsByte) {
    game.input = 0xB0;
    const uint32_t live = state_checksum();
    game.input = static_cast<int8_t>(0xB0);
    EXPECT_EQ(state_checksum(), live);
    game.input = 0x800 | 0xB0;
    EXPECT_EQ(state_checksum(), live);
    game.input = 0x30;
    EXPECT_NE(state_checksum(), live);
}
