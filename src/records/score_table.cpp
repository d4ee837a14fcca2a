#include "records/score_table.h"

#include <cstring>
#include <ctime>
#include <sstream>

#include "core/game_session.h"
#include "records/text_records.h"

ScoreTable score_table;

namespace {

bool table_parses(const std::string& text);
// Forty plays take two kilobytes; a far bigger file is not ours.
const TextRecordKind kScoreTableFile = {"scores.txt", 256 * 1024, table_parses};

bool valid_date(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

// One line as a play, or false when any field is missing, out of range or followed by more.
bool read_row(const std::string& line, int& difficulty, ScoreRow& row) {
    std::istringstream in(line);
    // Wider than the stored fields, so a score such as 3000000000 is read whole and rejected by
    // the range check instead of being narrowed.
    long long d, score, stage, partner;
    std::string date, extra;
    if (!(in >> d >> score >> stage >> partner >> date) || (in >> extra)) return false;
    if (d < 0 || d > 3 || score < 0 || score > INT32_MAX || stage < 1 || stage > kAllClearStage || partner < 0 ||
        partner > PARTNER_DRILL || !valid_date(date))
        return false;
    difficulty = (int)d;
    row.score = (int32_t)score;
    row.stage = (int32_t)stage;
    row.partner = (int32_t)partner;
    // valid_date has fixed the length at ten, so these eleven bytes are the date and its
    // terminator.
    std::memcpy(row.date, date.c_str(), sizeof row.date);
    return true;
}

bool blank_or_comment(const std::string& line) {
    for (char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

void today(char (&out)[11]) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
}

}  // namespace

int add_to_score_table(ScoreTable& table, int difficulty, const ScoreRow& row) {
    if (difficulty < 0 || difficulty > 3) return -1;
    ScoreRow* rows = table.rows[difficulty];
    int& count = table.count[difficulty];
    // With scores 500, 300, 100 and a new 300, the search stops at place 2, below the equal score.
    int place = 0;
    while (place < count && rows[place].score >= row.score) place++;
    if (place >= kScoreTableRows) return -1;
    // Three rows shift as far as index 3; a full table shifts only as far as index 9, dropping its
    // tenth row.
    const int last = count < kScoreTableRows ? count : kScoreTableRows - 1;
    for (int i = last; i > place; i--) rows[i] = rows[i - 1];
    rows[place] = row;
    if (count < kScoreTableRows) count++;
    return place;
}

bool parse_score_table(const std::string& text, ScoreTable& out) {
    out = ScoreTable{};
    std::istringstream in(text);
    std::string line;
    bool whole = true;
    while (std::getline(in, line)) {
        int difficulty = 0;
        ScoreRow row;
        if (read_row(line, difficulty, row)) add_to_score_table(out, difficulty, row);
        else if (!blank_or_comment(line)) whole = false;
    }
    return whole;
}

std::string format_score_table(const ScoreTable& table) {
    std::ostringstream out;
    out << "# ZENTRIGON best plays: difficulty score stage partner date\n";
    for (int d = 0; d < 4; d++)
        for (int i = 0; i < table.count[d]; i++) {
            const ScoreRow& r = table.rows[d][i];
            out << d << ' ' << r.score << ' ' << r.stage << ' ' << r.partner << ' ' << r.date << '\n';
        }
    return out.str();
}

namespace {

bool table_parses(const std::string& text) {
    ScoreTable unused;
    return parse_score_table(text, unused);
}

bool has_rows(const ScoreTable& t) { return t.count[0] + t.count[1] + t.count[2] + t.count[3] > 0; }

}  // namespace

// The plays that read, even from a damaged file (which is moved aside at the next save).
void load_score_table() {
    score_table = ScoreTable{};
    std::string text;
    read_text_record(kScoreTableFile, text);
    parse_score_table(text, score_table);
}

int save_score_table() { return write_text_record(kScoreTableFile, format_score_table(score_table)); }

int partner_at_play_end() {
    // A ship destroyed with its partner names the partner; a play still going (given up) the
    // partner docked.
    const int p = game.result != RESULT_GAME_OVER ? game.docked_partner
                  : game.lost_partner > 0         ? game.lost_partner
                                                  : 0;
    return p >= 0 && p <= PARTNER_DRILL ? p : 0;
}

ScoreRow finished_play_row() {
    ScoreRow row;
    row.score = game.total_score;
    const bool all_clear = game.result == RESULT_ALL_CLEAR;
    row.stage = all_clear ? kAllClearStage : game.loaded_stage;
    row.partner = partner_at_play_end();
    if (row.stage < 1 || row.stage > kAllClearStage) row.stage = 1;
    today(row.date);
    return row;
}

void record_play_in_score_table() {
    if (game.play_mode != PLAY_NORMAL || game.trainer) return;
    if (game.result != RESULT_GAME_OVER && game.result != RESULT_ALL_CLEAR) return;
    const ScoreRow row = finished_play_row();
    // Under the folder's lock the play joins the table saved now, with the plays other copies
    // of the game added since this one started; the table in memory stands in only when the
    // file is gone or nothing of it reads.
    RecordsLock lock;
    std::string text;
    const RecordState state = read_text_record(kScoreTableFile, text);
    ScoreTable saved;
    parse_score_table(text, saved);
    if (state == RECORD_OK || has_rows(saved)) score_table = saved;
    if (add_to_score_table(score_table, game.difficulty, row) >= 0) save_score_table();
}
