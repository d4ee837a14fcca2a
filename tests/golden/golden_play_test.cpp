// The golden plays: fixed plays (tests/golden/plays.txt) whose stage ends and summary must come
// out exactly as recorded. Any difference is a changed rule of play; scripts/golden.sh --write
// records a deliberate one, together with a raised rules version.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/rules_version.h"

namespace {

const std::string kGoldenDir = ZENTRIGON_SOURCE_DIR "/tests/golden";

struct GoldenPlay {
    std::string name;
    std::string args;
    std::vector<std::string> expected;   // the runner's lines, timings left out
};

struct GoldenFile {
    int rules = -1;
    std::vector<GoldenPlay> plays;
};

// A failing play is named, not dumped as bytes.
void PrintTo(const GoldenPlay& p, std::ostream* os) { *os << p.name; }

GoldenFile read_golden_file() {
    GoldenFile f;
    std::ifstream in(kGoldenDir + "/plays.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("rules ", 0) == 0) {
            f.rules = std::stoi(line.substr(6));
        } else if (line.rfind("play ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            f.plays.push_back({line.substr(5, space - 5), space == std::string::npos ? "" : line.substr(space + 1), {}});
        } else if (!line.empty() && line[0] == '{' && !f.plays.empty()) {
            f.plays.back().expected.push_back(line);
        }
    }
    return f;
}

const GoldenFile& golden() {
    static const GoldenFile f = read_golden_file();
    return f;
}

// The summary's wall time and speed differ from run to run: they are cut off, as the file has them.
std::string without_timings(std::string line) {
    const size_t at = line.find(",\"wall_s\":");
    if (at != std::string::npos) line = line.substr(0, at) + "}";
    return line;
}

// Plays undrawn in the golden folder (the plays' input files sit there; the runner writes nothing).
std::vector<std::string> play_lines(const std::string& args, int* status) {
    const std::string cmd = "cd '" + kGoldenDir + "' && '" ZENTRIGON_RUNNER "' --data '" ZENTRIGON_DATA_DIR
                            "' --no-draw " + args + " 2>/dev/null";
    std::vector<std::string> lines;
    *status = -1;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return lines;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(without_timings(line));
    }
    const int st = pclose(p);
    *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return lines;
}

class GoldenPlays : public ::testing::TestWithParam<GoldenPlay> {};

// What a play's recorded lines say about the rules: the frames, score, result and checksum of
// each line (fields the runner may add later leave it alone), hashed.
uint32_t rules_print(const GoldenPlay& p) {
    uint32_t h = kFnvBasis;
    for (const std::string& line : p.expected)
        for (const char* key : {"\"frames\":", "\"score\":", "\"result\":", "\"checksum\":"}) {
            const size_t at = line.find(key);
            const std::string value = at == std::string::npos ? "-" : line.substr(at, line.find_first_of(",}", at) - at);
            for (char c : value) h = fnv_add(h, c);
        }
    return h;
}

// The golden plays as recorded under kPrintedRules. Re-recording them (scripts/golden.sh
// --write) after a rule change without raising kRulesVersion would hide the change; these
// prints catch it. After raising kRulesVersion and recording the plays again, the test prints
// the rows to put here.
constexpr int kPrintedRules = 2;
const struct {
    const char* play;
    uint32_t print;
} kGoldenPrints[] = {
    {"auto-easy", 0x677b4f9c},
    {"auto-normal", 0x400ecfdd},
    {"auto-hard", 0xbae4e04a},
    {"auto-superhard", 0x91a764f8},
    {"select-stage1", 0x10940f8e},
    {"select-stage2", 0x4ad018a6},
    {"select-stage3", 0x776534c5},
    {"select-stage4", 0xdfd99205},
    {"select-stage5", 0x9cae0a8f},
    {"select-stage6", 0xc52ed8c5},
    {"select-stage2-mortal", 0xfca3f165},
    {"flow-auto", 0xb375ed4a},
    {"flow-menus", 0x2833eb69},
    {"replay-wander", 0x951080ed},
};

}  // namespace

// The file and the rules go together: golden checksums change only with a new rules version.
TEST(GoldenFile, HoldsPlaysForTheseRules) {
    EXPECT_EQ(golden().rules, kRulesVersion)
        << "the golden plays were recorded under other rules: after an intended rule change, raise "
           "kRulesVersion and run scripts/golden.sh --write";
    ASSERT_FALSE(golden().plays.empty());
    for (const GoldenPlay& p : golden().plays) EXPECT_FALSE(p.expected.empty()) << p.name << " has no recorded lines";
}

// The golden plays' checksums change only together with the rules version.
TEST(GoldenFile, ChecksumsChangeOnlyWithTheRulesVersion) {
    std::string rows;
    char row[160];
    for (const GoldenPlay& p : golden().plays) {
        std::snprintf(row, sizeof row, "    {\"%s\", 0x%08x},\n", p.name.c_str(), rules_print(p));
        rows += row;
    }
    ASSERT_EQ(kRulesVersion, kPrintedRules)
        << "kRulesVersion is " << kRulesVersion << " and the golden prints are of rules " << kPrintedRules
        << ": once the golden plays are recorded under the new rules, set kPrintedRules = " << kRulesVersion
        << " and kGoldenPrints to\n" << rows;
    for (const auto& pinned : kGoldenPrints) {
        const auto play = std::find_if(golden().plays.begin(), golden().plays.end(),
                                       [&](const GoldenPlay& p) { return p.name == pinned.play; });
        if (play == golden().plays.end()) {
            ADD_FAILURE() << "the golden play " << pinned.play << " is gone: take its row out of kGoldenPrints";
            continue;
        }
        EXPECT_EQ(rules_print(*play), pinned.print)
            << "the golden play " << pinned.play << " was recorded again with other checksums while kRulesVersion "
            << "stayed " << kRulesVersion << ": a rule of play changed, so raise kRulesVersion "
            << "(src/core/rules_version.h), record the plays again and name the rule in the commit";
    }
    // A play added since is pinned by its own golden test; it joins the prints at the next version.
}

TEST_P(GoldenPlays, PlaysAsRecorded) {
    const GoldenPlay& p = GetParam();
    int status = 0;
    const std::vector<std::string> got = play_lines(p.args, &status);
    ASSERT_EQ(status, 0) << "zentrigon-run " << p.args;
    for (size_t i = 0; i < std::max(got.size(), p.expected.size()); ++i) {
        const std::string want = i < p.expected.size() ? p.expected[i] : "(nothing)";
        const std::string have = i < got.size() ? got[i] : "(nothing)";
        if (want != have) {
            ADD_FAILURE() << "zentrigon-run " << p.args << "\nparts from the golden play at line " << i + 1
                          << ":\n  recorded: " << want << "\n  now:      " << have;
            break;   // what follows a first difference says nothing new
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenPlays, ::testing::ValuesIn(golden().plays),
                         [](const ::testing::TestParamInfo<GoldenPlay>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
