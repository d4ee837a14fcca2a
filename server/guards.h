// What the board checks before it stores anything: the upload's pieces, the player's name, how
// often one address may upload.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "store.h"

constexpr size_t kUploadLimit = 320 * 1024;   // a replay (216000 bytes), its sum and the form around them

struct UploadCheck {
    bool ok = false;
    int http_status = 400;
    std::string error;
    NewRun run;          // filled when ok
};

// A replay, its sum and a name as they arrived: sizes, the sum's form, a finished play without
// the test switch, the name. Nothing here trusts the sum's numbers: the verifier decides.
UploadCheck check_upload(const std::string& replay, const std::string& sum, const std::string& name);

// Text for an HTML page: the five characters that mean markup become entities.
std::string html_escape(const std::string& text);

// Uploads per address: a bucket of `burst` that refills at `per_minute`; 0 turns it off.
struct RateLimiter {
    double per_minute = 20;
    double burst = 10;
    std::mutex mutex;
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    std::map<std::string, Bucket> buckets;
};
// True when `address` may upload now (seconds on any steady clock); else the seconds to wait.
bool rate_allow(RateLimiter& r, const std::string& address, double now, int* retry_after);
