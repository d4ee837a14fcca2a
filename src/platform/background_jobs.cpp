// Work done beside the game thread: a few worker threads take jobs in the order they were
// queued. The game thread never waits on a queue: a job it needs before a worker has begun it is
// taken back and run at once (the sheet the next picture draws is never stuck behind the others).
// A browser build has no threads: there every job runs where it is queued.
#include <algorithm>
#include <deque>

#ifndef __EMSCRIPTEN__
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include "platform/platform_internal.h"

namespace {

#ifndef __EMSCRIPTEN__
// Enough to decode the start-up's sheets well inside the opening, few enough to leave the
// machine its cores.
constexpr unsigned kMostWorkers = 3;

struct Workers {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<platform::BackgroundJob*> queue;
    std::vector<std::thread> threads;
    unsigned running = 0;   // threads not yet out of work
};

Workers& workers() {
    static Workers w;
    return w;
}

void work() {
    Workers& w = workers();
    std::unique_lock<std::mutex> hold(w.lock);
    while (!w.queue.empty()) {
        platform::BackgroundJob* job = w.queue.front();
        w.queue.pop_front();
        job->state = platform::BackgroundJob::RUNNING;
        hold.unlock();
        job->run(job->context);
        hold.lock();
        job->state = platform::BackgroundJob::DONE;
        w.changed.notify_all();
    }
    w.running--;
    w.changed.notify_all();
}

unsigned most_workers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}
#endif

}  // namespace

namespace platform {

void queue_job(BackgroundJob* job) {
#ifdef __EMSCRIPTEN__
    job->run(job->context);
    job->state = BackgroundJob::DONE;
#else
    Workers& w = workers();
    std::lock_guard<std::mutex> hold(w.lock);
    job->state = BackgroundJob::QUEUED;
    w.queue.push_back(job);
    if (w.running >= most_workers()) return;
    if (w.running == 0) {   // every thread so far is out of work: done with
        for (std::thread& t : w.threads) t.join();
        w.threads.clear();
    }
    try {
        w.threads.emplace_back(work);
        w.running++;
    } catch (const std::system_error&) {
        // No thread to be had: the job waits for a running worker, or for finish_job.
    }
#endif
}

bool finish_job(BackgroundJob* job, bool cancel) {
#ifdef __EMSCRIPTEN__
    (void)cancel;
    return job->state == BackgroundJob::DONE;
#else
    Workers& w = workers();
    std::unique_lock<std::mutex> hold(w.lock);
    if (job->state == BackgroundJob::QUEUED) {
        w.queue.erase(std::find(w.queue.begin(), w.queue.end(), job));
        if (cancel) {
            job->state = BackgroundJob::CANCELLED;
            return false;
        }
        job->state = BackgroundJob::RUNNING;
        hold.unlock();
        job->run(job->context);
        hold.lock();
        job->state = BackgroundJob::DONE;
        return true;
    }
    w.changed.wait(hold, [&] { return job->state == BackgroundJob::DONE; });
    return true;
#endif
}

void use_one_heap() {
#if !defined(__EMSCRIPTEN__) && defined(M_ARENA_MAX)
    // Every thread would otherwise get a heap of its own from the C library, which keeps what
    // the thread once used for the whole run: megabytes for each decode worker and for the
    // sound device's thread (the music's decoding). The threads allocate little at once.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void finish_all_jobs() {
#ifndef __EMSCRIPTEN__
    Workers& w = workers();
    std::unique_lock<std::mutex> hold(w.lock);
    while (!w.queue.empty()) {   // left by workers that could not start
        BackgroundJob* job = w.queue.front();
        w.queue.pop_front();
        job->state = BackgroundJob::RUNNING;
        hold.unlock();
        job->run(job->context);
        hold.lock();
        job->state = BackgroundJob::DONE;
    }
    w.changed.wait(hold, [&] { return w.running == 0; });
    for (std::thread& t : w.threads) t.join();
    w.threads.clear();
#endif
}

}  // namespace platform
