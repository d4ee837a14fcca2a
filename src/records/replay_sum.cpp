// The replay's ".sum" file: noted while a play runs, written beside the replay, read back by the
// verifier.
#include "records/replay_sum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "core/game_session.h"
#include "core/regular_file.h"
#include "records/records.h"

namespace {

// Version 1 sums lack the rules, build and replay lines; they are read still.
constexpr const char* kSumMagicV1 = "zentrigon-sum 1";
constexpr const char* kSumMagic = "zentrigon-sum 2";
constexpr size_t kBuildIdLimit = 64;

// The one sum of the running play: begin_play_sum resets it, the note_ functions and
// tally_fire_input add to it, and play_sum_text copies it out.
ReplaySum current;
// The frame count at the last noted stage end; when it equals current.frames, no frame of the next
// stage has been played.
int32_t stage_start_frames = 0;
int32_t tally_fire_noted = 0;                     // the last fire bit noted for the tally
// Borrowed, not copied; null means the tally reads live input. begin_play_sum leaves it alone, so
// a script set before a play starts stays in force.
const std::vector<int32_t>* tally_script = nullptr;

// The fire bit a recorded tally held at play frame f: it toggles at every noted change.
int scripted_fire(int32_t f) {
    int fire = 0;
    // The early break needs ascending frames, which parse_replay_sum enforces. With changes at 5
    // and 9, frame 4 gives 0, frames 5 to 8 give 1, and frame 9 onward gives 0.
    for (int32_t change : *tally_script) {
        if (change > f) break;
        fire = !fire;
    }
    return fire;
}

}  // namespace

const ReplaySum& play_sum() { return current; }

void begin_play_sum() {
    current = ReplaySum{};
    current.build = build_id();
    current.difficulty = game.difficulty;
    current.invulnerable = game.invulnerable_cheat;
    stage_start_frames = 0;
    tally_fire_noted = 0;
}

void note_play_frame(uint32_t (*state_checksum)()) {
    current.frames += 1;
    // The count goes up first, so the first checksum is taken after frame 300, not at the start; a
    // play of 650 frames holds two.
    if (current.frames % kSumWindow == 0) current.windows.push_back(state_checksum());
}

void note_stage_end(uint32_t (*state_checksum)()) {
    // The window closing while the next stage's loading picture shows ends a run without a frame
    // of that stage: the run's last stage end stays the one before.
    if (game.window_closed && current.frames == stage_start_frames && current.frames > 0) return;
    // Each stage end overwrites the totals of the one before, so the sum ends up with those of the
    // last one noted.
    current.stopped = game.window_closed ? 1 : 0;
    current.score = game.total_score;
    current.result = game.result;
    current.checksum = state_checksum();
    stage_start_frames = current.frames;
}

int tally_fire_input(int live_fire) {
    // note_play_frame counts a frame only once it is over, hence the one added here.
    const int32_t f = current.frames + 1;   // the frame being played
    // A scripted play returns before anything is noted, so its own tally_fire list gains nothing
    // here.
    if (tally_script) return scripted_fire(f);
    const int fire = live_fire ? 1 : 0;
    // Only changes are stored: live fire 0, 0, 1, 1, 0 over frames 1 to 5 leaves 3 and 5, from
    // which scripted_fire rebuilds the same bits.
    if (fire != tally_fire_noted) {
        current.tally_fire.push_back(f);
        tally_fire_noted = fire;
    }
    return fire;
}

void set_tally_fire_script(const std::vector<int32_t>* changes) { tally_script = changes; }

