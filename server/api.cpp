// The HTTP side: uploads, a run's state, the tables, the files and the page. Every error is a
// JSON object {"error": "..."} with the status that fits it; no route takes a path from the
// request (a run is found by its number, and only ever in the store; a file of the browser
// build by its exact name, among those read at start).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "board.h"

using nlohmann::json;

namespace {

// A body set here is never empty, which is how the error handler in add_routes knows to leave the
// answer alone.
void send_json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump() + "\n", "application/json");
}

void send_error(httplib::Response& res, int status, const std::string& message) {
    send_json(res, status, json{{"error", message}});
}

// One shape serves the single run, the duplicate upload and the table, so a field added here
// appears in all three. The figures under "claimed" come from the uploaded sum; the top-level ones
// are added only once the run is verified.
json run_json(const RunInfo& r) {
    json j{{"id", r.id},
           {"name", r.name},
           {"status", run_status_name(r.status)},
           {"claimed", {{"difficulty", r.claimed_difficulty}, {"score", r.claimed_score}}},
           {"uploaded", r.created_at},
           {"verifications", r.verifications}};
    if (r.status == RUN_VERIFIED || r.status == RUN_REJECTED) j["checked"] = r.verified_at;
    if (r.status == RUN_REJECTED) {
        j["reason"] = r.reason;
        // Zero means that no frame was recorded, and goes out as null so that a client does not
        // take it for frame 0.
        j["first_desync_frame"] = r.first_desync ? json(r.first_desync) : json(nullptr);
    }
    if (r.status == RUN_VERIFIED) {
        j["difficulty"] = r.difficulty;
        j["score"] = r.score;
        j["result"] = r.result;
        j["stage"] = r.stage;
        j["partner"] = r.partner;
        j["frames"] = r.frames;
        // These links must keep matching the /replays pattern in add_routes, which takes digits
        // and then "dat" or "sum".
        j["replay"] = "/replays/" + std::to_string(r.id) + ".dat";
        j["sum"] = "/replays/" + std::to_string(r.id) + ".sum";
    }
    return j;
}

// A run number as the routes' patterns give it: digits only, and not absurdly many.
bool parse_id(const std::string& text, int64_t* id) {
    // Eighteen digits stay below the int64_t limit of about 9.22e18, so stoll cannot throw for
    // range; that the text is all digits rests on the route's pattern.
    if (text.empty() || text.size() > 18) return false;
    *id = std::stoll(text);
    // The pattern lets "0" through, so it is turned away here.
    return *id > 0;
}

// Seconds for the rate limiter's buckets; a steady clock never steps back when the system time is
// set.
double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void post_run(Board& board, const httplib::Request& req, httplib::Response& res) {
    int wait = 0;
    // The limiter comes first, so an upload refused further down has still used up one of its
    // address's tokens. It sets the wait only when it says no.
    if (!rate_allow(board.rate, req.remote_addr, steady_seconds(), &wait)) {
        res.set_header("Retry-After", std::to_string(wait));
        send_error(res, 429, "too many uploads from this address; try again in " + std::to_string(wait) + " s");
        return;
    }
    if (!req.is_multipart_form_data()) {
        send_error(res, 400, "send a multipart form with the fields replay, sum and name");
        return;
    }
    for (const char* field : {"replay", "sum", "name"}) {
        if (!req.has_file(field)) {
            send_error(res, 400, std::string("missing field: ") + field);
            return;
        }
    }
    UploadCheck check = check_upload(req.get_file_value("replay").content, req.get_file_value("sum").content,
                                     req.get_file_value("name").content);
    if (!check.ok) {
        send_error(res, check.http_status, check.error);
        return;
    }
    // check_upload sees only the three form fields, so the sender's address and the time are added
    // here, before the run is stored.
    check.run.address = req.remote_addr;
    check.run.now = unix_now();
    int64_t id = 0;
    switch (store_submit(*board.store, check.run, board.queue_limit, &id)) {
    case SUBMIT_NEW:
        // One run was added, so one sleeping worker is enough; a duplicate wakes nobody.
        board.wake.notify_one();
        // 202, not 200: the run is stored but not yet verified, and the url is where its state can
        // be asked for.
        send_json(res, 202, json{{"id", id}, {"status", "pending"}, {"url", "/api/runs/" + std::to_string(id)}});
        return;
    case SUBMIT_DUPLICATE: {
        // The id is that of the run already held, so the uploader gets its present state, or the
        // bare number if the lookup finds nothing.
        auto info = store_run(*board.store, id);
        json j = info ? run_json(*info) : json{{"id", id}};
        j["duplicate"] = true;
        send_json(res, 200, j);
        return;
    }
    case SUBMIT_QUEUE_FULL:
        res.set_header("Retry-After", std::to_string(board.retry_after_s));
        send_error(res, 503, "the verification queue is full; try again later");
        return;
    // The other cases return by themselves; only a failed store reaches the 500 below the switch.
    case SUBMIT_FAILED: break;
    }
    send_error(res, 500, "the run could not be stored");
}

