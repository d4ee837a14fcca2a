// A small blocking HTTP/1.1 client: one request a connection, a deadline on every wait, the
// answer read to its end (bounded). The board's replies are flat JSON objects; the few fields the
// game reads are found by name.
#include "records/board_upload.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "records/options.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web_page.h"
#endif

namespace {

// 1 MiB. read_all checks it after appending, so the text can pass it by at most one 8192-byte
// buffer, and a reply over it fails the request instead of being cut short.
constexpr size_t kReplyLimit = 1 << 20;

// The port keeps its default when the address names none. The prefix is either empty or starts
// with a slash and has no slash at its end, so a path such as /api/runs can be appended directly.
struct Address {
    std::string host;
    std::string port = "80";
    std::string prefix;          // a board served under a path
};

bool parse_board_url(const std::string& url, Address* out, std::string* error) {
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) {
        *error = "the board address must start with http://";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        out->prefix = rest.substr(slash);
        rest.resize(slash);
        while (!out->prefix.empty() && out->prefix.back() == '/') out->prefix.pop_back();
    }
    // An IPv6 host has colons of its own. In [::1]:8080 no bracket follows the last colon, so 8080
    // is the port; in [::1] one does, so the colon belongs to the host and the port stays 80.
    const size_t colon = rest.rfind(':');
    if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
        out->port = rest.substr(colon + 1);
        rest.resize(colon);
    }
    // getaddrinfo takes an IPv6 address without its brackets.
    if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
    out->host = rest;
    // An address ending in a bare colon leaves an empty port and is refused here, while one with
    // no colon has kept 80.
    if (out->host.empty() || out->port.empty() || out->port.find_first_not_of("0123456789") != std::string::npos) {
        *error = "the board address is not of the form http://host:port";
        return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// Held at 0 once the deadline has passed, because poll takes a negative timeout as "wait for
// ever".
int ms_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// True means the socket has something to report, which may be an error or a hang-up; the caller's
// next call on it finds out which. After a signal the remaining time is worked out afresh, so
// interruptions can't stretch the wait.
bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, ms_left(deadline));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

// Tries the host's addresses in the order found until one connects, all against the same deadline.
// Returns a non-blocking socket that the caller must close, or -1 with the error set.
int connect_to(const Address& a, Clock::time_point deadline, std::string* error) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(a.host.c_str(), a.port.c_str(), &hints, &found) != 0 || !found) {
        *error = "cannot find the board's host " + a.host;
        return -1;
    }
    int fd = -1;
    for (addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next) {
        fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) break;
        // A non-blocking connect normally reports EINPROGRESS. The socket turning writable says
        // only that the attempt has ended, so SO_ERROR is read to learn whether it succeeded.
        int soerr = errno;
        if (soerr == EINPROGRESS && wait_for(fd, POLLOUT, deadline)) {
            socklen_t len = sizeof soerr;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
            if (soerr == 0) break;
        }
        // Back to -1 so that the loop goes on to the next address, and so that a failure on the
        // last one is seen after the loop.
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) *error = "cannot reach the board at " + a.host + ":" + a.port;
    return fd;
}

bool send_all(int fd, const std::string& data, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < data.size()) {
        // May take only part of the data, hence the running count. MSG_NOSIGNAL turns a connection
        // closed by the other side into an error return; without it SIGPIPE could end the game.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (!wait_for(fd, POLLOUT, deadline)) return false;
    }
    return true;
}

bool read_all(int fd, std::string* out, Clock::time_point deadline) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // The other side closing is what marks the end of the answer, which is why board_request
        // asks for "Connection: close".
        if (n == 0) return true;
        if (n > 0) {
            out->append(buffer, size_t(n));
            if (out->size() > kReplyLimit) return false;
            continue;
        }
        if (errno != EAGAIN && errno != EINTR) return false;
        if (!wait_for(fd, POLLIN, deadline)) return false;
    }
}

