// The board's page: readable without scripts, every name escaped.
#include <ctime>
#include <sstream>

#include "board.h"

namespace {

// Builds the board's HTML as one string: the queue's counts, a link to the browser build if one is
// loaded, and a table of the best verified plays for each difficulty. render_page writes the frame
// and calls table_for once per difficulty, each call asking the store for its own rows. Nothing is
// kept between requests, so each page shows the store as it is at that moment. This array is
// indexed by the difficulty number, 0 to 3.
const char* const kDifficultyNames[4] = {"EASY", "NORMAL", "HARD", "SUPER HARD"};
// Indexed by the run's partner number; entry 0 also serves for numbers outside the list.
const char* const kPartnerNames[5] = {"-", "rocket", "needle", "thunder", "drill"};
constexpr int kPageRows = 50;

// The day in UTC, so the page does not depend on the server's time zone: 86400 gives 1970-01-02.
std::string date_of(int64_t t) {
    const time_t when = time_t(t);
    tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// Stages from 7 up are shown as ALL, so 6 gives "6" and 7 gives "ALL".
std::string stage_of(const RunInfo& r) { return r.stage >= 7 ? "ALL" : std::to_string(r.stage); }

// Appends one section. The difficulty must be 0 to 3, as it indexes the names unchecked.
void table_for(std::ostringstream& o, Board& board, int difficulty) {
    const auto rows = store_top(*board.store, difficulty, kPageRows);
    o << "<section><h2>" << kDifficultyNames[difficulty] << "</h2>\n";
    if (rows.empty()) {
        o << "<p class=\"empty\">No verified plays yet.</p></section>\n";
        return;
    }
    o << "<table><thead><tr><th>rank</th><th>name</th><th>score</th><th>stage</th><th>partner</th>"
         "<th>date</th><th>replay</th></tr></thead><tbody>\n";
    // The rank is the row's place in the store's order, so equal scores get different ranks and
    // the run with the lower id comes first.
    int rank = 0;
    for (const RunInfo& r : rows) {
        ++rank;
        // Keeps the index inside the five names whatever the row holds.
        const int partner = r.partner >= 0 && r.partner <= 4 ? r.partner : 0;
        // The name is the only free text in a row and has to be escaped; the other cells are
        // numbers, fixed names or a formatted date.
        o << "<tr><td>" << rank << "</td><td>" << html_escape(r.name) << "</td><td class=\"n\">" << r.score
          << "</td><td>" << stage_of(r) << "</td><td>" << kPartnerNames[partner] << "</td><td>"
          << date_of(r.created_at) << "</td><td><a href=\"/replays/" << r.id << ".dat\">replay</a> <a href=\"/replays/"
          << r.id << ".sum\">sum</a></td></tr>\n";
    }
    o << "</tbody></table></section>\n";
}

}  // namespace

std::string render_page(Board& board) {
    // Read in a separate query from the tables, so a verdict stored in between can show in a table
    // and not yet in these counts.
    const QueueCounts counts = store_counts(*board.store);
    std::ostringstream o;
    o << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>ZENTRIGON board</title><style>"
         "body{background:#0b1020;color:#d8e2f0;font:15px/1.4 sans-serif;margin:2em auto;max-width:60em;padding:0 1em}"
         "h1{color:#7fd4ff;letter-spacing:.2em}h2{color:#ffb35c;border-bottom:1px solid #334;margin-top:1.6em}"
         "table{border-collapse:collapse;width:100%;table-layout:fixed}th,td{padding:.25em .6em;text-align:left;"
         "overflow:hidden;text-overflow:ellipsis;white-space:nowrap}"
         "th:nth-child(1){width:4em}th:nth-child(2){width:11em}th:nth-child(3){width:7em}"
         "th:nth-child(4){width:4em}th:nth-child(5){width:6em}th:nth-child(6){width:7em}"
         "th{color:#8899aa;font-weight:normal}tbody tr:nth-child(odd){background:#141b30}"
         "td.n,th:nth-child(3){text-align:right;font-variant-numeric:tabular-nums}a{color:#7fd4ff}.empty{color:#8899aa}"
         ".counts{color:#aab}.play{font-size:1.1em}</style></head><body>\n"
         "<h1>ZENTRIGON</h1><p>Every play on this board was re-played by the game's own verifier before it was "
         "ranked: the score, the stage and the partner are the verifier's, not the upload's.</p>\n"
      << (board.web.files.empty() ? ""
          : board.web.uploads ? "<p class=\"play\"><a href=\"play/\">Play ZENTRIGON in this browser</a>: a finished "
                                 "play can be uploaded to this board from its score screen or its replay list.</p>\n"
                               : "<p class=\"play\"><a href=\"play/\">Play ZENTRIGON in this browser</a>.</p>\n")
      << "<p class=\"counts\">" << counts.verified << " verified, " << counts.pending << " pending, "
      << counts.rejected << " rejected.</p>\n";
    // The bound has to match the four entries of kDifficultyNames.
    for (int d = 0; d < 4; ++d) table_for(o, board, d);
    o << "</body></html>\n";
    return o.str();
}
