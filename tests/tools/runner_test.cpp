// The headless runner end to end: its options, its determinism and replay verification.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/rules_version.h"
#include "core/sheet_layout.h"
#include "platform/crafted_images.h"

namespace {

// Status stays -1 when popen fails or the child does not exit normally, so it can't be taken for
// one of the runner's own codes: 0, 1 or 2.
struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the runner in `dir` with the given arguments and collects its stdout lines.
RunResult run_runner(const std::string& dir, const std::string& args) {
    // Changing into `dir` first makes relative file names in `args` land in the test's own folder.
    // `args` stays unquoted so that the shell splits it into options, while stderr is dropped to
    // keep messages out of `lines`.
    std::string cmd = "cd '" + dir + "' && '" ZENTRIGON_RUNNER "' --data '" ZENTRIGON_DATA_DIR "' " + args +
                      " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        r.lines.push_back(line);
    }
    int st = pclose(p);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked before a
    // test can compare it with 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The same, but its exit status and what it said on stderr.
std::pair<int, std::string> run_runner_for_errors(const std::string& dir, const std::string& args,
                                                  const std::string& data = ZENTRIGON_DATA_DIR) {
    const std::string cmd = "cd '" + dir + "' && '" ZENTRIGON_RUNNER "' --data '" + data + "' " + args + " 2>&1 >/dev/null";
    std::string err;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, err};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) err += buf;
    const int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, err};
}

// Cuts the raw text between `"name":` and the next comma or brace, without parsing JSON. Strings
// keep their quotes, an array would end at its first comma, and a missing field gives "". The
// opening quote in the key keeps "sum" from matching inside "checksum".
std::string field(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

// Empty when the run ended before its summary, as on a bad option, or when it was a verification,
// which prints a "verify" line instead.
std::string summary_of(const RunResult& r) {
    for (const std::string& line : r.lines)
        if (line.find("\"event\":\"summary\"") != std::string::npos) return line;
    return "";
}

// Gives each test a new temporary folder and removes it with everything in it afterwards, so
// recordings and sums can't leak from one test into the next.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zentrigon-runner-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

}  // namespace

// Values out of range, a missing value, an unknown option and combinations that exclude each other
// are all refused while parsing. No file is opened by then, so x.dat need not exist, and nothing
// has reached stdout.
TEST_F(Runner, WrongOptionsExitWithTwo) {
    const char* bad[] = {"--difficulty 4", "--stage 0", "--stage 7", "--rank 101", "--partner 5",
                         "--frames", "--screenshot 10", "--bogus", "--stage 2 --replay x.dat",
                         "--verify x.dat --flow", "--verify x.dat --record y.dat"};
    for (const char* args : bad) {
        RunResult r = run_runner(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.lines.empty()) << args;
    }
}

// The same options and input give the same state on every run.
TEST_F(Runner, SameInputSameChecksum) {
    const std::string args = "--stage 1 --partner 2 --input auto --frames 1500";
    RunResult a = run_runner(dir, args);
    RunResult b = run_runner(dir, args);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    std::string sa = summary_of(a), sb = summary_of(b);
    ASSERT_FALSE(sa.empty());
    EXPECT_EQ(field(sa, "frames"), "1500");
    EXPECT_EQ(field(sa, "checksum"), field(sb, "checksum"));
    EXPECT_EQ(field(sa, "score"), field(sb, "score"));
    EXPECT_NE(field(sa, "score"), "0") << "the autopilot should shoot something down";
}

// A recorded play played back from its file reaches the same state at the same frame.
TEST_F(Runner, RecordedPlayReplaysExactly) {
    RunResult rec = run_runner(dir, "--input auto --frames 2400 --record rec.dat");
    ASSERT_EQ(rec.status, 0);
    // The whole replay buffer is written however short the play was, so 2400 frames still give the
    // full size.
    ASSERT_EQ(std::filesystem::file_size(dir + "/rec.dat"), 216000u);
    // Difficulty is left at its default in both runs, because --replay does not work it out from
    // the file.
    RunResult play = run_runner(dir, "--replay rec.dat --input auto --frames 2400");
    ASSERT_EQ(play.status, 0);
    std::string a = summary_of(rec), b = summary_of(play);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(field(a, "checksum"), field(b, "checksum"));
    EXPECT_EQ(field(a, "score"), field(b, "score"));
}