void get_run(Board& board, const httplib::Request& req, httplib::Response& res) {
    int64_t id = 0;
    // An unusable number and an unknown run get the same 404, so /api/runs/0 answers like a run
    // that was never uploaded.
    if (!parse_id(req.matches[1], &id)) {
        send_error(res, 404, "no such run");
        return;
    }
    auto info = store_run(*board.store, id);
    if (!info) {
        send_error(res, 404, "no such run");
        return;
    }
    send_json(res, 200, run_json(*info));
}

// A whole number in 0..high from the query, or `fallback` when the parameter is absent.
bool query_number(const httplib::Request& req, const char* key, int low, int high, int fallback, int* out) {
    if (!req.has_param(key)) {
        *out = fallback;
        // A fallback below `low` makes the parameter required: difficulty passes -1 with a low of
        // 0, so leaving it out is an error, while limit falls back to 10 and is accepted.
        return fallback >= low;
    }
    const std::string v = req.get_param_value(key);
    // Only digits pass, so a sign or a space is refused, and at most six of them, so stoi can
    // neither throw nor overflow.
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    *out = std::stoi(v);
    // Both bounds are included: for limit, 1 and 100 pass while 0 and 101 do not.
    return *out >= low && *out <= high;
}

void get_top(Board& board, const httplib::Request& req, httplib::Response& res) {
    int difficulty = 0, limit = 0;
    if (!query_number(req, "difficulty", 0, 3, -1, &difficulty)) {
        send_error(res, 400, "difficulty must be 0 (EASY), 1 (NORMAL), 2 (HARD) or 3 (SUPER HARD)");
        return;
    }
    if (!query_number(req, "limit", 1, 100, 10, &limit)) {
        send_error(res, 400, "limit must be 1 to 100");
        return;
    }
    // Made an array from the start, since a default json value would print as null when the table
    // is empty.
    json runs = json::array();
    int rank = 0;
    for (const RunInfo& r : store_top(*board.store, difficulty, limit)) {
        json j = run_json(r);
        // The rank is the place in the order the store returns, so runs with equal scores still
        // get different ranks.
        j["rank"] = ++rank;
        runs.push_back(j);
    }
    send_json(res, 200, json{{"difficulty", difficulty}, {"runs", runs}});
}

void get_file(Board& board, const httplib::Request& req, httplib::Response& res) {
    int64_t id = 0;
    const bool sum = req.matches[2] == "sum";
    // The store is asked only when the number parses; a bad number and an absent file both end as
    // the 404 below.
    auto bytes = parse_id(req.matches[1], &id) ? store_file(*board.store, id, sum) : std::nullopt;
    if (!bytes) {
        send_error(res, 404, "no such replay (a rejected run keeps none)");
        return;
    }
    // Built from the parsed number, not the request's text: /replays/007.sum is offered as
    // zentrigon-7.dat.sum.
    const std::string name = "zentrigon-" + std::to_string(id) + (sum ? ".dat.sum" : ".dat");
    res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    res.set_content(*bytes, sum ? "text/plain" : "application/octet-stream");
}

