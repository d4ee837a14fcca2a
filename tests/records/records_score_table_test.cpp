// The table of the ten best plays per difficulty: order, the cut at ten, broken files, and
// which plays it takes.
#include "app/app.h"
#include "app/frontend_fixture.h"
#include "records/score_table.h"

namespace frontend_test {
namespace {

// Exercises the score table from insertion to file. The first two tests work on local ScoreTable
// values: one through add_to_score_table, the other through parse_score_table and
// format_score_table on text. The last uses the shared score_table: record_play_in_score_table
// builds a row from the game session and writes scores.txt, and load_score_table reads that file
// back. Its session fields must therefore be set before each play is recorded, and the shared
// table is emptied at both ends so that rows do not pass between tests.
ScoreRow row(int32_t score, int32_t stage = 1, int32_t partner = 0, const char* date = "2026-01-02") {
    ScoreRow r;
    r.score = score;
    r.stage = stage;
    r.partner = partner;
    std::snprintf(r.date, sizeof r.date, "%s", date);
    return r;
}

TEST(ScoreTable, KeepsTheTenBestInOrder) {
    ScoreTable t;
    // Twelve plays in a jumbled order; 500 twice (the later one goes below the earlier).
    const int32_t scores[] = {300, 900, 100, 500, 1200, 50, 700, 500, 1100, 20, 800, 600};
    // The tenth play, 20, fills the table; 800 then pushes out 20, and 600 pushes out 50.
    for (int32_t s : scores) add_to_score_table(t, NORMAL, row(s, 2, 1));
    ASSERT_EQ(t.count[NORMAL], kScoreTableRows);
    const int32_t best[kScoreTableRows] = {1200, 1100, 900, 800, 700, 600, 500, 500, 300, 100};
    for (int i = 0; i < kScoreTableRows; i++) EXPECT_EQ(t.rows[NORMAL][i].score, best[i]) << "place " << i;
    EXPECT_EQ(add_to_score_table(t, NORMAL, row(100)), -1) << "a tie with the tenth does not push it out";
    // The result is the zero-based place taken. 101 beats the tenth score, 100, and lands at 9;
    // 5000 then goes in at 0.
    EXPECT_EQ(add_to_score_table(t, NORMAL, row(101)), 9);
    EXPECT_EQ(add_to_score_table(t, NORMAL, row(5000)), 0);
    EXPECT_EQ(t.count[EASY] + t.count[HARD] + t.count[SUPER_HARD], 0) << "each difficulty has its own table";
    // Difficulties run from 0 to 3, so 4 has no table and gives the same -1 as a score that is too
    // low.
    EXPECT_EQ(add_to_score_table(t, 4, row(1)), -1);
}

TEST(ScoreTable, BrokenLinesAreSkippedAndTheRestRoundTrips) {
    // Fields are difficulty, score, stage, partner and date. The 5000 play comes before the 7000
    // one here, yet the parsed table must put 7000 first.
    const std::string text =
        "# a comment line\n"
        "1 5000 3 2 2026-03-04\n"
        "1 7000 7 4 2026-03-05\r\n"      // an all clear, Windows line end
        "1 6000 3 2\n"                   // no date
        "1 abc 3 2 2026-03-04\n"
        "9 100 1 0 2026-03-04\n"         // no such difficulty
        "0 100 8 0 2026-03-04\n"         // no such stage
        "0 100 1 5 2026-03-04\n"         // no such partner
        "0 -5 1 0 2026-03-04\n"
        "0 99999999999 1 0 2026-03-04\n"
        "0 100 1 0 2026-3-4\n"
        "0 100 1 0 2026-03-04 extra\n"
        "3 42 6 0 2025-12-31\n"
        "\x01\x02\xff garbage";
    ScoreTable t;
    parse_score_table(text, t);
    ASSERT_EQ(t.count[NORMAL], 2);
    EXPECT_EQ(t.rows[NORMAL][0].score, 7000);
    EXPECT_EQ(t.rows[NORMAL][0].stage, kAllClearStage);
    EXPECT_EQ(t.rows[NORMAL][0].partner, PARTNER_DRILL);
    EXPECT_STREQ(t.rows[NORMAL][1].date, "2026-03-04");
    // The broken lines starting with 0 would all land in EASY, so a zero count shows that each was
    // dropped.
    EXPECT_EQ(t.count[EASY], 0);
    ASSERT_EQ(t.count[SUPER_HARD], 1);
    EXPECT_EQ(t.rows[SUPER_HARD][0].score, 42);

    ScoreTable again;
    parse_score_table(format_score_table(t), again);
    EXPECT_EQ(format_score_table(again), format_score_table(t));
}

using ScoreTableFile = FrontEnd;

TEST_F(ScoreTableFile, FinishedNormalPlaysAreKeptInTheRecordsFolder) {
    score_table = ScoreTable{};
    game.difficulty = HARD;
    game.loaded_stage = 3;
    game.total_score = 4321;
    game.lost_partner = PARTNER_NEEDLE;
    const struct {
        int32_t mode, result;
        bool kept;
        const char* what;
    } cases[] = {
        {PLAY_NORMAL, RESULT_PLAYING, false, "a play given up with Space"},
        {PLAY_REPLAY, RESULT_GAME_OVER, false, "a replay"},
        {PLAY_SELECT, RESULT_GAME_OVER, false, "a stage-select play"},
        {PLAY_NORMAL, RESULT_GAME_OVER, true, "a game over"},
    };
    // Each refused case differs from the accepted one in a single field, either the mode or the
    // result.
    for (const auto& c : cases) {
        game.play_mode = c.mode;
        game.result = c.result;
        const int before = score_table.count[HARD];
        record_play_in_score_table();
        EXPECT_EQ(score_table.count[HARD] - before, c.kept ? 1 : 0) << c.what;
    }
    ASSERT_TRUE(exists("scores.txt"));
    const ScoreRow& r = score_table.rows[HARD][0];
    EXPECT_EQ(r.stage, 3);
    EXPECT_EQ(r.partner, PARTNER_NEEDLE);
    EXPECT_EQ(std::strlen(r.date), 10u);

    // A damaged file: what still reads as plays stays, and the next play is added to it.
    write_file("scores.txt", read_file("scores.txt") + "2 oops\n\0\0\0");
    // The play is already in memory as well as in the file, so a count of 1 shows that loading
    // does not add to the rows held.
    load_score_table();
    EXPECT_EQ(score_table.count[HARD], 1);
    game.result = RESULT_ALL_CLEAR;
    game.total_score = 9000;
    // lost_partner is still PARTNER_NEEDLE, so reading PARTNER_ROCKET back shows that an all clear
    // records the docked partner, where the game over recorded the lost one.
    game.docked_partner = PARTNER_ROCKET;
    record_play_in_score_table();
    load_score_table();
    ASSERT_EQ(score_table.count[HARD], 2);
    EXPECT_EQ(score_table.rows[HARD][0].stage, kAllClearStage);
    EXPECT_EQ(score_table.rows[HARD][0].partner, PARTNER_ROCKET);
    EXPECT_EQ(read_record_value("score2.dat"), 0) << "the best-score file is not touched";
    score_table = ScoreTable{};
}

}  // namespace
}  // namespace frontend_test