// A stage end prints its JSON line with the stage just played.
TEST_F(Runner, StageEndLineOnGameOver) {
    RunResult r = run_runner(dir, "--stage 2 --input idle --frames 20000");
    ASSERT_EQ(r.status, 0);
    // Without this flag a run that printed no stage_end line would skip every check in the loop
    // and pass.
    bool saw_end = false;
    for (const std::string& line : r.lines) {
        if (line.find("\"event\":\"stage_end\"") == std::string::npos) continue;
        saw_end = true;
        EXPECT_EQ(field(line, "stage"), "2");
        EXPECT_EQ(field(line, "result"), "1") << "an idle ship is shot down";
        // Eight hex digits plus the two quotes that field() leaves on.
        EXPECT_EQ(field(line, "checksum").size(), 10u);
    }
    EXPECT_TRUE(saw_end);
}

TEST_F(Runner, ScreenshotIsWritten) {
    RunResult r = run_runner(dir, "--stage 1 --input fire --frames 400 --screenshot 300:shot.png");
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/shot.png"));
    EXPECT_GT(std::filesystem::file_size(dir + "/shot.png"), 1000u);
}

namespace {

// A file that can't be opened reads as an empty string.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on file before a
// runner is started on them.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string line_of(const RunResult& r, const char* event) {
    for (const std::string& line : r.lines)
        if (line.find(std::string("\"event\":\"") + event + "\"") != std::string::npos) return line;
    return "";
}

}  // namespace

// Undrawn, the play is the same; a screenshot frame is still drawn, with the same picture.
TEST_F(Runner, NoDrawPlaysAlikeAndDrawsItsScreenshotFrames) {
    // The trailing space separates these options from the ones appended below.
    const std::string args = "--stage 1 --input auto --frames 400 ";
    RunResult drawn = run_runner(dir, args + "--screenshot 380:drawn.png");
    // Frames 1 to 379 go undrawn and drawing is switched on just for 380, so equal pictures show
    // that a frame needs nothing from earlier drawing.
    RunResult undrawn = run_runner(dir, args + "--no-draw --screenshot 380:undrawn.png");
    ASSERT_EQ(drawn.status, 0);
    ASSERT_EQ(undrawn.status, 0);
    EXPECT_EQ(field(summary_of(drawn), "checksum"), field(summary_of(undrawn), "checksum"));
    EXPECT_EQ(read_bytes(dir + "/drawn.png"), read_bytes(dir + "/undrawn.png"));
}