// "HTTP/1.1 202 Accepted\r\n...\r\n\r\nbody": the status and the body (the board sends lengths,
// never chunks, and closes the connection after the answer).
bool split_reply(const std::string& raw, BoardReply* reply) {
    // "HTTP/1.1 202" is 12 characters long, with the status starting at index 9, so the length
    // check keeps the read below inside the text.
    if (raw.rfind("HTTP/1.", 0) != 0 || raw.size() < 12) return false;
    const int status = std::atoi(raw.c_str() + 9);
    const size_t body = raw.find("\r\n\r\n");
    if (status < 100 || status > 599 || body == std::string::npos) return false;
    // The reply is written only once every check has passed.
    reply->http_status = status;
    reply->body = raw.substr(body + 4);
    return true;
}

// Where a top-level key's value starts in a JSON object, or npos: strings and nested objects are
// stepped over, so a key inside them never matches.
size_t value_at(const std::string& json, const char* key) {
    // In {"a":{"id":1},"id":7} the first "id" is met at depth 2 and passed over; the second, at
    // depth 1, gives the position of the 7.
    int depth = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        if (c != '"') continue;
        const size_t start = i + 1;
        // Skipping the character after a backslash keeps an escaped quote from ending the string.
        // The loop stops with i on the closing quote.
        for (++i; i < json.size() && json[i] != '"'; ++i)
            if (json[i] == '\\') ++i;
        if (depth != 1) continue;
        // Only a key is followed by a colon. In {"status":"id","id":3} the value "id" is followed
        // by a comma, so the search moves on to the real key.
        const size_t colon = json.find_first_not_of(" \t\r\n", i + 1);
        if (colon == std::string::npos || json[colon] != ':') continue;
        if (json.compare(start, i - start, key) == 0) return json.find_first_not_of(" \t\r\n", colon + 1);
    }
    return std::string::npos;
}

}  // namespace

// True means a well-formed answer arrived, whatever its status: a 404 or 500 also returns true, so
// callers must check http_status. The time limit is one budget shared by connecting, sending and
// reading, not a fresh allowance for each.
bool board_request(const std::string& board_url, const char* method, const std::string& path,
                   const std::string& content_type, const std::string& body, int timeout_ms, BoardReply* reply) {
    *reply = BoardReply{};
    Address a;
    if (!parse_board_url(board_url, &a, &reply->error)) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    const int fd = connect_to(a, deadline, &reply->error);
    if (fd < 0) return false;
    std::string request = std::string(method) + " " + a.prefix + path + " HTTP/1.1\r\nHost: " + a.host + ":" + a.port +
                          "\r\nConnection: close\r\nAccept: application/json\r\nUser-Agent: zentrigon\r\n";
    // The length header goes out only along with a content type, so a request with a body must
    // name one.
    if (!content_type.empty())
        request += "Content-Type: " + content_type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    std::string raw;
    const bool ok = send_all(fd, request, deadline) && read_all(fd, &raw, deadline) && split_reply(raw, reply);
    close(fd);
    if (!ok) reply->error = "the board did not answer in time";
    return ok;
}

// Sends the replay, its sum and the player's name as one multipart form. True means only that the
// board answered; the status and body say whether it took the play.
bool upload_play(const std::string& board_url, const std::vector<uint8_t>& replay, const std::string& sum,
                 const std::string& name, int timeout_ms, BoardReply* reply) {
    // The boundary must not occur in the replay's bytes; a fixed one is tried with a counter.
    std::string boundary;
    const std::string replay_text(replay.begin(), replay.end());
    for (int i = 0;; ++i) {
        boundary = "zentrigon-boundary-" + std::to_string(i);
        if (replay_text.find(boundary) == std::string::npos && sum.find(boundary) == std::string::npos &&
            name.find(boundary) == std::string::npos)
            break;
    }
    // Uses the boundary chosen above, so it can be called only after that loop. Without a file
    // name the part is a plain form field. The closing line break puts the next boundary at the
    // start of a line, as the format requires.
    auto part = [&](const char* field, const char* file, const std::string& content) {
        std::string p = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"";
        if (file) p += std::string("; filename=\"") + file + "\"\r\nContent-Type: application/octet-stream";
        return p + "\r\n\r\n" + content + "\r\n";
    };
    const std::string body = part("replay", "replay.dat", replay_text) + part("sum", "replay.dat.sum", sum) +
                             part("name", nullptr, name) + "--" + boundary + "--\r\n";
    return board_request(board_url, "POST", "/api/runs", "multipart/form-data; boundary=" + boundary, body, timeout_ms,
                         reply);
}

