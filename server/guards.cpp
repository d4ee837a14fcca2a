/*
 * Turns an upload's three pieces into a run ready to store or a refusal with its HTTP status,
 * escapes text for the page, and meters uploads with a token bucket per address. An upload is
 * checked in steps, each relying on the ones before: sizes, the sum's form, its match with the
 * replay, the kind of play, then the name; the hash is taken last. The buckets are the only state
 * kept between calls, and their mutex guards them.
 */
#include "guards.h"

#include <algorithm>
#include <cmath>

#include "records/board_upload.h"

#include "records/records.h"
#include "records/replay_library.h"
#include "records/replay_sum.h"
#include "sha256.h"

UploadCheck check_upload(const std::string& replay, const std::string& sum, const std::string& name) {
    UploadCheck c;
    auto refuse = [&](int status, std::string why) {
        c.http_status = status;
        c.error = std::move(why);
        return c;
    };
    // The exact size is settled first because the hash below skips a fixed header and takes the
    // rest.
    if (replay.size() != size_t(kReplaySize))
        return refuse(400, "the replay must be " + std::to_string(kReplaySize) + " bytes, not " +
                               std::to_string(replay.size()));
    if (sum.empty()) return refuse(400, "the replay's sum is missing");
    ReplaySum parsed;
    if (long(sum.size()) > kSumFileLimit || !parse_replay_sum(sum, &parsed))
        return refuse(400, "the sum is not a replay sum");
    // Only a definite mismatch is refused here; any other pairing result goes on.
    if (sum_pairing(parsed, (const uint8_t*)replay.data(), replay.size()) == SUM_STALE)
        return refuse(400, "the sum belongs to another replay");
    if (parsed.invulnerable) return refuse(422, "a play with the test switch on is not ranked");
    if (parsed.stopped || (parsed.result != 1 && parsed.result != 2))
        return refuse(422, "only a finished play (a game over or an all clear) is ranked");
    if (!clean_player_name(name, &c.run.name)) {
        // Finds which rule the name broke: an empty name counts as printable and gets the message
        // about length.
        const bool printable =
            std::all_of(name.begin(), name.end(), [](unsigned char ch) { return ch >= 0x20 && ch <= 0x7e; });
        return refuse(400, printable ? "the name must be 1 to 16 characters"
                                     : "the name may hold only printable characters (letters, digits, punctuation, "
                                       "spaces)");
    }
    c.run.replay.assign(replay.begin(), replay.end());
    c.run.sum = sum;
    // A play is known by the bytes its playback reads: a kept replay's header (what the play was,
    // when it ended) is left out, so the play uploaded from the score screen and again from the
    // list of kept plays is one run.
    c.run.sha256 = sha256_hex(c.run.replay.data() + kKeptHeaderSize, c.run.replay.size() - kKeptHeaderSize);
    c.run.claimed_difficulty = parsed.difficulty;
    c.run.claimed_score = parsed.score;
    c.ok = true;
    c.http_status = 202;
    return c;
}

std::string html_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return out;
}

bool rate_allow(RateLimiter& r, const std::string& address, double now, int* retry_after) {
    if (r.per_minute <= 0) return true;
    std::lock_guard<std::mutex> lock(r.mutex);
    // Forget buckets that have long been full again, so the map stays small.
    if (r.buckets.size() > 10000) {
        // A bucket idle this long has refilled from empty, 60 * 10 / 20 = 30 seconds by default,
        // so dropping it changes nothing: a new one starts full.
        for (auto it = r.buckets.begin(); it != r.buckets.end();)
            it = now - it->second.at > 60 * r.burst / r.per_minute ? r.buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = r.buckets.try_emplace(address);
    RateLimiter::Bucket& b = it->second;
    if (fresh) b = {r.burst, now};
    // Refills for the time since the last call, capped at the burst; at 20 a minute a token
    // returns every 3 seconds.
    b.tokens = std::min(r.burst, b.tokens + (now - b.at) * r.per_minute / 60);
    b.at = now;
    // A refusal takes no token. With 0.4 left, the missing 0.6 needs 1.8 seconds, rounded up to 2.
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    *retry_after = int(std::ceil((1 - b.tokens) * 60 / r.per_minute));
    return false;
}