// A recording verifies; without its sum the replay still plays to its end.
TEST_F(Runner, VerifyPassesARecordingAndPlaysOnWithoutItsSum) {
    RunResult rec = run_runner(dir, "--input auto --no-draw --frames 1500 --record rec.dat");
    ASSERT_EQ(rec.status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/rec.dat.sum"));

    RunResult ok = run_runner(dir, "--verify rec.dat");
    EXPECT_EQ(ok.status, 0);
    const std::string v = line_of(ok, "verify");
    EXPECT_EQ(field(v, "ok"), "true") << v;
    EXPECT_EQ(field(v, "reason"), "null");
    EXPECT_EQ(field(v, "first_desync_frame"), "null");
    EXPECT_EQ(field(v, "sum"), "true");
    EXPECT_EQ(field(v, "rules"), std::to_string(kRulesVersion));

    std::filesystem::remove(dir + "/rec.dat.sum");
    RunResult bare = run_runner(dir, "--verify rec.dat --frames 1500");
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(field(line_of(bare, "verify"), "sum"), "false") << "nothing to compare: said so";
}

// Every way a replay and its sum can disagree, each told by its own reason: a changed input
// byte makes the sum another recording's (stale, played on to the end, never a desync); a sum
// of this replay whose checksums or totals differ is a desync with its window; another rules
// version is refused without playing.
TEST_F(Runner, VerifyTellsEachMismatchApart) {
    // 1501 frames make 1500 play frames: the play ends on a window's last frame.
    ASSERT_EQ(run_runner(dir, "--input auto --no-draw --frames 1501 --record rec.dat").status, 0);
    const std::string replay = read_bytes(dir + "/rec.dat");
    const std::string sum = read_bytes(dir + "/rec.dat.sum");
    ASSERT_NE(sum.find("frames 1500\n"), std::string::npos) << sum;
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    auto line_with = [&](const std::string& key) {
        const size_t at = sum.find("\n" + key + " ") + 1;
        return sum.substr(at, sum.find('\n', at) + 1 - at);
    };
    const std::string window = sum.substr(sum.rfind(' ') + 1, 8);   // the last window's checksum
    const std::string other_window = (window[0] == '0' ? "1" : "0") + window.substr(1);
    std::string flipped = replay;
    flipped[700] = char(flipped[700] ^ 4);   // the ship steps right, or does not
    // A sum from before the rules version: no rules, build or replay line.
    std::string old_format = replaced(sum, "zentrigon-sum 2", "zentrigon-sum 1");
    for (const char* key : {"rules", "build", "replay"}) old_format = replaced(old_format, line_with(key), "");
    const std::string rules = std::to_string(kRulesVersion);
    const std::string other_rules = "rules version 1 differs from this build's " + rules;
    const struct {
        const char* what;
        std::string replay, sum;
        std::string reason;     // "" for ok
        const char* window;     // the desync window, or nullptr
        std::string rules;
    } rows[] = {
        {"the pair as recorded", replay, sum, "", nullptr, rules},
        {"one input byte changed", flipped, sum, "stale sum", nullptr, rules},
        {"one byte short", replay.substr(1), sum, "stale sum", nullptr, rules},
        {"a window's checksum changed", replay, replaced(sum, " " + window, " " + other_window), "desync",
         "[1201,1500]", rules},
        {"the final score changed on a window's end", replay, replaced(sum, line_with("score"), "score 1\n"),
         "desync", "[1201,1500]", rules},
        {"another rules version", replay, replaced(sum, "rules " + rules, "rules 1"), other_rules, nullptr, "1"},
        {"a sum from before the rules version", replay, old_format, other_rules, nullptr, "1"},
    };
    for (const auto& r : rows) {
        write_bytes(dir + "/v.dat", r.replay);
        write_bytes(dir + "/v.dat.sum", r.sum);
        RunResult run = run_runner(dir, "--verify v.dat");
        const std::string v = line_of(run, "verify");
        const bool ok = r.reason.empty();
        EXPECT_EQ(run.status, ok ? 0 : 1) << r.what << ": " << v;
        EXPECT_EQ(field(v, "ok"), ok ? "true" : "false") << r.what;
        EXPECT_EQ(field(v, "reason"), ok ? "null" : "\"" + r.reason + "\"") << r.what;
        EXPECT_EQ(field(v, "rules"), r.rules) << r.what;
        const std::string stale = field(v, "stale_sum");
        EXPECT_EQ(stale, r.reason == "stale sum" ? "true" : "false") << r.what;
        if (stale == "true") {
            EXPECT_EQ(field(v, "sum"), "false") << "played as with no sum";
            EXPECT_EQ(field(v, "first_desync_frame"), "null") << "never a desync";
            EXPECT_EQ(field(v, "result"), "1") << "played on to its end, a game over once the input runs idle";
        }
        if (r.window) {
            const size_t at = v.find("\"desync_window\":");
            ASSERT_NE(at, std::string::npos) << r.what << ": " << v;
            EXPECT_EQ(v.substr(at + 16, std::string(r.window).size()), r.window) << r.what;
        }
    }
}

// Whatever the options ask to be written and cannot be ends the run with status 1 and a line
// on stderr naming it.
TEST_F(Runner, OutputThatCannotBeWrittenExitsWithOne) {
    write_bytes(dir + "/afile", "x");
    // A records folder whose replay place is taken for good: a folder, and folders in every
    // place a damaged copy could go.
    const std::string held = dir + "/held";
    std::filesystem::create_directories(held + "/replay_normal.dat/inside");
    std::filesystem::create_directories(held + "/replay_normal.dat.bad");
    for (int n = 1; n < 10; n++) std::filesystem::create_directories(held + "/replay_normal.dat.bad." + std::to_string(n));
    // Fire tapped through the menus into a NORMAL play, which ends in a game over with a best.
    std::string taps;
    while (taps.size() < 8000) taps += std::string("\x10\x10\0\0", 4);
    write_bytes(dir + "/taps.dat", taps);
    const std::string play = "--flow --input taps.dat --no-draw --frames 6000 --records ";
    const struct {
        const char* args;
        const char* said;   // part of the stderr line
    } rows[] = {
        {"--stage 1 --frames 100 --no-draw --record nowhere/rec.dat", "nowhere/rec.dat"},
        {"--stage 1 --frames 100 --screenshot 50:nowhere/shot.png", "nowhere/shot.png"},
        {"--stage 1 --frames 100 --screenshot 200:late.png", "late.png"},
        {"--stage 1 --frames 100 --no-draw --records nowhere", "nowhere"},
        {"--stage 1 --frames 100 --no-draw --records afile", "afile"},
    };
    const std::string held_play = play + "held";
    std::vector<std::pair<std::string, std::string>> runs;
    for (const auto& r : rows) runs.push_back({r.args, r.said});
    runs.push_back({held_play, "replay_normal.dat: "});
    for (const auto& [args, said] : runs) {
        const auto [status, err] = run_runner_for_errors(dir, args);
        EXPECT_EQ(status, 1) << args << "\n" << err;
        EXPECT_NE(err.find(said), std::string::npos) << args << "\n" << err;
    }
    // The same runs with somewhere to write succeed.
    EXPECT_EQ(run_runner(dir, "--stage 1 --frames 100 --no-draw --record rec.dat --screenshot 50:shot.png").status, 0);
    std::filesystem::create_directory(dir + "/records");
    EXPECT_EQ(run_runner(dir, play + "records").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/records/replay_normal.dat")) << "the play made a best";
}

// A sheet whose chunks and markers check out but whose picture will not decode: a drawn run
// decodes every sheet before its first frame and stops, naming it, rather than play without
// it; an undrawn run needs no pixels and plays on.
TEST_F(Runner, ADrawnRunStopsOnASheetThatWillNotDecode) {
    const SheetLayout& sheet = kSheets[0];
    const std::string name = std::string(sheet.file).substr(5);   // "data/" left out
    const uint32_t w = uint32_t(sheet.width), h = uint32_t(sheet.height);
    crafted::Bytes junk(5000);
    for (size_t i = 0; i < junk.size(); i++) junk[i] = uint8_t(i * 37 + 11);
    crafted::Bytes jpeg = crafted::jpeg_bytes(int(w), int(h));
    crafted::Bytes cut_jpeg(jpeg.begin(), jpeg.begin() + long(jpeg.size()) / 2);
    cut_jpeg.insert(cut_jpeg.end(), {0xFF, 0xD9});
    const struct {
        const char* what;
        crafted::Bytes bytes;
    } rows[] = {
        {"junk picture data with right checksums", crafted::png_with_data(w, h, junk)},
        {"picture data for half the rows", crafted::png_with_data(w, h, crafted::deflated(crafted::black_rows(w, h / 2)))},
        {"a JPEG cut mid-picture, end marker put back", cut_jpeg},
        {"a CMYK JPEG", crafted::jpeg_bytes(int(w), int(h), 0, true)},
    };
    // The baked data, every file but the sheet linked in.
    const std::string data = dir + "/data";
    std::filesystem::create_directory(data);
    for (const auto& e : std::filesystem::directory_iterator(ZENTRIGON_DATA_DIR))
        if (e.path().filename() != name) std::filesystem::create_symlink(e.path(), data + "/" + e.path().filename().string());
    for (const auto& r : rows) {
        write_bytes(data + "/" + name, std::string(r.bytes.begin(), r.bytes.end()));
        const auto [status, err] = run_runner_for_errors(dir, "--stage 1 --frames 2", data);
        EXPECT_EQ(status, 1) << r.what << "\n" << err;
        EXPECT_NE(err.find(name + ": damaged"), std::string::npos) << r.what << "\n" << err;
        EXPECT_EQ(run_runner_for_errors(dir, "--stage 1 --frames 2 --no-draw", data).first, 0)
            << r.what << ": undrawn, no pixels needed";
    }
}

TEST_F(Runner, BadFilesExitWithTwo) {
    std::filesystem::create_directory(dir + "/folder");
    write_bytes(dir + "/junk.dat", "x");
    write_bytes(dir + "/junk.dat.sum", "not a sum\n");
    // A pipe nobody writes to must be refused, not waited on.
    ASSERT_EQ(mkfifo((dir + "/pipe.dat").c_str(), 0600), 0);
    const char* bad[] = {"--verify missing.dat", "--verify /dev/zero",  "--verify folder --stage 2",
                         "--verify junk.dat",    "--replay missing.dat", "--replay /dev/zero",
                         "--input missing.dat",  "--input /dev/zero",    "--verify junk.dat --stage 2",
                         "--verify pipe.dat",    "--replay pipe.dat"};
    for (const char* args : bad) {
        RunResult r = run_runner(dir, args);
        EXPECT_EQ(r.status, 2) << args;
    }
}

// A folder of replays: one verdict a replay with its file's name, then a summary; the exit status
// is 0 only when every replay verified against its own sum.
TEST_F(Runner, VerifyFolderJudgesEveryReplay) {
    const std::string folder = dir + "/plays";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(run_runner(folder, "--input fire --no-draw --frames 700 --record good.dat").status, 0);
    std::string replay = read_bytes(folder + "/good.dat");
    replay[600] = char(replay[600] ^ 8);
    write_bytes(folder + "/stale.dat", replay);                       // another play beside good's sum
    std::filesystem::copy_file(folder + "/good.dat.sum", folder + "/stale.dat.sum");
    write_bytes(folder + "/nosum.dat", read_bytes(folder + "/good.dat"));   // plays, but cannot be checked
    write_bytes(folder + "/broken.dat", read_bytes(folder + "/good.dat"));
    write_bytes(folder + "/broken.dat.sum", "not a sum\n");
    write_bytes(folder + "/score1.dat", "1234\n");                     // a record, not a replay
    struct Row { const char* file; const char* ok; };
    const Row rows[] = {{"good.dat", "true"}, {"stale.dat", "false"}, {"nosum.dat", "true"}, {"broken.dat", "false"}};
    RunResult all = run_runner(dir, "--verify plays");
    EXPECT_EQ(all.status, 1);
    ASSERT_EQ(all.lines.size(), 5u);
    for (const Row& r : rows) {
        std::string line;
        for (const std::string& l : all.lines)
            if (field(l, "file") == std::string("\"") + r.file + "\"") line = l;
        ASSERT_FALSE(line.empty()) << r.file << " has no verdict";
        EXPECT_EQ(field(line, "ok"), r.ok) << line;
    }
    const std::string summary = line_of(all, "verify_summary");
    EXPECT_EQ(field(summary, "replays"), "4");
    EXPECT_EQ(field(summary, "ok"), "1");
    EXPECT_EQ(field(summary, "failed"), "1");
    EXPECT_EQ(field(summary, "without_sum"), "1");
    EXPECT_EQ(field(summary, "bad"), "1");
    for (const char* gone : {"stale.dat", "nosum.dat", "broken.dat"}) std::filesystem::remove(folder + "/" + gone);
    EXPECT_EQ(run_runner(dir, "--verify plays").status, 0) << "every replay left has its own sum";
    std::filesystem::create_directory(dir + "/empty");
    RunResult none = run_runner(dir, "--verify empty");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(field(line_of(none, "verify_summary"), "replays"), "0");
}

// A verifier on a server needs no sound: with every sound file gone from the data, replays still
// verify, alone and several in one run. A batch names each replay as it was given and judges it
// as a run of its own would (the play before it leaves nothing behind).
TEST_F(Runner, VerifiesWithoutSoundFilesAloneAndInABatch) {
    const std::string data = dir + "/data";
    std::filesystem::create_directory(data);
    for (const auto& e : std::filesystem::directory_iterator(ZENTRIGON_DATA_DIR)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".ogg" && ext != ".wav") std::filesystem::create_symlink(e.path(), data + "/" + e.path().filename().string());
    }
    ASSERT_EQ(run_runner(dir, "--input auto --no-draw --frames 900 --record a.dat").status, 0);
    ASSERT_EQ(run_runner(dir, "--input fire --no-draw --frames 700 --record b.dat").status, 0);
    EXPECT_EQ(run_runner(dir, "--data data --input fire --no-draw --frames 10").status, 1) << "a play needs its sounds";
    RunResult a = run_runner(dir, "--data data --verify a.dat");
    RunResult b = run_runner(dir, "--data data --verify b.dat");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    RunResult batch = run_runner(dir, "--data data --verify a.dat --verify b.dat --verify missing.dat");
    EXPECT_EQ(batch.status, 1) << "one of them is not there";
    ASSERT_EQ(batch.lines.size(), 4u);
    struct Row { const RunResult* alone; const char* file; };
    const Row rows[] = {{&a, "a.dat"}, {&b, "b.dat"}};
    for (size_t i = 0; i < 2; i++) {
        const std::string& line = batch.lines[i];
        EXPECT_EQ(field(line, "file"), std::string("\"") + rows[i].file + "\"");
        EXPECT_EQ(field(line, "ok"), "true") << line;
        for (const char* f : {"frames", "score", "checksum"})
            EXPECT_EQ(field(line, f), field(line_of(*rows[i].alone, "verify"), f)) << rows[i].file << " " << f;
    }
    EXPECT_EQ(field(batch.lines[2], "file"), "\"missing.dat\"");
    const std::string summary = line_of(batch, "verify_summary");
    EXPECT_EQ(field(summary, "ok"), "2");
    EXPECT_EQ(field(summary, "bad"), "1");
    // It needs every picture there but looks at none of their bytes past the signature.
    const std::string sheet = std::string(kSheets[0].file).substr(5);   // "data/" left out
    std::string damaged = read_bytes(std::string(ZENTRIGON_DATA_DIR) + "/" + sheet);
    damaged[damaged.size() / 2] ^= 0x20;
    std::filesystem::remove(data + "/" + sheet);
    write_bytes(data + "/" + sheet, damaged);
    EXPECT_EQ(run_runner(dir, "--data data --verify a.dat").status, 0) << "a damaged picture is never looked at";
    std::filesystem::remove(data + "/" + sheet);
    EXPECT_EQ(run_runner(dir, "--data data --verify a.dat").status, 1) << "a missing one stops it";
}

// Bit 7 is not a button: a live play hashes its byte as the replay does.
TEST_F(Runner, HighBitInputHashesLikeItsReplay) {
    // One byte feeds one frame, so 2000 bytes outlast the 600 frames; past its end a file would
    // feed 0.
    write_bytes(dir + "/input.dat", std::string(2000, char(0xB0)));   // bit 7, fire and special
    RunResult live = run_runner(dir, "--input input.dat --no-draw --frames 600 --record rec.dat");
    RunResult replay = run_runner(dir, "--replay rec.dat --input input.dat --no-draw --frames 600");
    ASSERT_EQ(live.status, 0);
    ASSERT_EQ(replay.status, 0);
    EXPECT_EQ(field(summary_of(live), "checksum"), field(summary_of(replay), "checksum"));
}

// Records are read and written only where --records says; the folder the runner runs in is
// left as it was.
TEST_F(Runner, LeavesThePlayersFolderAlone) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"score1.dat", "5\n"}, {"start1.dat", "1\n"}, {"replay_normal.dat", std::string(216000, '\x10')}};
    for (const auto& f : files) write_bytes(dir + "/" + f.first, f.second);
    ASSERT_EQ(run_runner(dir, "--input auto --no-draw --frames 600").status, 0);
    ASSERT_EQ(run_runner(dir, "--flow --input auto --no-draw --frames 600").status, 0);
    // The exit status is ignored on purpose: the replay is filler, and only what the run leaves in
    // the folder matters.
    run_runner(dir, "--verify replay_normal.dat --frames 600");
    for (const auto& f : files) EXPECT_EQ(read_bytes(dir + "/" + f.first), f.second) << f.first;
    EXPECT_FALSE(std::filesystem::exists(dir + "/replay_normal.dat.sum"));
}