// A file of the browser build, by its exact name. The names keep from build to build, so a
// browser asks again each time (no-cache) and gets 304 while the file is unchanged.
void get_web_file(const WebSite& site, const std::string& name, const httplib::Request& req,
                  httplib::Response& res) {
    const auto found = site.files.find(name);
    if (found == site.files.end()) {
        send_error(res, 404, "no such file of the game's page");
        return;
    }
    const WebFile& file = found->second;
    // Set before the tag is compared, so that a 304 carries the same caching headers as the full
    // answer.
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", file.etag);
    res.set_header("X-Content-Type-Options", "nosniff");
    if (req.get_header_value("If-None-Match") == file.etag) {
        res.status = 304;
        return;
    }
    // The file stays in memory for the board's life: sent from there, not copied per request.
    const std::string* body = &file.body;
    res.set_content_provider(body->size(), file.type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Each call hands over at most 1 MiB, and httplib calls again
                                 // from the new offset until the whole body is sent; a file of 2.5
                                 // MiB takes three calls.
                                 sink.write(body->data() + offset, std::min(length, size_t(1) << 20));
                                 return true;
                             });
}

void add_web_routes(httplib::Server& http, const WebSite& site) {
    // "play" without its slash would resolve the page's own files one folder too high.
    http.Get("/play", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("play/", 301); });
    http.Get("/play/", [&site](const httplib::Request& q, httplib::Response& r) {
        get_web_file(site, "index.html", q, r);
    });
    // The name is 1 to 100 characters, holds no slash and cannot start with a dot, so ".." never
    // reaches the handler.
    http.Get(R"(/play/([A-Za-z0-9_][A-Za-z0-9._-]{0,99}))", [&site](const httplib::Request& q, httplib::Response& r) {
        get_web_file(site, q.matches[1], q, r);
    });
}

}  // namespace

// The handlers keep a reference to the board, so it must outlive the server they are added to.
void add_routes(httplib::Server& http, Board& board) {
    // A larger body is refused with a 413, which the error handler below puts into words.
    http.set_payload_max_length(kUploadLimit);
    http.Post("/api/runs", [&](const httplib::Request& q, httplib::Response& r) { post_run(board, q, r); });
    http.Get(R"(/api/runs/(\d+))", [&](const httplib::Request& q, httplib::Response& r) { get_run(board, q, r); });
    http.Get("/api/top", [&](const httplib::Request& q, httplib::Response& r) { get_top(board, q, r); });
    http.Get(R"(/replays/(\d+)\.(dat|sum))",
             [&](const httplib::Request& q, httplib::Response& r) { get_file(board, q, r); });
    http.Get("/api/stats", [&](const httplib::Request&, httplib::Response& r) {
        const QueueCounts q = store_counts(*board.store);
        send_json(r, 200, json{{"pending", q.pending}, {"verifying", q.verifying}, {"verified", q.verified},
                               {"rejected", q.rejected}, {"workers", board.workers}});
    });
    // Decided once, here: the web files must be read before this call, or /play/ stays an unknown
    // page.
    if (!board.web.files.empty()) add_web_routes(http, board.web);
    http.Get("/", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(render_page(board), "text/html; charset=utf-8");
    });
    // Whatever httplib refuses itself (an oversize body, an unknown route, a wrong method) still
    // answers in JSON.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also comes here for error statuses set by the routes themselves. Without this
        // test, "no such run" would be overwritten by "no such page".
        if (!res.body.empty()) return;
        switch (res.status) {
        case 413: send_error(res, 413, "the upload is larger than " + std::to_string(kUploadLimit) + " bytes"); break;
        case 404: send_error(res, 404, "no such page"); break;
        case 405: send_error(res, 405, "that method is not allowed here"); break;
        default: send_error(res, res.status, "the request could not be handled"); break;
        }
    });
    // The exception's own text is kept out of the answer; the client learns only that the request
    // failed.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        send_error(res, 500, "the board failed on this request");
    });
}
