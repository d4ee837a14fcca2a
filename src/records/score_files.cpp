// The best score and the furthest stage reached, one small text file each per difficulty.
#include "records/records.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/game_session.h"
#include "core/regular_file.h"
#include "platform/folders.h"
#include "records/record_folders.h"

void (*record_before_rename_hook)(const char* temp_path) = nullptr;

namespace {

bool records_on = true;
std::string records_folder = ".";
std::string config_folder = ".";
bool make_folders = false;   // an installed game's folders are made by their first save

// The options live in the configuration folder; every other record in the records folder.
const char* const kConfigFiles[] = {"options.txt", "soundon.txt"};

bool is_config_file(const char* name) {
    for (const char* c : kConfigFiles)
        if (std::strcmp(name, c) == 0) return true;
    return false;
}

std::string path_in(const std::string& folder, const char* name) {
    if (folder == ".") return name;
    return folder + "/" + name;
}

constexpr int kDifficultyCount = 4;
const char* const kScoreFiles[kDifficultyCount] = {"score0.dat", "score1.dat", "score2.dat", "score3.dat"};
const char* const kStartFiles[kDifficultyCount] = {"start0.dat", "start1.dat", "start2.dat", "start3.dat"};

bool valid_difficulty(int d) { return d >= 0 && d < kDifficultyCount; }

// Temporary files are "<record><marker>XXXXXX": the marker tells ours from anybody else's.
constexpr const char* kTempMarker = ".zentrigon-tmp-";
// A record holds one short number; a file that says nothing in this many bytes is damaged.
constexpr size_t kRecordReadLimit = 4096;
// The lock file every copy of the game holds while it saves in the folder.
constexpr const char* kLockFile = ".zentrigon.lock";

constexpr int kLockPollMs = 10;          // between tries
constexpr int kLockPatienceMs = 5000;    // five seconds
int lock_fd = -1;
int lock_depth = 0;
std::vector<RecordProblem> problems;
int lost_in_run = 0;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The folder part of a path ("." when it has none), for syncing the rename itself.
std::string folder_of(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, slash - path);
}