// The trainer from the runner: an idle ship on EASY cannot fall, so it reaches stage 3; with a
// records folder nothing is written there (no best score, no reached stage, no ten-best row).
TEST_F(Runner, TrainerIdleOnEasyReachesStageThreeAndWritesNoRecord) {
    std::filesystem::create_directory(dir + "/records");
    RunResult r = run_runner(dir, "--trainer --difficulty 0 --input idle --no-draw --frames 40000 --records records");
    ASSERT_EQ(r.status, 0);
    int stages_ended = 0;
    for (const std::string& line : r.lines)
        if (line.find("\"event\":\"stage_end\"") != std::string::npos && field(line, "result") == "0") stages_ended++;
    EXPECT_GE(stages_ended, 2) << "stages 1 and 2 cleared: the play is in stage 3";
    for (const auto& e : std::filesystem::directory_iterator(dir + "/records")) {
        const std::string name = e.path().filename().string();
        for (const char* record : {"score", "start", "replay"})   // the folder's lock may stand
            if (name.rfind(record, 0) == 0) ADD_FAILURE() << "written: " << name;
    }
    // The same idle ship out of the trainer ends in stage 1.
    RunResult plain = run_runner(dir, "--difficulty 0 --input idle --no-draw --frames 40000");
    EXPECT_EQ(field(summary_of(plain), "result"), "1");
}

