// The kept plays of the "replays" folder: the header a kept replay carries, its name, the list,
// keeping a play under the folder's lock and dropping the oldest beyond the cap.
#include "records/replay_library.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/game_session.h"
#include "core/rules_version.h"
#include "records/records.h"

void (*keep_between_files_hook)() = nullptr;

namespace {

constexpr uint8_t kHeaderMagic[3] = {'Z', 'K', 1};   // "ZK" and the header's own version
constexpr uint32_t kNotPlayed = 0xFFFFFFFFu;
const char* const kFolderName = "replays";
const char* const kLockName = ".lock";
const char* const kDifficultyWords[4] = {"easy", "normal", "hard", "superhard"};

KeptPlay current;

void put_u32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

uint32_t get_u32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A kept replay's own name: a ".dat" that is not a temporary of a writer.
bool replay_file_name_in_list(const std::string& name) {
    return ends_with(name, ".dat") && name[0] != '.' && name.find(".zentrigon-tmp-") == std::string::npos;
}

// The folder's lock, shared by every copy of the game keeping or dropping plays there: -1 when
// it cannot be had (then nothing is written).
int lock_folder(const std::string& folder) {
    const std::string path = folder + "/" + kLockName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

void unlock_folder(int fd) {
    if (fd >= 0) close(fd);   // the lock goes with the descriptor
}

bool make_folder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat st;
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

int64_t entry_date(const ReplayEntry& e) { return e.has_header ? e.play.date : e.file_time; }

// A free name for the play: the plain one, or "-2", "-3".. before ".dat" for plays that ended
// in the same second with the same score.
std::string free_name_for(const std::string& folder, const KeptPlay& play) {
    const std::string base = kept_replay_name(play);
    std::string name = base;
    struct stat st;
    for (int n = 2; n < 1000; ++n) {
        if (lstat((folder + "/" + name).c_str(), &st) != 0 && lstat((folder + "/" + name + ".sum").c_str(), &st) != 0)
            return name;
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".dat";
    }
    return std::string();
}

// Sums whose replay is gone: a save killed between its two renames leaves one.
void remove_orphan_sums(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> orphans;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!ends_with(name, ".dat.sum") || name.find(".zentrigon-tmp-") != std::string::npos) continue;
        struct stat st;
        const std::string replay = folder + "/" + name.substr(0, name.size() - 4);
        if (lstat(replay.c_str(), &st) != 0 && errno == ENOENT) orphans.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& path : orphans) unlink(path.c_str());
}

int remove_pair(const std::string& path) {
    // The replay goes first: a kill between the two leaves a sum alone, which the next save drops.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    if (unlink(sum_path_of(path).c_str()) != 0 && errno != ENOENT) return -1;
    return 0;
}

}  // namespace

void begin_kept_play() { current = KeptPlay{}; }

void note_kept_stage_end(int stage, int32_t total_score) {
    if (stage >= 1 && stage <= kKeptStageCount) current.stage_end_score[stage - 1] = total_score;
}

const KeptPlay& kept_play_so_far() { return current; }

int32_t kept_final_score(const KeptPlay& p) {
    int32_t last = 0;
    for (int32_t s : p.stage_end_score)
        if (s >= 0) last = s;
    return last;
}

const char* difficulty_word(int difficulty) {
    return difficulty >= 0 && difficulty < 4 ? kDifficultyWords[difficulty] : "unknown";
}

void write_kept_header(const KeptPlay& p, uint8_t* b) {
    std::memset(b, 0, kKeptHeaderSize);
    std::memcpy(b, kHeaderMagic, sizeof kHeaderMagic);
    b[3] = uint8_t((p.difficulty & 3) | (p.best ? 4 : 0) | (p.trainer ? 8 : 0));
    b[4] = uint8_t((p.stage & 7) | ((p.result & 3) << 3) | ((p.partner & 7) << 5));
    put_u32(b + 5, uint32_t(p.date < 0 ? 0 : p.date > INT64_C(0xFFFFFFFF) ? 0xFFFFFFFFu : uint32_t(p.date)));
    for (int s = 0; s < kKeptStageCount; ++s)
        put_u32(b + 9 + 4 * s, p.stage_end_score[s] < 0 ? kNotPlayed : uint32_t(p.stage_end_score[s]));
}

bool read_kept_header(const uint8_t* b, size_t size, KeptPlay* out) {
    if (size < size_t(kKeptHeaderSize) || std::memcmp(b, kHeaderMagic, sizeof kHeaderMagic) != 0) return false;
    KeptPlay p;
    if (b[3] & 0xF0) return false;
    p.difficulty = b[3] & 3;
    p.best = (b[3] >> 2) & 1;
    p.trainer = (b[3] >> 3) & 1;
    p.stage = b[4] & 7;
    p.result = (b[4] >> 3) & 3;
    p.partner = b[4] >> 5;
    if (p.stage < 1 || p.stage > kKeptAllClear || p.result > 2 || p.partner > 4) return false;
    p.date = get_u32(b + 5);
    for (int s = 0; s < kKeptStageCount; ++s) {
        const uint32_t v = get_u32(b + 9 + 4 * s);
        if (v != kNotPlayed && v > uint32_t(INT32_MAX)) return false;
        p.stage_end_score[s] = v == kNotPlayed ? -1 : int32_t(v);
    }
    *out = p;
    return true;
}