void sync_folder(const char* path) {
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool write_all(int fd, const void* data, long size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

// Renames only when the new name is free (an earlier damaged copy is never replaced).
int rename_unless_taken(const char* from, const char* to) {
#ifndef __EMSCRIPTEN__   // the browser's file system has no no-replace rename
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system without the no-replace rename: look first (a race here only loses the
    // race to another copy moving the same record, which then keeps it).
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
}

}  // namespace

void set_records_folder(const char* folder) { set_records_folders(folder, folder, false); }

void set_records_folders(const char* records, const char* config, bool make_on_first_save) {
    records_on = records != nullptr;
    records_folder = records && *records ? records : ".";
    config_folder = config && *config ? config : records_folder;
    make_folders = make_on_first_save;
}

int records_enabled() { return records_on ? 1 : 0; }

namespace {

// An installed game's records and options folders are made by their first save; a folder that
// cannot be made is said once, and the save fails (nothing is reported saved that was not).
bool folder_ready(const std::string& folder) {
    if (!make_folders || folder == "." || (folder != records_folder && folder != config_folder)) return true;
    if (make_private_folders(folder.c_str()) == 0) return true;
    const int error = errno;
    note_records_unkept(folder, error);
    errno = error;
    return false;
}

}  // namespace

bool records_folder_ready() { return records_on && folder_ready(records_folder); }

void lock_records_folder() {
    if (lock_depth++ > 0 || !records_on) return;
    if (!folder_ready(records_folder)) return;   // then nothing is saved there anyway
    lock_fd = open(record_path(kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (lock_fd < 0) return;
    // A save takes milliseconds. A copy that holds the lock far longer is stuck (stopped in a
    // debugger, say): waiting on it would freeze this game, so it saves without the lock.
    const struct timespec pause {0, kLockPollMs * 1000000L};
    for (int waited = 0; flock(lock_fd, LOCK_EX | LOCK_NB) != 0; waited += kLockPollMs) {
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (waited >= kLockPatienceMs) {
            std::fprintf(stderr, "zentrigon: %s: held by another copy of the game for %d s; saving without it\n",
                         record_path(kLockFile).c_str(), kLockPatienceMs / 1000);
            return;
        }
        nanosleep(&pause, nullptr);
    }
}

void unlock_records_folder() {
    if (lock_depth == 0 || --lock_depth > 0) return;
    if (lock_fd >= 0) close(lock_fd);   // the lock goes with the descriptor
    lock_fd = -1;
}

bool records_folder_writable() {
    if (!records_on) return false;
    struct stat st;
    if (stat(records_folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    int fd = open(record_path(kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    close(fd);
    return access(records_folder.c_str(), W_OK) == 0;
}

void report_record_problem(const std::string& file, const std::string& what, bool lost) {
    std::fprintf(stderr, "zentrigon: %s: %s\n", file.c_str(), what.c_str());
    problems.push_back({file, what, lost});
    if (lost) lost_in_run++;
}

const std::vector<RecordProblem>& record_problems() { return problems; }
void clear_record_problems() { problems.clear(); }
int records_lost_in_run() { return lost_in_run; }

std::string record_path(const char* name) {
    if (!records_on || !name) return std::string();
    return path_in(is_config_file(name) ? config_folder : records_folder, name);
}

int open_record(const char* path, RecordState* state) {
    // Never waits: a pipe or a device in a record's place is refused, not read from.
    FileOpening why;
    const int fd = open_regular_file(path, &why);
    *state = fd >= 0 ? RECORD_OK : why == FILE_MISSING ? RECORD_MISSING : RECORD_BAD;
    return fd;
}

bool parse_record_value(const char* text, size_t size, int32_t* value) {
    size_t i = 0;
    while (i < size && is_blank(static_cast<unsigned char>(text[i]))) i++;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    size_t digits = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; i++, digits++) {
        v = v * 10 + (text[i] - '0');
        if (v > INT32_MAX) return false;   // no record ever grows that large: the file is damaged
    }
    // Scores and stages are never negative; a minus sign means a damaged file.
    if (digits == 0 || negative) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

RecordState read_record_state(const char* path, int32_t* value) {
    *value = 0;
    RecordState state;
    int fd = open_record(path, &state);
    if (fd < 0) return state;
    char text[kRecordReadLimit];
    size_t got = 0;
    while (got < sizeof text) {
        ssize_t n = read(fd, text + got, sizeof text - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return RECORD_BAD;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (!parse_record_value(text, got, value)) {
        *value = 0;
        return RECORD_BAD;
    }
    return RECORD_OK;
}

int32_t read_record_value(const char* path) {
    int32_t value = 0;
    read_record_state(path, &value);
    return value;
}

namespace {

std::string bad_name(const char* path, int n) {
    std::string bad = std::string(path) + ".bad";
    if (n > 0) bad += '.' + std::to_string(n);   // a char, not a literal: GCC 12 misreads the literal's copy
    return bad;
}

// The oldest damaged copy that is a plain file (a folder moved aside is never deleted), by the
// time it was moved aside; "" when there is none.
std::string oldest_bad_copy(const char* path) {
    std::string oldest;
    struct timespec when {};
    for (int n = 0; n < kBadCopiesKept; n++) {
        const std::string bad = bad_name(path, n);
        struct stat st;
        if (lstat(bad.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        const struct timespec t = st.st_ctim;   // a rename sets it
        if (oldest.empty() || t.tv_sec < when.tv_sec || (t.tv_sec == when.tv_sec && t.tv_nsec < when.tv_nsec)) {
            oldest = bad;
            when = t;
        }
    }
    return oldest;
}

int move_aside_to_free_name(const char* path, std::string* moved_to) {
    for (int n = 0; n < kBadCopiesKept; n++) {
        *moved_to = bad_name(path, n);
        if (rename_unless_taken(path, moved_to->c_str()) == 0) return 0;
        if (errno != EEXIST) return -1;
    }
    // Every name is taken: the oldest copy makes room for the newest.
    *moved_to = oldest_bad_copy(path);
    if (moved_to->empty() || unlink(moved_to->c_str()) != 0) return -1;
    return rename_unless_taken(path, moved_to->c_str());
}

}  // namespace

std::string why_not_a_record(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return std::string("unreadable (") + std::strerror(errno) + ")";
    if (S_ISDIR(st.st_mode)) return "a folder, not a record";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (access(path, R_OK) != 0) return std::string("unreadable (") + std::strerror(errno) + ")";
    return "unreadable";
}

int move_record_aside(const char* path) { return move_record_aside_because(path, why_not_a_record(path)); }

int move_record_aside_because(const char* path, const std::string& why) {
    std::string moved_to;
    if (move_aside_to_free_name(path, &moved_to) != 0) {
        const int err = errno;
        report_record_problem(path, why + "; it could not be moved aside (" + std::strerror(err) + ")", true);
        errno = err;
        return -1;
    }
    sync_folder(path);
    report_record_problem(path, why + "; kept as " + moved_to, false);
    return 0;
}

namespace {

// Leaves the record's place free for a new one: nothing to do for a missing or sound record,
// a damaged one is moved aside. -1 when it could not be kept: then nothing may be written.
int clear_place_for(const char* path, bool numeric) {
    RecordState state;
    int fd = open_record(path, &state);
    if (fd >= 0) close(fd);
    if (state == RECORD_MISSING) return 0;
    if (state == RECORD_BAD) return move_record_aside_because(path, why_not_a_record(path));
    int32_t unused;
    if (numeric && read_record_state(path, &unused) == RECORD_BAD) return move_record_aside_because(path, "not a number");
    return 0;
}

// A temporary of ours: the writer holds a lock on it until it is renamed, so one that can be
// locked belongs to nobody any more.
bool stray_temporary(const std::string& name) {
    size_t at = name.rfind(kTempMarker);
    if (at == std::string::npos || name.size() != at + std::strlen(kTempMarker) + 6) return false;
    for (size_t i = at + std::strlen(kTempMarker); i < name.size(); i++)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

void remove_if_abandoned(const std::string& path) {
    FileOpening why;
    struct stat held, named;
    const int fd = open_regular_file(path.c_str(), &why, &held, O_NOFOLLOW);
    if (fd < 0) return;
    // The lock proves the writer is gone; the second look proves the name is still this file.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
        unlink(path.c_str());
    close(fd);
}

}  // namespace

namespace {

// A record in its place, whatever damaged file was there kept aside first; a failure is reported.
int write_record_bytes_as(const char* path, const void* data, long size, bool numeric) {
    RecordsLock lock;
    if (clear_place_for(path, numeric) != 0) return -1;   // reported where it failed
    if (write_file_atomically(path, data, size) == 0) return 0;
    report_record_problem(path, std::string("not saved (") + std::strerror(errno) + ")", true);
    return -1;
}

}  // namespace

void remove_stray_temporaries() {
    if (!records_on) return;
    remove_stray_temporaries_in(records_folder);
    if (config_folder != records_folder) remove_stray_temporaries_in(config_folder);
}

void remove_stray_temporaries_in(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> strays;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (stray_temporary(name)) strays.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : strays) remove_if_abandoned(path_in(folder, name.c_str()));
}

int write_file_atomically(const char* path, const void* data, long size) {
    if (!folder_ready(folder_of(path))) return -1;
    // Written beside the file under a name of its own (two copies of the game never share a
    // temporary) and renamed over it: the old file survives any failure before the rename,
    // and the rename itself is all or nothing. The lock tells start-up's clean-up that the
    // temporary is still being written.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 4 && fd < 0; attempt++) {
        temp = std::string(path) + kTempMarker + "XXXXXX";
        fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st;
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &st) != 0 || st.st_nlink == 0) {
            // The clean-up of a copy starting just now took it between its birth and the lock.
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return -1;
    // mkstemp makes the file private; a record gets the mode any new file of the user gets.
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    ok = ok && write_all(fd, data, size) && fsync(fd) == 0;
    if (ok && record_before_rename_hook) record_before_rename_hook(temp.c_str());
    ok = ok && rename(temp.c_str(), path) == 0;
    const int err = errno;   // what went wrong, for the caller's report
    if (!ok) unlink(temp.c_str());
    close(fd);   // the lock goes with it, after the rename
    if (!ok) {
        errno = err;
        return -1;
    }
    sync_folder(path);
    return 0;
}

int write_record_value(const char* path, int32_t value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d\n", value);
    return write_record_bytes_as(path, text, n, true);
}

int write_record_bytes(const char* path, const void* data, long size) {
    return write_record_bytes_as(path, data, size, false);
}

namespace {
int32_t read_record(const char* name) {
    if (!records_on) return 0;
    return read_record_value(record_path(name).c_str());
}
int write_record(const char* name, int32_t value) {
    if (!records_on) return -1;
    return write_record_value(record_path(name).c_str(), value);
}
}  // namespace

void load_records() {
    remove_stray_temporaries();
    // Each file on its own: one damaged file leaves only its own value at 0.
    for (int d = 0; d < kDifficultyCount; d++) game.hiscore[d] = read_record(kScoreFiles[d]);
    for (int d = 0; d < kDifficultyCount; d++) game.reached_stage[d] = read_record(kStartFiles[d]);
}

// A file that cannot be written is skipped: the value in memory stays for the rest of the run.
int save_score_file(int difficulty) {
    if (!valid_difficulty(difficulty)) return -1;
    return write_record(kScoreFiles[difficulty], game.hiscore[difficulty]);
}

void save_start_file(int difficulty) {
    if (!valid_difficulty(difficulty)) return;
    write_record(kStartFiles[difficulty], game.reached_stage[difficulty]);
}

int save_records() { return save_score_file(game.difficulty); }

// Under the folder's lock, against what another copy may have saved since start-up: the
// furthest stage of the two stands, and the file is written only to raise it.
void raise_reached_stage() {
    if (game.play_mode == PLAY_REPLAY) return;
    if (game.stage < 1 || game.stage >= kStageCount) return;   // the last stage unlocks nothing
    int d = game.difficulty;
    if (!valid_difficulty(d)) return;
    if (game.reached_stage[d] >= game.stage + 1) return;
    RecordsLock lock;
    const int32_t saved = read_record(kStartFiles[d]);
    game.reached_stage[d] = saved > game.stage + 1 ? saved : game.stage + 1;
    if (saved < game.stage + 1) save_start_file(d);
}

const char* score_file_name(int difficulty) { return valid_difficulty(difficulty) ? kScoreFiles[difficulty] : nullptr; }

int32_t saved_best_score(int difficulty) { return valid_difficulty(difficulty) ? read_record(kScoreFiles[difficulty]) : 0; }
