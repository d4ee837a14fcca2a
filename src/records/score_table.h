// The ten best plays of each difficulty, beside the one best score of the score files: score,
// stage reached, partner and date, kept in "scores.txt" in the records folder. One play a line,
// "difficulty score stage partner date"; lines that do not read as a play are skipped.
#pragma once
#include <cstdint>
#include <string>

constexpr int kScoreTableRows = 10;
constexpr int kAllClearStage = 7;   // the stage column of a play that cleared every stage

struct ScoreRow {
    int32_t score = 0;
    int32_t stage = 0;       // 1..6 reached, or kAllClearStage
    int32_t partner = 0;     // PartnerKind flying at the end
    char date[11] = "";      // YYYY-MM-DD
};

struct ScoreTable {
    ScoreRow rows[4][kScoreTableRows];
    int count[4] = {};
};

extern ScoreTable score_table;

// Puts a play in its place (higher scores first; an equal score goes below the older play).
// Returns its place 0..9, or -1 when it is not among the ten best.
int add_to_score_table(ScoreTable& table, int difficulty, const ScoreRow& row);
// The plays of a table's text; false when a line is neither blank, a "#" comment nor a play
// (the plays that do read are kept in `out` all the same).
bool parse_score_table(const std::string& text, ScoreTable& out);
std::string format_score_table(const ScoreTable& table);

// The partner flying at the end of the play just ended (the one lost with the ship after a game
// over), 0 for none.
int partner_at_play_end();

// "scores.txt" into score_table (empty when missing or records are off).
void load_score_table();
// Writes score_table atomically; 0 on success, -1 when it could not be written.
int save_score_table();
// The play just ended as a row: its score, the stage it reached, its partner, today's date.
ScoreRow finished_play_row();
// The play just ended, with today's date, into score_table and its file. Only a finished normal
// play counts (a game over or an all clear); replays and stage select do not.
void record_play_in_score_table();
