// One verification: the game's own verifier (`zentrigon-run --verify`) on a private copy of the
// replay and its sum, in a child process with a time limit, a memory limit, no writes anywhere and
// no reads beyond its input, the verifier and the game's data.
#pragma once
#include <string>
#include <vector>

#include "store.h"

struct VerifierSetup {
    std::string runner;           // zentrigon-run
    std::string data_dir;         // the game's data/
    std::string scratch_dir;      // where each verification gets its private folder
    int time_limit_s = 30;        // wall clock; the CPU limit is a second more
    int memory_limit_mb = 512;
};

enum VerifyOutcome {
    VERIFY_DONE,       // a verdict: verified or rejected
    VERIFY_FAILED,     // no verdict (killed, out of time or memory, crashed): try again later
};

struct VerifyResult {
    VerifyOutcome outcome = VERIFY_FAILED;
    Verdict verdict;
    std::string detail;           // why there was no verdict
};

VerifyResult verify_in_child(const VerifierSetup& setup, const std::vector<uint8_t>& replay, const std::string& sum);

// The verdict in the verifier's output line and exit status (exposed for the tests).
VerifyResult verdict_from_output(int exit_status, const std::string& output);

// How far this machine can fence a verifier's file access: 0 when it cannot (rlimits only).
int sandbox_level();
