// zentrigon-board: a score table whose every run was re-played by the game's own verifier before
// it counts. See README ("The online board") for the options and the API.
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "core/images.h"

namespace {

// Starts the board and keeps it running: the options fill a Board, runs left half-verified go back
// to the queue, and the HTTP port is bound before the worker threads start. The workers then claim
// runs from the store, have them re-played in a child process and write the verdicts back, while
// the HTTP server answers on its own pool. With PostgreSQL a sweeper also frees runs whose claim
// has run out. These threads share one Board by reference; its stopping flag and wake condition
// end them, and main joins them before the Board goes away.
constexpr int kMaxAttempts = 3;   // verifications without a verdict before a run is given up

// Holds the command line as typed. An empty string or a 0 marked with a default below means "not
// given", and main works out the real value once all options are known.
struct BoardOptions {
    std::string db = "board.sqlite";
    std::string host = "127.0.0.1";
    int port = 8032;
    // A typed 0 is stored as -1, so that main can tell "no verifiers here" from an absent option.
    int workers = 0;               // 0: one per core
    std::string runner;            // default: zentrigon-run beside the board
    std::string data;              // default: data/ beside the board
    std::string scratch;           // default: $TMPDIR or /tmp
    int verify_seconds = 30;
    int verify_mb = 512;
    int64_t queue = 1000;
    double rate = 20;              // uploads a minute per address
    int lease = 0;                 // default: the time limit and a minute
    int threads = 16;              // HTTP threads
    std::string instance;          // default: host name and port
    std::string web;               // the browser build's folder, served under /play/
};

void usage() {
    std::fprintf(stderr,
                 "usage: zentrigon-board [--db FILE|postgresql://...] [--host ADDR] [--port N] [--workers N]\n"
                 "                       [--runner PATH] [--data DIR] [--scratch DIR] [--verify-seconds S]\n"
                 "                       [--verify-mb M] [--queue N] [--rate N] [--lease S] [--threads N]\n"
                 "                       [--instance NAME] [--web DIR]\n");
}

// Accepts a whole decimal number within low..high and leaves *out alone otherwise. An empty text
// fails on end == text, "12x" on the character left over, and a number too big for long long on
// errno, which is why errno is cleared first.
bool parse_number(const char* text, long long low, long long high, long long* out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end || errno || v < low || v > high) return false;
    *out = v;
    return true;
}

// Each option takes a value, so the arguments are read in pairs and an option at the end without
// one fails.
bool parse_options(int argc, char** argv, BoardOptions* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long long n = 0;
        // A number out of range makes its own branch false, so the chain runs on to the last else:
        // "--port 0" is refused just like an unknown option.
        auto num = [&](long long low, long long high) { return parse_number(v, low, high, &n); };
        if (arg == "--db") o->db = v;
        else if (arg == "--host") o->host = v;
        else if (arg == "--port" && num(1, 65535)) o->port = int(n);
        else if (arg == "--workers" && num(0, 256)) o->workers = n == 0 ? -1 : int(n);
        else if (arg == "--runner") o->runner = v;
        else if (arg == "--data") o->data = v;
        else if (arg == "--scratch") o->scratch = v;
        else if (arg == "--verify-seconds" && num(1, 3600)) o->verify_seconds = int(n);
        else if (arg == "--verify-mb" && num(64, 65536)) o->verify_mb = int(n);
        else if (arg == "--queue" && num(1, 100000000)) o->queue = n;
        else if (arg == "--rate" && num(0, 1000000)) o->rate = double(n);
        else if (arg == "--lease" && num(1, 86400)) o->lease = int(n);
        else if (arg == "--threads" && num(1, 1024)) o->threads = int(n);
        else if (arg == "--instance" && *v) o->instance = v;
        else if (arg == "--web" && *v) o->web = v;
        else return false;
    }
    return true;
}

// Swaps the last part of the running program's path for name: /usr/games/zentrigon-board gives
// /usr/games/zentrigon-run. If the link can't be read, the bare name is returned.
std::string beside_executable(const char* name) {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return name;
    // readlink writes no terminating zero, so the length has to come from n.
    std::string self(path, size_t(n));
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

// The game's data where the game itself looks: beside the board (a build folder), else the
// installed data relative to the board's folder (/usr/games -> /usr/share/games/zentrigon).
std::string default_data_dir() {
    const std::vector<std::string> places = data_search_folders();
    for (const std::string& dir : places) {
        struct stat st{};
        if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    }
    // With no folder found the first place is still returned, so the caller gets a path in every
    // case; the list must not be empty.
    return places.front();
}

void log_verdict(int64_t id, const Verdict& v) {
    if (v.status == RUN_VERIFIED)
        std::fprintf(stderr, "zentrigon-board: run %lld verified: difficulty %d, score %lld, stage %d\n",
                     (long long)id, v.difficulty, (long long)v.score, v.stage);
    else
        std::fprintf(stderr, "zentrigon-board: run %lld rejected: %s\n", (long long)id, v.reason.c_str());
}

}  // namespace

