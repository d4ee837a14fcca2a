// The replay buffer (one input byte per play frame) and the replay file of each difficulty.
#include "records/records.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/game_session.h"
#include "records/replay_sum.h"

// Before any replay is loaded the buffer reads "0000" and zeros.
uint8_t replay_buffer[kReplaySize] = {'0', '0', '0', '0'};

namespace {
const char* const kReplayFiles[4] = {"replay_easy.dat", "replay_normal.dat", "replay_hard.dat",
                                     "replay_superhard.dat"};
// A byte the file does not hold plays back as '0': both buttons held, no direction.
constexpr uint8_t kMissingByte = '0';
const char* const kTrainerReplayFile = "replay_trainer.dat";
// The trainer's mark in the leading bytes playback never reads: the word, then the stage and
// the difficulty as digits.
const char kTrainerMark[] = "TRAINER";
constexpr int kMarkWord = sizeof kTrainerMark - 1;
constexpr int kMarkStage = kMarkWord, kMarkDifficulty = kMarkWord + 1, kMarkSize = kMarkWord + 2;

bool trainer_marked() { return std::memcmp(replay_buffer, kTrainerMark, kMarkWord) == 0; }
int save_replay_as(const char* name);
}  // namespace

const char* trainer_replay_file_name() { return kTrainerReplayFile; }

void mark_replay_start(int trainer, int stage, int difficulty) {
    if (trainer) {
        std::memcpy(replay_buffer, kTrainerMark, kMarkWord);
        replay_buffer[kMarkStage] = uint8_t('0' + stage);
        replay_buffer[kMarkDifficulty] = uint8_t('0' + difficulty);
    } else if (trainer_marked()) {
        // A normal play after a trainer replay was loaded: its file must not claim to be one.
        std::memset(replay_buffer, 0, kMarkSize);
        std::memcpy(replay_buffer, "0000", 4);
    }
}

ReplayStart replay_start() {
    ReplayStart r;
    if (!trainer_marked()) return r;
    const int stage = replay_buffer[kMarkStage] - '0';
    const int difficulty = replay_buffer[kMarkDifficulty] - '0';
    // A damaged mark plays back as the normal replay it would otherwise be.
    if (stage < 1 || stage > kStageCount || difficulty < 0 || difficulty > 3) return r;
    r.trainer = 1;
    r.stage = stage;
    r.difficulty = difficulty;
    return r;
}

void set_up_replay_play(int difficulty) {
    const ReplayStart start = replay_start();
    game.play_mode = PLAY_REPLAY;
    game.trainer = start.trainer;
    game.stage = start.stage;
    game.difficulty = start.difficulty >= 0 ? start.difficulty : difficulty;
}

namespace {

// The whole buffer goes out, tail included: bytes past this play's end (an earlier, longer
// play's) are never reached in playback because this play ends first. The sum follows it: a
// crash between the two leaves the new replay beside the old sum, which names other bytes.
int save_replay_as(const char* name) {
    if (!name || !records_enabled()) return -1;
    RecordsLock lock;
    const std::string path = record_path(name);
    if (write_record_bytes(path.c_str(), replay_buffer, kReplaySize) != 0) return -1;
    // The sum beside it lets a verifier tell a faithful playback from a stray one.
    const std::string sum = sum_path_of(path);
    if (save_play_sum(sum, replay_buffer, kReplaySize) != 0)
        report_record_problem(sum, std::string("not saved (") + std::strerror(errno) + "); the replay has no sum", true);
    return 0;
}
}  // namespace

int save_trainer_replay() { return save_replay_as(kTrainerReplayFile); }

const char* replay_file_name(int difficulty) {
    if (difficulty < 0 || difficulty > 3) return nullptr;
    return kReplayFiles[difficulty];
}

int replay_read(int pos) {
    if (pos < 0 || pos >= kReplaySize) return 0;
    return static_cast<int8_t>(replay_buffer[pos]);   // a signed byte, widened
}

void replay_write(int pos, int value) {
    if (pos < 0 || pos >= kReplaySize) return;
    replay_buffer[pos] = static_cast<uint8_t>(value);
}

int frame_input_byte(int pos, int play_mode, int live_bits) {
    if (play_mode == PLAY_REPLAY) return replay_read(pos);
    // The byte 255 cannot be recorded: it is stored as 0 (kept as is; replays rely on it).
    const int stored = (live_bits & 255) % 255;
    if (play_mode == PLAY_NORMAL) replay_write(pos, stored);
    // The live play acts on the byte its replay will hold, widened alike, so the two cannot part.
    return static_cast<int8_t>(stored);
}

int save_replay() { return save_replay_as(replay_file_name(game.difficulty)); }

int save_best_play() {
    const int d = game.difficulty;
    if (!replay_file_name(d)) return -1;   // no such difficulty
    if (!records_enabled()) {              // a tool's run: the best lives in memory only
        game.hiscore[d] = game.total_score;
        return -1;
    }
    RecordsLock lock;
    const int32_t saved = saved_best_score(d);
    if (saved >= game.total_score) {
        game.hiscore[d] = saved;   // another copy's better best stands, with its replay
        return 0;
    }
    game.hiscore[d] = game.total_score;
    // The best only once its replay is in place: never a new best beside an older play's replay.
    if (save_replay() != 0) {
        report_record_problem(record_path(score_file_name(d)), "not saved (its replay could not be saved)", true);
        return -1;
    }
    return save_records() == 0 ? 1 : -1;
}

void load_replay(int difficulty) {
    std::memset(replay_buffer, kMissingByte, sizeof replay_buffer);
    const char* name = replay_file_name(difficulty);
    if (!name || !records_enabled()) return;
    RecordState state;
    int fd = open_record(record_path(name).c_str(), &state);
    if (fd < 0) return;
    // A read error midway keeps what was read; the rest stays '0'.
    size_t got = 0;
    while (got < sizeof replay_buffer) {
        ssize_t n = read(fd, replay_buffer + got, sizeof replay_buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
}
