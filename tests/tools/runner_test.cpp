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

// A recording verifies; one changed input byte is caught with its window; without its sum the
// replay still plays to its end.
TEST_F(Runner, VerifyTellsARecordingFromAnAlteredCopy) {
    RunResult rec = run_runner(dir, "--input auto --no-draw --frames 1500 --record rec.dat");
    ASSERT_EQ(rec.status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/rec.dat.sum"));

    // No --frames here: the sum tells the verifier the difficulty and where the recording stopped.
    RunResult ok = run_runner(dir, "--verify rec.dat");
    EXPECT_EQ(ok.status, 0);
    const std::string v = line_of(ok, "verify");
    EXPECT_EQ(field(v, "ok"), "true") << v;
    EXPECT_EQ(field(v, "first_desync_frame"), "null");
    EXPECT_EQ(field(v, "sum"), "true");

    std::string bytes = read_bytes(dir + "/rec.dat");
    // Flipping a bit changes the byte whatever it held, where storing a fixed value might not.
    bytes[700] = char(bytes[700] ^ 4);   // the ship steps right, or does not
    write_bytes(dir + "/bad.dat", bytes);
    // The copied sum still describes the unaltered input, which is what makes the replay of
    // bad.dat part from it.
    std::filesystem::copy_file(dir + "/rec.dat.sum", dir + "/bad.dat.sum");
    RunResult bad = run_runner(dir, "--verify bad.dat");
    EXPECT_EQ(bad.status, 1);
    const std::string b = line_of(bad, "verify");
    EXPECT_EQ(field(b, "ok"), "false") << b;
    // atol turns "null" or a missing field into 0, which the next check rejects.
    const long first = std::atol(field(b, "first_desync_frame").c_str());
    EXPECT_GT(first, 0) << b;
    // For example, a mismatch found at frame 900 is reported as 601, the first frame of its
    // window.
    EXPECT_EQ((first - 1) % 300, 0) << "a window starts after a multiple of 300 frames";

    std::filesystem::remove(dir + "/rec.dat.sum");
    // With no sum the verifier would play until the recorded input runs out, so --frames sets the
    // end.
    RunResult bare = run_runner(dir, "--verify rec.dat --frames 1500");
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(field(line_of(bare, "verify"), "sum"), "false") << "nothing to compare: said so";
}

TEST_F(Runner, BadFilesExitWithTwo) {
    std::filesystem::create_directory(dir + "/folder");
    write_bytes(dir + "/junk.dat", "x");
    // A replay of one byte is padded rather than refused, so it is this malformed sum that makes
    // junk.dat fail.
    write_bytes(dir + "/junk.dat.sum", "not a sum\n");
    // A pipe nobody writes to must be refused, not waited on.
    ASSERT_EQ(mkfifo((dir + "/pipe.dat").c_str(), 0600), 0);
    const char* bad[] = {"--verify missing.dat", "--verify /dev/zero",  "--verify folder",
                         "--verify junk.dat",    "--replay missing.dat", "--replay /dev/zero",
                         "--input missing.dat",  "--input /dev/zero",    "--verify junk.dat --stage 2",
                         "--verify pipe.dat",    "--replay pipe.dat"};
    for (const char* args : bad) {
        RunResult r = run_runner(dir, args);
        EXPECT_EQ(r.status, 2) << args;
    }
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
