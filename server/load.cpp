// zentrigon-board-load: a bounded load on a board on this machine. COUNT uploads from CLIENTS
// threads, each a distinct replay (the recorded play with a different unused tail, so every one
// verifies and none is a duplicate), then waits for every verdict and prints the figures:
// uploads accepted a second, runs verified a second (and per verifier), API latency p50/p99.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/board_upload.h"
#include "records/records.h"
#include "records/replay_sum.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The bytes past a play's last frame are never read: varying the last four makes a new replay
// of the same play, and its sum names the new bytes.
struct Pair {
    std::vector<uint8_t> replay;
    std::string sum;
};
Pair variant(const std::vector<uint8_t>& replay, const ReplaySum& sum, int n) {
    Pair p{replay, ""};
    for (int i = 0; i < 4; ++i) p.replay[p.replay.size() - 1 - size_t(i)] = uint8_t(n >> (8 * i));
    ReplaySum named = sum;
    named.replay_hash = replay_hash_of(p.replay.data(), p.replay.size());
    p.sum = format_replay_sum(named);
    return p;
}

bool read_pair(const char* path, std::vector<uint8_t>* replay, ReplaySum* sum) {
    std::vector<uint8_t> sum_bytes;
    const char* why = nullptr;
    return read_regular_file(path, kReplaySize, replay, &why) == 0 && replay->size() == size_t(kReplaySize) &&
           read_regular_file(sum_path_of(path).c_str(), kSumFileLimit, &sum_bytes, &why) == 0 &&
           parse_replay_sum(std::string(sum_bytes.begin(), sum_bytes.end()), sum);
}

// --variant IN OUT N: writes the N-th variant of a recorded pair, for the suite's own uploads.
int write_variant(const char* in, const char* out, int n) {
    std::vector<uint8_t> replay;
    ReplaySum sum;
    if (!read_pair(in, &replay, &sum)) return 2;
    const Pair p = variant(replay, sum, n);
    const bool ok = write_file_atomically(out, p.replay.data(), long(p.replay.size())) == 0 &&
                    write_file_atomically(sum_path_of(out).c_str(), p.sum.data(), long(p.sum.size())) == 0;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--variant") return write_variant(argv[2], argv[3], std::atoi(argv[4]));
    if (argc < 5) {
        std::fprintf(stderr, "usage: zentrigon-board-load URL REPLAY COUNT CLIENTS [FIRST [--no-wait]]\n"
                     "       zentrigon-board-load --variant REPLAY OUT N\n");
        return 2;
    }
    const std::string url = argv[1];
    const int count = std::atoi(argv[3]), clients = std::atoi(argv[4]);
    const int first = argc > 5 ? std::atoi(argv[5]) : 1;   // variants already used by an earlier run
    const bool wait = !(argc > 6 && std::string(argv[6]) == "--no-wait");   // uploads only
    std::vector<uint8_t> replay;
    ReplaySum sum;
    if (!read_pair(argv[2], &replay, &sum)) {
        std::fprintf(stderr, "zentrigon-board-load: %s: not a replay with its sum\n", argv[2]);
        return 2;
    }

    std::atomic<int> next{0}, accepted{0}, refused{0}, failed{0};
    std::mutex m;
    std::vector<double> post_ms, get_ms;
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int c = 0; c < clients; ++c) {
        pool.emplace_back([&, c] {
            for (int i; (i = next++) < count;) {
                const auto t = Clock::now();
                BoardReply r;
                const Pair p = variant(replay, sum, first + i);
                const bool answered = upload_play(url, p.replay, p.sum, "load " + std::to_string(c), 30000, &r);
                const double ms = seconds_since(t) * 1000;
                // Between uploads, what a visitor asks: the table.
                const auto g = Clock::now();
                BoardReply top;
                board_request(url, "GET", "/api/top?difficulty=1&limit=10", "", "", 30000, &top);
                const double gms = seconds_since(g) * 1000;
                std::lock_guard<std::mutex> lock(m);
                post_ms.push_back(ms);
                if (top.http_status == 200) get_ms.push_back(gms);
                if (!answered) failed++;
                else if (r.http_status == 202) accepted++;
                else refused++;
            }
        });
    }
    for (auto& t : pool) t.join();
    const double upload_s = seconds_since(start);
    // Every verdict: the queue empties.
    int64_t pending = wait ? 1 : 0, workers = 1, verified = 0, rejected = 0;
    while (pending > 0 && seconds_since(start) < 600) {
        BoardReply r;
        if (board_request(url, "GET", "/api/stats", "", "", 10000, &r) && r.http_status == 200) {
            pending = reply_number(r.body, "pending", 1);
            workers = reply_number(r.body, "workers", 1);
            verified = reply_number(r.body, "verified", 0);
            rejected = reply_number(r.body, "rejected", 0);
        }
        if (pending > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double total_s = seconds_since(start);
    std::printf("{\"uploads\":%d,\"clients\":%d,\"accepted\":%d,\"refused\":%d,\"failed\":%d,"
                "\"accepted_per_s\":%.1f,\"verified_total\":%lld,\"rejected_total\":%lld,\"pending_left\":%lld,"
                "\"verified_per_s\":%.1f,\"verifiers\":%lld,\"verified_per_s_per_verifier\":%.1f,"
                "\"post_ms_p50\":%.1f,\"post_ms_p99\":%.1f,\"top_ms_p50\":%.1f,\"top_ms_p99\":%.1f,"
                "\"upload_s\":%.2f,\"total_s\":%.2f}\n",
                count, clients, accepted.load(), refused.load(), failed.load(), accepted / upload_s,
                (long long)verified, (long long)rejected, (long long)pending, accepted / total_s, (long long)workers,
                workers > 0 ? accepted / total_s / double(workers) : 0.0, percentile(post_ms, 0.5),
                percentile(post_ms, 0.99), percentile(get_ms, 0.5), percentile(get_ms, 0.99), upload_s, total_s);
    return failed == 0 && pending == 0 ? 0 : 1;
}
