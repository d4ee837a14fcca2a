// The best score and the furthest stage reached, one small text file each per difficulty.
#include "records/records.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "app/game_session.h"

void (*record_before_rename_hook)(const char* temp_path) = nullptr;

namespace {

bool records_on = true;
std::string records_folder = ".";

constexpr int kDifficultyCount = 4;
const char* const kScoreFiles[kDifficultyCount] = {"score0.dat", "score1.dat", "score2.dat", "score3.dat"};
const char* const kStartFiles[kDifficultyCount] = {"start0.dat", "start1.dat", "start2.dat", "start3.dat"};

bool valid_difficulty(int d) { return d >= 0 && d < kDifficultyCount; }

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

}  // namespace

void set_records_folder(const char* folder) {
    records_on = folder != nullptr;
    records_folder = folder && *folder ? folder : ".";
}

int records_enabled() { return records_on ? 1 : 0; }

std::string record_path(const char* name) {
    if (!records_on) return std::string();
    if (records_folder == ".") return name;
    return records_folder + "/" + name;
}

int32_t read_record_value(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    int c = std::getc(f);
    while (c != EOF && is_blank(c)) c = std::getc(f);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(f);
    }
    int64_t value = 0;
    int digits = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        digits++;
        if (value > INT32_MAX) {   // no record ever grows that large: the file is damaged
            std::fclose(f);
            return 0;
        }
        c = std::getc(f);
    }
    std::fclose(f);
    // Scores and stages are never negative; a minus sign means a damaged file.
    if (digits == 0 || negative) return 0;
    return static_cast<int32_t>(value);
}

int write_file_atomically(const char* path, const void* data, long size) {
    // Written beside the record and renamed over it: the old record survives any failure
    // before the rename, and the rename itself is all or nothing.
    std::string temp = std::string(path) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return -1;
    bool ok = size <= 0 || std::fwrite(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    ok = ok && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return -1;
    }
    if (record_before_rename_hook) record_before_rename_hook(temp.c_str());
    if (std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return -1;
    }
    sync_folder(path);
    return 0;
}

int write_record_value(const char* path, int32_t value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d\n", value);
    return write_file_atomically(path, text, n);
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
    // Each file on its own: one damaged file leaves only its own value at 0.
    for (int d = 0; d < kDifficultyCount; d++) game.hiscore[d] = read_record(kScoreFiles[d]);
    for (int d = 0; d < kDifficultyCount; d++) game.reached_stage[d] = read_record(kStartFiles[d]);
}

// A file that cannot be written is skipped: the value in memory stays for the rest of the run.
void save_score_file(int difficulty) {
    if (!valid_difficulty(difficulty)) return;
    write_record(kScoreFiles[difficulty], game.hiscore[difficulty]);
}

void save_start_file(int difficulty) {
    if (!valid_difficulty(difficulty)) return;
    write_record(kStartFiles[difficulty], game.reached_stage[difficulty]);
}

void save_records() { save_score_file(game.difficulty); }

void raise_reached_stage() {
    if (game.play_mode == PLAY_REPLAY) return;
    if (game.stage < 1 || game.stage >= kStageCount) return;   // the last stage unlocks nothing
    int d = game.difficulty;
    if (!valid_difficulty(d)) return;
    if (game.reached_stage[d] < game.stage + 1) {
        game.reached_stage[d] = game.stage + 1;
        save_start_file(d);
    }
}