// Gives the fallback when the key is absent or its value isn't a bare number; a quoted "12" counts
// as text. Reading stops at the first character that isn't a digit, so 3.7 gives 3.
int64_t reply_number(const std::string& json, const char* key, int64_t fallback) {
    const size_t at = value_at(json, key);
    if (at == std::string::npos || (json[at] != '-' && (json[at] < '0' || json[at] > '9'))) return fallback;
    return std::strtoll(json.c_str() + at, nullptr, 10);
}

// An absent key, a value that isn't a string and an empty string all give "", so callers can't
// tell them apart.
std::string reply_text(const std::string& json, const char* key) {
    const size_t at = value_at(json, key);
    if (at == std::string::npos || json[at] != '"') return "";
    std::string out;
    for (size_t i = at + 1; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) ++i;   // an escaped character stands for itself
        out += json[i];
    }
    return out;
}

// Returns "pending" when time runs out. The limit is checked only between requests, so one begun
// just before it can run on for its own timeout. Both on_reply and last may be null, and last
// changes only on a 200 answer, so otherwise it keeps what the caller put there.
std::string await_verdict(const std::string& board_url, int64_t id, int wait_s,
                          void (*on_reply)(const BoardReply&), BoardReply* last) {
    const auto give_up = Clock::now() + std::chrono::seconds(wait_s);
    std::string status = "pending";
    while (Clock::now() < give_up) {
        // Sleeping at the top of the loop also spaces out the retries after a failed request,
        // which come straight back here.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        BoardReply reply;
        // A board restarting keeps the run: ask again.
        if (!board_request(board_url, "GET", "/api/runs/" + std::to_string(id), "", "", 15000, &reply) ||
            reply.http_status != 200)
            continue;
        status = reply_text(reply.body, "status");
        if (on_reply) on_reply(reply);
        if (last) *last = reply;
        if (status != "pending") break;
    }
    return status;
}

// Trims spaces at both ends, then checks length and characters: "  AB C " becomes "AB C", with the
// inner space kept. A blank name, one still too long after trimming or one with anything but
// printable ASCII is refused, and clean is then left untouched.
bool clean_player_name(const std::string& raw, std::string* clean) {
    const size_t start = raw.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    const std::string name = raw.substr(start, raw.find_last_not_of(' ') - start + 1);
    if (name.size() > size_t(kPlayerNameLimit)) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7e) return false;
    *clean = name;
    return true;
}

// Spaces and control characters are refused because the host and prefix are copied unescaped into
// the request's lines, where a space or line break would change their meaning.
bool valid_board_address(const std::string& url) {
    if (url.size() > 200) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c > 0x7e) return false;
    Address a;
    std::string error;
    return parse_board_url(url, &a, &error);
}

