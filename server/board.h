// The board's running parts, shared by the HTTP side and the verification workers.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "guards.h"
#include "store.h"
#include "verify_child.h"
#include "web_files.h"

namespace httplib {
class Server;
}

struct Board {
    std::unique_ptr<Store> store;
    VerifierSetup verifier;
    RateLimiter rate;
    int64_t queue_limit = 1000;
    int retry_after_s = 30;     // told to an uploader when the queue is full
    int lease_s = 60;           // a claim older than this belongs to a dead verifier
    int workers = 1;
    std::string instance;       // this board's name in a shared store's claims
    WebSite web;                // the browser build served under /play/ (none: no files)
    std::atomic<bool> stopping{false};
    std::mutex wake_mutex;      // workers sleep here until a run arrives
    std::condition_variable wake;
};

int64_t unix_now();

// The routes of the API and the page.
void add_routes(httplib::Server& http, Board& board);
// The page: one table per difficulty, the pending and rejected counts.
std::string render_page(Board& board);
// A worker: takes runs from the queue and verifies them until the board stops.
void run_worker(Board& board, int index);
// Hands back runs whose verifier died (at start and then now and then).
void run_sweeper(Board& board);