int read_regular_file(const char* path, long limit, std::vector<uint8_t>* out, const char** reason) {
    out->clear();
    // Opened without waiting, so a pipe in the file's place is refused instead of hanging.
    FileOpening why;
    struct stat st {};
    const int fd = open_regular_file(path, &why, &st);
    if (fd < 0) {
        *reason = why == FILE_MISSING ? "no such file" : why == FILE_NOT_REGULAR ? "not a regular file" : "unreadable";
        return why == FILE_MISSING ? -1 : -2;
    }
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        // Without a stream the descriptor is still ours to close; once fdopen succeeds, fclose
        // closes both.
        close(fd);
        *reason = "unreadable";
        return -2;
    }
    const long want = st.st_size < limit ? long(st.st_size) : limit;
    out->resize(size_t(want));
    const size_t got = want > 0 ? std::fread(out->data(), 1, size_t(want), f) : 0;
    // The error flag has to be read before fclose, which ends the stream's life.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *reason = "unreadable";
        return -2;
    }
    // The file may have shrunk since its size was taken; only the bytes really read are kept.
    out->resize(got);
    return 0;
}

uint64_t replay_hash_of(const uint8_t* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

SumPairing sum_pairing(const ReplaySum& sum, const uint8_t* replay, size_t size) {
    if (!sum.names_replay) return SUM_UNNAMED;
    // The lengths are compared first, so a replay of another size is stale without being hashed.
    const bool same = size_t(sum.replay_length) == size && sum.replay_hash == replay_hash_of(replay, size);
    return same ? SUM_PAIRED : SUM_STALE;
}

std::string sum_path_of(const std::string& replay_path) { return replay_path + ".sum"; }

// The order of the lines is part of the format: parse_replay_sum expects each key in exactly this
// place.
std::string format_replay_sum(const ReplaySum& s) {
    std::ostringstream o;
    o << kSumMagic << "\n";
    o << "rules " << s.rules << "\n";
    // The reader takes the build as one word, so an empty one would make it swallow the next key,
    // "replay", instead.
    o << "build " << (s.build.empty() ? "unknown" : s.build) << "\n";
    char wide[24];
    // Leading zeros are kept because read_hex_word insists on all 16 digits.
    std::snprintf(wide, sizeof wide, "%016" PRIx64, s.replay_hash);
    o << "replay " << s.replay_length << " " << wide << "\n";
    o << "difficulty " << s.difficulty << "\n";
    o << "invulnerable " << s.invulnerable << "\n";
    o << "frames " << s.frames << "\n";
    o << "stopped " << s.stopped << "\n";
    o << "score " << s.score << "\n";
    o << "result " << s.result << "\n";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08" PRIx32, s.checksum);
    o << "checksum " << hex << "\n";
    // The count goes before the values so the reader knows where the list ends; an empty list is
    // just "tally_fire 0".
    o << "tally_fire " << s.tally_fire.size();
    for (int32_t f : s.tally_fire) o << " " << f;
    o << "\nwindows " << s.windows.size();
    for (uint32_t w : s.windows) {
        std::snprintf(hex, sizeof hex, "%08" PRIx32, w);
        o << " " << hex;
    }
    o << "\n";
    return o.str();
}

namespace {

bool read_field(std::istream& in, const char* name, int32_t low, int32_t high, int32_t* out) {
    std::string key;
    // Wider than the field, so 3000000000 is read whole and then refused by the range test.
    long long v = 0;
    if (!(in >> key >> v) || key != name || v < low || v > high) return false;
    *out = int32_t(v);
    return true;
}

// Exactly `digits` lower-case hex digits.
bool read_hex_word(std::istream& in, size_t digits, uint64_t* out) {
    std::string word;
    if (!(in >> word) || word.size() != digits) return false;
    uint64_t v = 0;
    for (char c : word) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + uint64_t(d);
    }
    *out = v;
    return true;
}

bool read_hex(std::istream& in, uint32_t* out) {
    uint64_t v = 0;
    if (!read_hex_word(in, 8, &v)) return false;
    *out = uint32_t(v);
    return true;
}

bool build_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_' || c == '+';
}

// The lines a version 2 sum adds after its first: rules, build, and the replay it names.
bool read_provenance(std::istream& in, ReplaySum* s) {
    std::string key;
    if (!read_field(in, "rules", kFirstRulesVersion, INT32_MAX, &s->rules)) return false;
    if (!(in >> key >> s->build) || key != "build" || s->build.size() > kBuildIdLimit) return false;
    for (char c : s->build)
        if (!build_char(c)) return false;
    if (!read_field(in, "replay", 0, INT32_MAX, &s->replay_length) || !read_hex_word(in, 16, &s->replay_hash))
        return false;
    // Set only once both length and hash have been read; sum_pairing looks at them only when this
    // is true.
    s->names_replay = true;
    return true;
}

}  // namespace

