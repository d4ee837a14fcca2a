// The board's verification throughput: a recorded play verified the way zentrigon-board does it,
// in a fenced child process running zentrigon-run --verify on a private copy, one verification
// per iteration; with 1, 2 and 4 threads at once (the board's workers). "runs_per_s" is
// verifications a second of real time over all threads, "frames_per_s" the play frames they
// re-played. difficulty:1 is a NORMAL play by the autopilot (about 13000 frames), difficulty:3 a
// SUPER HARD one (shorter). Most of a short play's cost is the child's start: fork, exec and the
// runner's start-up check of the data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/replay_sum.h"
#include "verify_child.h"

namespace {

struct Recorded {
    std::vector<uint8_t> replay;
    std::string sum;
    int frames = 0;
};

// One play recorded by the runner into a scratch folder, once per difficulty.
const Recorded& recorded(int difficulty) {
    static Recorded plays[4];
    Recorded& r = plays[difficulty];
    if (!r.replay.empty()) return r;
    char dir[] = "/tmp/zentrigon-board-bench-XXXXXX";
    if (!mkdtemp(dir)) return r;
    const std::string file = std::string(dir) + "/play.dat";
    const std::string command = std::string(ZENTRIGON_RUNNER) + " --difficulty " + std::to_string(difficulty) +
                                " --input auto --no-draw --record " + file + " > /dev/null";
    if (std::system(command.c_str()) == 0) {
        std::vector<uint8_t> sum;
        const char* why = nullptr;
        read_regular_file(file.c_str(), kReplaySize, &r.replay, &why);
        read_regular_file(sum_path_of(file).c_str(), kSumFileLimit, &sum, &why);
        r.sum.assign(sum.begin(), sum.end());
        ReplaySum parsed;
        if (parse_replay_sum(r.sum, &parsed)) r.frames = parsed.frames;
    }
    std::remove(sum_path_of(file).c_str());
    std::remove(file.c_str());
    rmdir(dir);
    return r;
}

void BM_BoardVerifyChild(benchmark::State& state) {
    const Recorded& play = recorded(int(state.range(0)));
    if (play.replay.empty()) {
        state.SkipWithError("the runner could not record a play");
        return;
    }
    VerifierSetup setup;
    setup.runner = ZENTRIGON_RUNNER;
    setup.data_dir = ZENTRIGON_DATA_DIR;
    setup.scratch_dir = "/tmp";
    long runs = 0;
    for (auto _ : state) {
        const VerifyResult r = verify_in_child(setup, play.replay, play.sum);
        if (r.outcome != VERIFY_DONE || r.verdict.status != RUN_VERIFIED) {
            state.SkipWithError(("not verified: " + r.detail + r.verdict.reason).c_str());
            return;
        }
        ++runs;
    }
    state.counters["runs_per_s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(double(runs) * play.frames, benchmark::Counter::kIsRate);
    state.counters["sandbox"] = benchmark::Counter(sandbox_level(), benchmark::Counter::kAvgThreads);   // the Landlock ABI, 0: none
}
BENCHMARK(BM_BoardVerifyChild)->ArgName("difficulty")->Arg(1)->Arg(3)->Threads(1)->Threads(2)->Threads(4)
    ->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