// Whole seconds since the epoch, the unit of claimed_at and of the lease arithmetic.
int64_t unix_now() { return int64_t(time(nullptr)); }

// One verifier thread: claim, verify, write the verdict, until the board stops. The stopping flag
// is read between runs only, so a verification under way is finished and stored before the thread
// ends.
void run_worker(Board& board, int index) {
    while (!board.stopping) {
        auto claim = store_claim(*board.store, board.instance, unix_now());
        if (!claim) {
            // Another board may fill a shared queue: look again within a second even unwoken.
            std::unique_lock<std::mutex> lock(board.wake_mutex);
            // The timeout also covers a notify that came between the empty claim and this wait,
            // and lets a stopping board be noticed.
            board.wake.wait_for(lock, std::chrono::seconds(1));
            continue;
        }
        VerifyResult r = verify_in_child(board.verifier, claim->replay, claim->sum);
        // attempts counts the earlier failures. With a limit of 3, attempts 0 and 1 send the run
        // back to the queue, and attempts 2 makes this the third failure, which falls through to
        // the rejection below.
        if (r.outcome == VERIFY_FAILED && claim->attempts + 1 < kMaxAttempts) {
            std::fprintf(stderr, "zentrigon-board: run %lld: %s; it waits for another try\n", (long long)claim->id,
                         r.detail.c_str());
            store_release(*board.store, *claim);
            continue;
        }
        if (r.outcome == VERIFY_FAILED) {
            // Starts from a fresh Verdict so that nothing half-filled by the failed verification
            // is stored.
            r.verdict = Verdict{};
            r.verdict.status = RUN_REJECTED;
            r.verdict.reason = "the verifier gave no verdict in " + std::to_string(kMaxAttempts) + " tries (" +
                               r.detail + ")";
        }
        // False also when the store could not write; then no verdict of this worker was recorded,
        // and the run must not be logged as verified or rejected.
        if (store_finish(*board.store, *claim, r.verdict, unix_now())) log_verdict(claim->id, r.verdict);
        else
            std::fprintf(stderr, "zentrigon-board: run %lld: its claim had passed to another verifier\n",
                         (long long)claim->id);
    }
}

// Returns runs to the queue whose verifier has held them longer than the lease, once per lease
// period. Only started for PostgreSQL, where several boards can share one queue.
void run_sweeper(Board& board) {
    while (!board.stopping) {
        // Sleeps in steps of a second, so a stopping board waits about a second for this thread
        // and not a whole lease.
        for (int i = 0; i < board.lease_s && !board.stopping; ++i) std::this_thread::sleep_for(std::chrono::seconds(1));
        // With a lease of 90 seconds, a run claimed 91 seconds ago is moved and one claimed 90
        // seconds ago is not, as the store compares with "less than".
        const int64_t moved = store_requeue(*board.store, unix_now() - board.lease_s, "");
        if (moved > 0) {
            std::fprintf(stderr, "zentrigon-board: %lld run(s) of a stopped verifier wait again\n", (long long)moved);
            board.wake.notify_all();
        }
    }
}