// A trainer play's recording from stage 2 verifies and replays alike: it begins where it did.
TEST_F(Runner, TrainerRecordingReplaysFromItsStage) {
    RunResult rec = run_runner(dir, "--trainer --stage 2 --difficulty 2 --input auto --no-draw --frames 2500 --record t.dat");
    ASSERT_EQ(rec.status, 0);
    RunResult again = run_runner(dir, "--replay t.dat --no-draw --frames 2500");
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(field(summary_of(again), "checksum"), field(summary_of(rec), "checksum"));
    RunResult ok = run_runner(dir, "--verify t.dat");
    EXPECT_EQ(ok.status, 0) << (ok.lines.empty() ? "" : ok.lines.back());
    EXPECT_EQ(run_runner(dir, "--trainer --flow").status, 2) << "the trainer is a play of its own";
}

// ---- Controllers ---------------------------------------------------------------------------

namespace {

std::string stage_end_of(const RunResult& r, int stage) {
    const std::string want = "\"event\":\"stage_end\",\"stage\":" + std::to_string(stage) + ",";
    for (const std::string& line : r.lines)
        if (line.find(want) != std::string::npos) return line;
    return "";
}

std::vector<char> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A whole stage from a controller: the runner presses the input on a virtual pad of each maker
// instead of injecting it. The autopilot clears EASY's first stage (by frame 9152); on every pad
// it must clear it on the same frame with the same score, checksum and recorded bytes.
TEST_F(Runner, AStageFromAPadRecordsAndEndsAsFromTheKeyboard) {
    const std::string play = "--difficulty 0 --input auto --frames 9300 --no-draw";
    const RunResult keys = run_runner(dir, play + " --record keys.dat");
    ASSERT_EQ(keys.status, 0);
    const std::string by_keys = stage_end_of(keys, 1);
    ASSERT_NE(by_keys, "") << "the autopilot no longer clears the stage";
    for (const char* pad : {"xbox", "playstation", "nintendo", "other"}) {
        const RunResult r = run_runner(dir, play + " --pad " + pad + " --record pad.dat");
        EXPECT_EQ(r.status, 0) << pad;
        EXPECT_EQ(stage_end_of(r, 1), by_keys) << pad;
        EXPECT_EQ(bytes_of(dir + "/pad.dat"), bytes_of(dir + "/keys.dat")) << pad << ": the recorded input bytes";
    }
}

// A maker the runner does not know, and an unplug without a pad, are wrong options.
TEST_F(Runner, PadOptionsAreChecked) {
    for (const char* bad : {"--pad sega", "--unplug 10", "--pad xbox --unplug x"}) {
        const RunResult r = run_runner(dir, bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.lines.empty()) << bad;
    }
}