bool parse_replay_sum(const std::string& text, ReplaySum* out) {
    std::istringstream in(text);
    std::string magic;
    if (!std::getline(in, magic) || (magic != kSumMagic && magic != kSumMagicV1)) return false;
    // Filled aside and moved out at the very end, so a malformed text leaves the caller's sum
    // untouched.
    ReplaySum s;
    // The member's default is the current rules version, which a version 1 sum would otherwise
    // claim; a version 2 sum overwrites this with its own line.
    s.rules = kFirstRulesVersion;
    if (magic == kSumMagic && !read_provenance(in, &s)) return false;
    constexpr int32_t kMax = INT32_MAX;
    if (!read_field(in, "difficulty", 0, 3, &s.difficulty) || !read_field(in, "invulnerable", 0, 1, &s.invulnerable) ||
        !read_field(in, "frames", 0, kMax, &s.frames) || !read_field(in, "stopped", SUM_PLAYED_OUT, SUM_ABANDONED, &s.stopped) ||
        !read_field(in, "score", INT32_MIN, kMax, &s.score) || !read_field(in, "result", 0, 2, &s.result))
        return false;
    std::string key;
    // The checksum is hexadecimal, so read_field, which reads decimal numbers, cannot take it.
    if (!(in >> key) || key != "checksum" || !read_hex(in, &s.checksum)) return false;
    int32_t count = 0;
    // Every tally change and every window lies within the play's frames.
    if (!read_field(in, "tally_fire", 0, s.frames, &count)) return false;
    int32_t last = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t f = 0;
        // Strictly ascending from 1: with last starting at 0, a change at frame 0 is refused, and
        // so is a repeated frame.
        if (!(in >> f) || f <= last || f > s.frames) return false;
        s.tally_fire.push_back(f);
        last = f;
    }
    // The bound is checked before the resize, so the count cannot ask for more than the frames
    // allow: 899 frames permit at most 2 windows.
    if (!read_field(in, "windows", 0, s.frames / kSumWindow, &count)) return false;
    s.windows.resize(size_t(count));
    for (uint32_t& w : s.windows)
        if (!read_hex(in, &w)) return false;
    if (in >> key) return false;   // nothing may follow
    *out = std::move(s);
    return true;
}

std::string play_sum_text(const uint8_t* replay, size_t size) {
    // A copy takes the replay's name, so the running sum stays unnamed and can be written again
    // for other bytes.
    ReplaySum named = current;
    named.names_replay = true;
    named.replay_length = int32_t(size);
    named.replay_hash = replay_hash_of(replay, size);
    return format_replay_sum(named);
}

int save_play_sum(const std::string& path, const uint8_t* replay, size_t size) {
    const std::string text = play_sum_text(replay, size);
    if (write_file_atomically(path.c_str(), text.data(), long(text.size())) == 0) return 0;
    // An older play's sum is no use beside the new replay (its hash names other bytes): gone,
    // the replay is simply one without a sum.
    const int err = errno;
    // The removal can change errno, so the write's own error is kept and put back for the caller.
    std::remove(path.c_str());
    errno = err;
    return -1;
}

int load_replay_sum(const std::string& path, ReplaySum* out) {
    std::vector<uint8_t> bytes;
    const char* reason = nullptr;
    // One byte over the limit tells a file that just fits from one that is too large: 1048576
    // bytes pass, while anything longer comes back as 1048577 and is refused below.
    const int r = read_regular_file(path.c_str(), kSumFileLimit + 1, &bytes, &reason);
    // The codes shift here: a missing file, -1 from the read, becomes 0, and its -2 becomes -1.
    if (r != 0) return r == -1 ? 0 : -1;
    if (long(bytes.size()) > kSumFileLimit) return -1;
    return parse_replay_sum(std::string(bytes.begin(), bytes.end()), out) ? 1 : -1;
}