int main(int argc, char** argv) {
    BoardOptions o;
    if (!parse_options(argc, argv, &o)) {
        usage();
        return 2;
    }
    // Signals go to one thread that stops the board; the workers' children get a clean mask back.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Has to come before the first thread is made: new threads inherit the mask, and sigwait in
    // the stopper needs both signals blocked everywhere in the process.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Writing to a connection the other side has closed then returns an error instead of ending
    // the board.
    signal(SIGPIPE, SIG_IGN);

    Board board;
    std::string error;
    board.store = open_store(o.db, &error);
    if (!board.store) {
        std::fprintf(stderr, "zentrigon-board: cannot open the store %s: %s\n", o.db.c_str(), error.c_str());
        return 1;
    }
    board.verifier.runner = o.runner.empty() ? beside_executable("zentrigon-run") : o.runner;
    board.verifier.data_dir = o.data.empty() ? default_data_dir() : o.data;
    const char* tmp = std::getenv("TMPDIR");
    // The option wins, then a TMPDIR that is set and not empty, then /tmp.
    board.verifier.scratch_dir = !o.scratch.empty() ? o.scratch : tmp && *tmp ? tmp : "/tmp";
    // Each verifier runs in its own private folder: paths given relative to here would miss.
    for (std::string* path : {&board.verifier.runner, &board.verifier.data_dir, &board.verifier.scratch_dir}) {
        // With an error code absolute() does not throw; it returns an empty path on failure, and
        // the path then stays as given.
        std::error_code ignored;
        const std::filesystem::path whole = std::filesystem::absolute(*path, ignored);
        if (!whole.empty()) *path = whole.lexically_normal().string();
    }
    board.verifier.time_limit_s = o.verify_seconds;
    board.verifier.memory_limit_mb = o.verify_mb;
    if (access(board.verifier.runner.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zentrigon-board: no verifier at %s (see --runner)\n", board.verifier.runner.c_str());
        return 1;
    }
    if (!o.web.empty() && !load_web_site(o.web, &board.web, &error)) {
        std::fprintf(stderr, "zentrigon-board: cannot serve the browser build: %s\n", error.c_str());
        return 1;
    }
    char host[256] = "board";
    // The size less one leaves the array's last zero in place, so even a cut-off name is
    // terminated.
    gethostname(host, sizeof host - 1);
    // The same host and port give the same name after a restart, which is how store_requeue
    // recognises this board's own old claims.
    board.instance = !o.instance.empty() ? o.instance : std::string(host) + ":" + std::to_string(o.port);
    board.queue_limit = o.queue;
    board.rate.per_minute = o.rate;
    // Half a minute's allowance may come at once, but at least one upload: a rate of 20 gives 10,
    // a rate of 1 gives 1, and 0 stays 0.
    board.rate.burst = o.rate > 0 ? std::max(1.0, o.rate / 2) : 0;
    // The lease must outlast the verifier's time limit, or the sweeper would take back runs still
    // being verified. The default limit of 30 seconds gives 90.
    board.lease_s = o.lease > 0 ? o.lease : o.verify_seconds + 60;
    // hardware_concurrency may return 0 when the number of cores is unknown; one verifier is
    // started then.
    board.workers = o.workers < 0 ? 0 : o.workers == 0 ? int(std::max(1u, std::thread::hardware_concurrency())) : o.workers;

    // Runs a killed board left half-verified: an SQLite file has no other board, so all of them;
    // a shared PostgreSQL only those whose claim has run out (another board may be on them).
    const int64_t resumed = store_requeue(
        *board.store, board.store->kind == STORE_SQLITE ? 0 : unix_now() - board.lease_s, board.instance);
    // Counted after the requeue, so the resumed runs are part of the waiting figure.
    const QueueCounts counts = store_counts(*board.store);

    httplib::Server http;
    const int threads = o.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    add_routes(http, board);
    // Binding comes before the threads so that a port in use can simply return: destroying a
    // std::thread that was never joined would terminate the program.
    if (!http.bind_to_port(o.host.c_str(), o.port)) {
        std::fprintf(stderr, "zentrigon-board: cannot listen on %s:%d\n", o.host.c_str(), o.port);
        return 1;
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < board.workers; ++i) workers.emplace_back(run_worker, std::ref(board), i);
    std::thread sweeper;
    if (board.store->kind == STORE_POSTGRES) sweeper = std::thread(run_sweeper, std::ref(board));
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stop_signals, &sig);
        // The flag is set before the notify, so a worker that wakes finds it; http.stop() then
        // makes listen_after_bind return in main.
        board.stopping = true;
        board.wake.notify_all();
        http.stop();
    });
    std::fprintf(stderr,
                 "zentrigon-board: http://%s:%d/ on %s, %d verifier(s), %lld waiting (%lld resumed); file fence: %s\n",
                 o.host.c_str(), o.port, board.store->kind == STORE_SQLITE ? "SQLite" : "PostgreSQL", board.workers,
                 (long long)counts.pending, (long long)resumed,
                 sandbox_level() > 0 ? "Landlock" : "none (this kernel has no Landlock; limits only)");
    if (!board.web.files.empty())
        std::fprintf(stderr, "zentrigon-board: the browser build at http://%s:%d/play/ (%zu files%s)\n", o.host.c_str(),
                     o.port, board.web.files.size(), board.web.uploads ? ", uploading here" : ", an older page that cannot upload");
    // Blocks here for the life of the board.
    http.listen_after_bind();
    // Repeated for the case where listening ends without a signal, when the stopper has not set
    // the flag.
    board.stopping = true;
    board.wake.notify_all();
    for (auto& w : workers) w.join();
    if (sweeper.joinable()) sweeper.join();
    // If no signal came, the stopper still sits in sigwait, and join would hang without this one.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