std::string kept_replay_name(const KeptPlay& p) {
    const std::time_t t = std::time_t(p.date);
    std::tm tm{};
    localtime_r(&t, &tm);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &tm);
    char stage[24];
    if (p.stage >= kKeptAllClear) std::snprintf(stage, sizeof stage, "allclear");
    else std::snprintf(stage, sizeof stage, "stage%d", p.stage);
    char name[96];
    std::snprintf(name, sizeof name, "%s-%s-%s-%d.dat", when, difficulty_word(p.difficulty), stage, kept_final_score(p));
    return name;
}

std::string replays_folder() {
    if (!records_enabled()) return std::string();
    return record_path(kFolderName);
}

ReplayEntry look_at_replay(const std::string& path) {
    ReplayEntry e;
    e.path = path;
    const size_t slash = path.find_last_of('/');
    e.name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<uint8_t> bytes;
    const char* reason = nullptr;
    if (read_regular_file(path.c_str(), kReplaySize + 1, &bytes, &reason) == 0) {
        e.whole = bytes.size() == size_t(kReplaySize);
        e.has_header = read_kept_header(bytes.data(), bytes.size(), &e.play);
        struct stat st;
        if (stat(path.c_str(), &st) == 0) e.file_time = int64_t(st.st_mtime);
    }
    e.sum_state = load_replay_sum(sum_path_of(path), &e.sum);
    // A sum that names other bytes belongs to another recording: the replay has no sum of its own.
    if (e.sum_state == 1 && sum_pairing(e.sum, bytes.data(), bytes.size()) == SUM_STALE) {
        e.stale_sum = true;
        e.sum_state = -1;
    }
    if (!e.has_header && e.sum_state == 1) e.play.difficulty = e.sum.difficulty;
    return e;
}

std::vector<ReplayEntry> list_replays_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* d = readdir(dir)) {
            const std::string name = d->d_name;
            if (replay_file_name_in_list(name)) names.push_back(name);
        }
        closedir(dir);
    }
    // A folder stuffed with files is listed by its newest names only: the list stays quick.
    std::sort(names.begin(), names.end(), std::greater<>());
    if (names.size() > size_t(kListLimit)) names.resize(size_t(kListLimit));
    std::vector<ReplayEntry> list;
    list.reserve(names.size());
    for (const std::string& name : names) list.push_back(look_at_replay(folder + "/" + name));
    std::stable_sort(list.begin(), list.end(),
                     [](const ReplayEntry& a, const ReplayEntry& b) { return entry_date(a) > entry_date(b); });
    return list;
}

std::vector<ReplayEntry> list_kept_replays() {
    const std::string folder = replays_folder();
    if (folder.empty()) return {};
    return list_replays_in(folder);
}

int prune_kept_replays(const std::string& folder, int cap) {
    remove_stray_temporaries_in(folder);
    remove_orphan_sums(folder);
    if (cap < 0) cap = 0;
    const std::vector<ReplayEntry> list = list_replays_in(folder);   // newest first
    int kept = 0, dropped = 0;
    for (const ReplayEntry& e : list) {
        // Best plays stay whatever the cap, and so does a replay the game did not keep itself
        // (one without a header, put there by hand): the cap is for the plays it kept.
        if (!e.has_header || e.play.best) continue;
        if (kept < cap) {
            kept++;
            continue;
        }
        if (remove_pair(e.path) == 0) dropped++;
    }
    return dropped;
}

int keep_replay(const uint8_t* buffer, const ReplaySum& sum, const KeptPlay& play, int keep_mode, int cap,
                std::string* saved) {
    if (keep_mode == KEEP_NEVER || (keep_mode == KEEP_BEST_ONLY && !play.best)) return 0;
    const std::string folder = replays_folder();
    if (folder.empty() || !records_folder_ready() || !make_folder(folder)) return -1;
    const int lock = lock_folder(folder);
    if (lock < 0) return -1;
    int result = -1;
    const std::string name = free_name_for(folder, play);
    if (!name.empty()) {
        const std::string path = folder + "/" + name;
        std::vector<uint8_t> bytes(buffer, buffer + kReplaySize);
        write_kept_header(play, bytes.data());
        // The sum first: a kill after it leaves a sum alone (dropped by the next save), never a
        // replay without its sum.
        ReplaySum named = sum;   // it names the kept bytes, header and all
        named.names_replay = true;
        named.replay_length = kReplaySize;
        named.replay_hash = replay_hash_of(bytes.data(), bytes.size());
        const std::string text = format_replay_sum(named);
        const std::string sum_file = sum_path_of(path);
        if (write_file_atomically(sum_file.c_str(), text.data(), long(text.size())) == 0) {
            if (keep_between_files_hook) keep_between_files_hook();
            if (write_file_atomically(path.c_str(), bytes.data(), kReplaySize) == 0) {
                result = 1;
                if (saved) *saved = path;
            } else {
                unlink(sum_file.c_str());
            }
        }
    }
    // Old plays go only once the new one is whole: a full disk never costs an old replay.
    if (result == 1) prune_kept_replays(folder, cap);
    unlock_folder(lock);
    return result;
}

int delete_kept_replay(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const int lock = lock_folder(folder);
    const int r = remove_pair(path);
    unlock_folder(lock);
    return r;
}

bool sum_from_other_rules(const ReplaySum& sum) { return sum.rules != kRulesVersion; }

bool kept_play_can_be_ranked(const ReplayEntry& e) {
    const bool finished = e.play.result == RESULT_GAME_OVER || e.play.result == RESULT_ALL_CLEAR;
    return e.whole && e.has_header && finished && !e.play.trainer && e.sum_state == 1 && !e.stale_sum &&
           !sum_from_other_rules(e.sum) && !e.sum.invulnerable && e.sum.stopped == 0;
}