#if !defined(__EMSCRIPTEN__)
namespace {

// The game's one upload at a time. A newer upload takes over; an older thread's late answers are
// dropped by its generation.
std::mutex upload_mutex;
// Both this and the generation are read and written only while holding upload_mutex.
UploadStatus upload_status;
int upload_generation = 0;

// The comparison and the write share one lock, so a newer upload can't start between them and have
// its status overwritten.
void set_upload(int generation, const UploadStatus& s) {
    std::lock_guard<std::mutex> lock(upload_mutex);
    if (generation == upload_generation) upload_status = s;
}

// In seconds. A play still pending after this is shown as failed, though the board may yet judge
// it.
constexpr int kVerdictWaitS = 60;

// The run's place on its difficulty's table, 0 when it is not among the first 100.
int rank_on_board(const std::string& url, int64_t id, int difficulty) {
    BoardReply top;
    if (!board_request(url, "GET", "/api/top?difficulty=" + std::to_string(difficulty) + "&limit=100", "", "",
                       15000, &top) ||
        top.http_status != 200)
        return 0;
    // The comma after the number keeps id 12 from matching 123. The search relies on JSON without
    // spaces, in which each entry's rank comes after its id.
    const std::string mark = "\"id\":" + std::to_string(id) + ",";
    const size_t at = top.body.find(mark);
    if (at == std::string::npos) return 0;
    const size_t rank = top.body.find("\"rank\":", at);
    return rank == std::string::npos ? 0 : std::atoi(top.body.c_str() + rank + 7);
}

// Runs on its own thread and takes its arguments by value, since the caller's may be gone before
// it ends. It builds a status locally and publishes it with set_upload at each change.
void upload_in_background(int generation, std::string url, std::vector<uint8_t> replay, std::string sum,
                          std::string name) {
    UploadStatus s;
    BoardReply reply;
    if (!upload_play(url, replay, sum, name, 15000, &reply)) {
        s.state = UPLOAD_FAILED;
        s.message = reply.error;
        set_upload(generation, s);
        return;
    }
    if (reply.http_status != 200 && reply.http_status != 202) {
        s.state = UPLOAD_FAILED;
        s.message = reply_text(reply.body, "error");
        if (s.message.empty()) s.message = "the board answered " + std::to_string(reply.http_status);
        set_upload(generation, s);
        return;
    }
    const int64_t id = reply_number(reply.body, "id", 0);
    std::string status = reply_text(reply.body, "status");
    // A verdict already in the first answer skips the wait. Otherwise await_verdict replaces the
    // reply, so the score, difficulty and reason below come from the verdict itself.
    if (status == "pending") {
        s.state = UPLOAD_WAITING;
        set_upload(generation, s);
        status = await_verdict(url, id, kVerdictWaitS, nullptr, &reply);
    }
    if (status == "verified") {
        s.state = UPLOAD_VERIFIED;
        s.score = reply_number(reply.body, "score", 0);
        // A failed table request gives rank 0 and leaves the play verified.
        s.rank = rank_on_board(url, id, int(reply_number(reply.body, "difficulty", 0)));
    } else if (status == "rejected") {
        s.state = UPLOAD_REJECTED;
        s.message = reply_text(reply.body, "reason");
    } else {
        s.state = UPLOAD_FAILED;
        s.message = "no verdict yet: the board may still be busy";
    }
    set_upload(generation, s);
}

}  // namespace

void start_board_upload(const std::string& board_url, const std::vector<uint8_t>& replay, const std::string& sum,
                        const std::string& name) {
    int generation = 0;
    {
        // The new generation and the cleared status appear together, so a reader never sees the
        // previous upload's result under the new one. The lock must be released before the catch
        // below, where set_upload takes the same mutex again.
        std::lock_guard<std::mutex> lock(upload_mutex);
        generation = ++upload_generation;
        upload_status = UploadStatus{};
        upload_status.state = UPLOAD_SENDING;
    }
    try {
        // Detached: every wait in it has a deadline, and a game that quits meanwhile needs no answer.
        std::thread(upload_in_background, generation, board_url, replay, sum, name).detach();
    } catch (const std::system_error&) {
        UploadStatus s;
        s.state = UPLOAD_FAILED;
        s.message = "the upload could not start";
        set_upload(generation, s);
    }
}

// Returns a copy made under the lock, as the upload thread may replace the message at any moment.
UploadStatus board_upload_status() {
    std::lock_guard<std::mutex> lock(upload_mutex);
    return upload_status;
}

#else

// In a browser the page's script sends the play with fetch, to the page's own board whatever
// address is given; the game reads its progress each frame.
void start_board_upload(const std::string&, const std::vector<uint8_t>& replay, const std::string& sum,
                        const std::string& name) {
    // The replay goes with its length because its bytes may include zeros; the sum and name go as
    // zero-terminated text.
    web_start_board_upload(replay.data(), int(replay.size()), sum.c_str(), name.c_str());
}

UploadStatus board_upload_status() {
    struct Name {
        const char* word;
        int state;
    };
    // Maps the page script's words to the states the game knows. A word not listed leaves the
    // state that a new UploadStatus starts with.
    static constexpr Name kStates[] = {{"sending", UPLOAD_SENDING},   {"waiting", UPLOAD_WAITING},
                                       {"verified", UPLOAD_VERIFIED}, {"rejected", UPLOAD_REJECTED},
                                       {"failed", UPLOAD_FAILED}};
    const WebUploadProgress p = web_board_upload_progress();
    UploadStatus s;
    for (const Name& n : kStates)
        if (p.state == n.word) s.state = n.state;
    s.score = p.score;
    s.rank = p.rank;
    s.message = p.message;
    return s;
}

#endif

std::string board_for_uploads() {
#if defined(__EMSCRIPTEN__)
    return web_page_board();
#else
    return options.board_address;
#endif
}
