// A whole stage played from a controller: the runner presses the same input on a virtual pad
// instead of injecting it, and the play must record the same bytes and reach the same state.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> run(const std::string& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir + "' && '" ZENTRIGON_RUNNER "' --data '" ZENTRIGON_DATA_DIR "' " + args +
                            " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return lines;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) lines.push_back(buf);
    const int st = pclose(p);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) lines.push_back("exit " + std::to_string(WEXITSTATUS(st)));
    return lines;
}

std::string stage_end(const std::vector<std::string>& lines, int stage) {
    const std::string want = "\"event\":\"stage_end\",\"stage\":" + std::to_string(stage) + ",";
    for (const std::string& l : lines)
        if (l.find(want) != std::string::npos) return l;
    return "";
}

std::vector<char> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The autopilot clears EASY's first stage by frame 9152; played on each maker's pad it must
// clear it on the same frame with the same score, checksum and recorded bytes.
TEST(RunnerPad, AStageFromAPadRecordsAndEndsAsFromTheKeyboard) {
    char tmpl[] = "/tmp/zentrigon-runner-pad-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string play = "--difficulty 0 --input auto --frames 9300 --no-draw";
    const auto keys = run(dir, play + " --record keys.dat");
    const std::string by_keys = stage_end(keys, 1);
    ASSERT_NE(by_keys, "") << "the autopilot no longer clears the stage";
    for (const char* pad : {"xbox", "playstation", "nintendo", "other"}) {
        const auto lines = run(dir, play + " --pad " + pad + " --record pad.dat");
        EXPECT_EQ(stage_end(lines, 1), by_keys) << pad;
        EXPECT_EQ(bytes_of(dir + "/pad.dat"), bytes_of(dir + "/keys.dat")) << pad << ": the recorded input bytes";
    }
    std::filesystem::remove_all(dir);
}

// A maker the runner does not know, and an unplug without a pad, are wrong options.
TEST(RunnerPad, PadOptionsAreChecked) {
    char tmpl[] = "/tmp/zentrigon-runner-pad-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    for (const char* bad : {"--pad sega", "--unplug 10", "--pad xbox --unplug x"}) {
        const auto lines = run(dir, bad);
        ASSERT_FALSE(lines.empty()) << bad;
        EXPECT_EQ(lines.back(), "exit 2") << bad;
    }
    std::filesystem::remove_all(dir);
}
