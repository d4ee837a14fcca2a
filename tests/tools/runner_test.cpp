// The headless runner end to end: its options, its determinism and replay verification.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the runner in `dir` with the given arguments and collects its stdout lines.
RunResult run_runner(const std::string& dir, const std::string& args) {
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
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string field(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

std::string summary_of(const RunResult& r) {
    for (const std::string& line : r.lines)
        if (line.find("\"event\":\"summary\"") != std::string::npos) return line;
    return "";
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zentrigon-runner-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

}  // namespace

TEST_F(Runner, WrongOptionsExitWithTwo) {
    const char* bad[] = {"--difficulty 4", "--stage 0", "--stage 7", "--rank 101", "--partner 5",
                         "--frames", "--screenshot 10", "--bogus", "--stage 2 --replay x.dat"};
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
    ASSERT_EQ(std::filesystem::file_size(dir + "/rec.dat"), 216000u);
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
    bool saw_end = false;
    for (const std::string& line : r.lines) {
        if (line.find("\"event\":\"stage_end\"") == std::string::npos) continue;
        saw_end = true;
        EXPECT_EQ(field(line, "stage"), "2");
        EXPECT_EQ(field(line, "result"), "1") << "an idle ship is shot down";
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
