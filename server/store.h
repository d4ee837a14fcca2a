// The board's storage: every run, its replay and its verdict, and the queue of runs waiting for
// verification. One interface over two stores: SQLite (a file, the default) and PostgreSQL (a
// server several boards can share; they take work from one queue without taking the same run).
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum RunStatus { RUN_PENDING, RUN_VERIFYING, RUN_VERIFIED, RUN_REJECTED };
const char* run_status_name(int status);

struct NewRun {
    std::string sha256;
    std::string name;
    std::string address;
    std::vector<uint8_t> replay;
    std::string sum;
    int claimed_difficulty = 0;
    int64_t claimed_score = 0;
    int64_t now = 0;               // seconds since 1970
};

// What the table and the API show of a run. The verifier's own numbers, never the upload's claim.
struct RunInfo {
    int64_t id = 0;
    std::string name;
    int status = RUN_PENDING;
    std::string reason;            // why it was rejected
    int claimed_difficulty = 0;
    int64_t claimed_score = 0;
    int difficulty = -1;           // -1 until verified
    int64_t score = 0;
    int result = 0;
    int stage = 0;
    int partner = 0;
    int frames = 0;
    int64_t first_desync = 0;      // 0: none
    int64_t created_at = 0;
    int64_t verified_at = 0;
    int verifications = 0;         // verdicts recorded: exactly one once it is done
    int attempts = 0;              // verifications that ended without a verdict
};

struct Verdict {
    int status = RUN_VERIFIED;     // RUN_VERIFIED or RUN_REJECTED
    std::string reason;
    int difficulty = 0;
    int64_t score = 0;
    int result = 0;
    int stage = 0;
    int partner = 0;
    int frames = 0;
    int64_t first_desync = 0;
};

// A run taken from the queue for one verification; the token proves the claim is still ours.
struct Claim {
    int64_t id = 0;
    std::string token;
    std::vector<uint8_t> replay;
    std::string sum;
    int attempts = 0;
};

struct QueueCounts {
    int64_t pending = 0;           // waiting or being verified
    int64_t verifying = 0;         // of those, being verified now
    int64_t verified = 0;
    int64_t rejected = 0;
};

enum SubmitOutcome { SUBMIT_NEW, SUBMIT_DUPLICATE, SUBMIT_QUEUE_FULL, SUBMIT_FAILED };

enum StoreKind { STORE_SQLITE, STORE_POSTGRES };

struct StoreConnections;   // per-kind handles, in the store's own file

struct Store {
    StoreKind kind = STORE_SQLITE;
    std::string target;          // the file or the connection string
    std::mutex mutex;            // guards the connections
    std::unique_ptr<StoreConnections> connections;
    ~Store();
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file.
// Creates the tables when they are missing. Null with `error` set on failure.
std::unique_ptr<Store> open_store(const std::string& target, std::string* error);

// Stores a new run as pending, or finds the run with the same replay. `queue_limit` bounds the
// runs waiting (pending or verifying).
SubmitOutcome store_submit(Store& s, const NewRun& run, int64_t queue_limit, int64_t* id);
// Takes the oldest pending run for verification (another board never gets the same run).
// `owner` names the board that claims it.
std::optional<Claim> store_claim(Store& s, const std::string& owner, int64_t now);
// Records a verdict; false when the claim was lost (the run was handed to another verifier).
bool store_finish(Store& s, const Claim& c, const Verdict& v, int64_t now);
// A verification that ended without a verdict: the run waits again, one attempt counted.
bool store_release(Store& s, const Claim& c);
// Runs left "verifying" by a verifier that died: back to pending. `older_than` 0 takes every one
// (a store only this board uses, at start); otherwise those claimed before it, and those `owner`
// claimed (a board starting again knows its earlier claims are dead).
int64_t store_requeue(Store& s, int64_t older_than, const std::string& owner);
std::optional<RunInfo> store_run(Store& s, int64_t id);
// Verified runs of one difficulty, best first (an equal score: the earlier upload first).
std::vector<RunInfo> store_top(Store& s, int difficulty, int limit);
QueueCounts store_counts(Store& s);
// The replay (`sum` false) or its sum of a run that still has them (a rejected run keeps none).
std::optional<std::string> store_file(Store& s, int64_t id, bool sum);
