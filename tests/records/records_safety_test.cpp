// Records against damage and company: a record that cannot be read is kept aside rather than
// overwritten, a pipe in a record's place never blocks, temporaries of dead writers go at the
// next start, two copies of the game never tear a file, and a game over killed at any moment
// leaves a consistent best score and replay.
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "app/app.h"
#include "app/options.h"
#include "records/replay_sum.h"
#include "records/score_table.h"
#include "app/frontend_fixture.h"

namespace frontend_test {
namespace {

using RecordsSafety = FrontEnd;

// A whole file at once (the reader races two writers, so it should be quick about it).
std::string slurp(const char* path) {
    std::string bytes;
    FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

std::vector<std::string> names_containing(const std::string& part) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path().filename());
    return found;
}

// Runs fn in a child process that is killed after `seconds`: true when it finished in time
// and exited 0.
template <typename Fn>
bool finishes_within(int seconds, Fn fn) {
    pid_t child = fork();
    if (child == 0) {
        alarm(static_cast<unsigned>(seconds));
        fn();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only a missing file is "no record"; anything else that does not read as one is kept aside
// under ".bad" when a new record takes its place.
TEST_F(RecordsSafety, DamagedRecordIsMovedAsideNeverOverwritten) {
    struct Row {
        const char* what;
        std::function<void()> make;   // puts the damaged "score1.dat" in place
        RecordState state;
    };
    const Row rows[] = {
        {"text that is no number", [] { write_file("score1.dat", "high score!\n"); }, RECORD_BAD},
        {"a negative number", [] { write_file("score1.dat", "-9999999\n"); }, RECORD_BAD},
        {"an empty file", [] { write_file("score1.dat", ""); }, RECORD_BAD},
        {"a folder", [] { std::filesystem::create_directories("score1.dat/keep"); }, RECORD_BAD},
        {"a named pipe", [] { mkfifo("score1.dat", 0600); }, RECORD_BAD},
        {"a readable best", [] { write_file("score1.dat", "12\n"); }, RECORD_OK},
        {"no file at all", [] {}, RECORD_MISSING},
    };
    for (const Row& r : rows) {
        for (const std::string& n : names_containing("score1.dat")) std::filesystem::remove_all(n);
        r.make();
        int32_t value = -1;
        EXPECT_EQ(read_record_state("score1.dat", &value), r.state) << r.what;
        EXPECT_EQ(value, r.state == RECORD_OK ? 12 : 0) << r.what;
        game.difficulty = NORMAL;
        game.hiscore[NORMAL] = 900;
        EXPECT_EQ(save_records(), 0) << r.what;
        EXPECT_EQ(read_file("score1.dat"), "900\n") << r.what;
        EXPECT_EQ(exists("score1.dat.bad"), r.state == RECORD_BAD) << r.what;
    }
    // Earlier damaged copies are kept too: the next one takes the first free number.
    write_file("score1.dat", "junk 1");
    write_file("score1.dat.bad", "junk 0");
    write_file("score1.dat.bad.1", "junk 0.5");
    EXPECT_EQ(save_records(), 0);
    EXPECT_EQ(read_file("score1.dat.bad"), "junk 0");
    EXPECT_EQ(read_file("score1.dat.bad.2"), "junk 1");
    // A replay holds any bytes; only a thing that is no regular file is moved aside.
    std::filesystem::create_directory("replay_normal.dat");
    EXPECT_EQ(save_replay(), 0);
    EXPECT_TRUE(std::filesystem::is_directory("replay_normal.dat.bad"));
    EXPECT_EQ(save_replay(), 0);
    EXPECT_FALSE(exists("replay_normal.dat.bad.1")) << "a short or odd replay is still a replay";
}

// Permissions bind only a normal user: root reads anything, so this row needs one.
TEST_F(RecordsSafety, UnreadableBestSurvivesAGameOver) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file; run as a normal user";
    write_file("score1.dat", "9999999\n");
    chmod("score1.dat", 0);
    load_records();
    EXPECT_EQ(game.hiscore[NORMAL], 0);
    game.difficulty = NORMAL;
    game.play_mode = PLAY_NORMAL;
    game.result = RESULT_GAME_OVER;
    game.total_score = 100;
    script([](int) { return Held{}; });
    end_play();
    chmod("score1.dat.bad", 0600);
    EXPECT_EQ(read_file("score1.dat.bad"), "9999999\n");
    EXPECT_EQ(read_file("score1.dat"), "100\n");
}

// A pipe in place of any record (or of the sound setting or the options): start-up reads on,
// the title's replay item too.
TEST_F(RecordsSafety, PipeInPlaceOfARecordDoesNotHang) {
    const char* names[] = {"score0.dat", "score3.dat", "start2.dat", "replay_hard.dat", "soundon.txt",
                           "options.txt", "scores.txt"};
    for (const char* n : names) ASSERT_EQ(mkfifo(n, 0600), 0) << n;
    EXPECT_TRUE(finishes_within(20, [] {
        read_sound_setting();
        load_options();
        load_score_table();
        load_records();
        load_replay(HARD);
        if (replay_read(40) != '0') _exit(1);   // read as a missing replay
    }));
    game.difficulty = HARD;
    game.hiscore[HARD] = 5;
    EXPECT_EQ(save_replay(), 0);
    struct stat st;
    ASSERT_EQ(lstat("replay_hard.dat.bad", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Temporaries whose writer died are removed at start-up; one still being written is not, nor
// anybody else's files.
TEST_F(RecordsSafety, StrayTemporariesGoAtStartUpLiveOnesStay) {
    write_file("score1.dat.zentrigon-tmp-a1B2c3", "12");
    write_file("replay_easy.dat.zentrigon-tmp-Zz9900", "xx");
    write_file("notes.txt", "mine");
    write_file("score1.dat.zentrigon-tmp-toolong1", "not ours");
    write_file("start0.dat.zentrigon-tmp-Live00", "being written");
    int live = open("start0.dat.zentrigon-tmp-Live00", O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);   // as a writer holds it
    load_records();
    EXPECT_FALSE(exists("score1.dat.zentrigon-tmp-a1B2c3"));
    EXPECT_FALSE(exists("replay_easy.dat.zentrigon-tmp-Zz9900"));
    EXPECT_TRUE(exists("start0.dat.zentrigon-tmp-Live00"));
    EXPECT_TRUE(exists("notes.txt"));
    EXPECT_TRUE(exists("score1.dat.zentrigon-tmp-toolong1"));
    close(live);
    remove_stray_temporaries();
    EXPECT_FALSE(exists("start0.dat.zentrigon-tmp-Live00"));
}

// Two copies of the game saving the same records while a third reads them: every read sees
// a whole file, old or new.
TEST_F(RecordsSafety, TwoWritersAndAReaderNeverSeeATornFile) {
    constexpr int kSaves = 150;
    write_file("score1.dat", "1\n");
    write_file("replay_normal.dat", std::string(kReplaySize, 'a'));
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            game.difficulty = NORMAL;
            std::memset(replay_buffer, w == 0 ? 'a' : 'b', kReplaySize);
            int failed = 0;
            for (int i = 0; i < kSaves; i++) {
                game.hiscore[NORMAL] = w == 0 ? 1 : 2222222;
                failed += save_replay() != 0;
                failed += save_records() != 0;
            }
            _exit(failed == 0 ? 0 : 1);
        }
    }
    int reads = 0, torn = 0, running = 2;
    while (running > 0) {
        std::string replay = slurp("replay_normal.dat");
        std::string score = slurp("score1.dat");
        bool whole_replay = replay.size() == static_cast<size_t>(kReplaySize) &&
                            (replay == std::string(kReplaySize, 'a') || replay == std::string(kReplaySize, 'b'));
        bool whole_score = score == "1\n" || score == "2222222\n";
        torn += !whole_replay || !whole_score;
        reads++;
        for (pid_t& p : writers) {
            int status = 0;
            if (p > 0 && waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save went through";
                p = 0;
                running--;
            }
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 10);
    EXPECT_TRUE(names_containing("zentrigon-tmp").empty());
    std::printf("two writers x %d saves, one reader: %d reads, %d torn\n", kSaves, reads, torn);
}

// The replay tag: every byte of the replay saved with a best of `score`.
uint8_t tag_of(int32_t score) { return static_cast<uint8_t>('A' + score % 26); }

// The rows of "scores.txt" of a difficulty, and whether every line of it read as a play.
struct TableLook {
    bool whole = false;
    int rows = 0;
    int32_t top = 0;
};
TableLook look_at_table(int difficulty) {
    TableLook t;
    ScoreTable table;
    t.whole = parse_score_table(slurp("scores.txt"), table);
    t.rows = table.count[difficulty];
    t.top = t.rows > 0 ? table.rows[difficulty][0].score : 0;
    return t;
}

// A game over with a new best, killed at a random moment of its save, again and again. After
// every kill: the best score, the replay, its sum and "scores.txt" are each whole; the replay is
// the best's own or the next one's (never a best beside an older replay); a sum that pairs with
// the replay by its hash is that replay's own (so a verifier never takes a stale one for a
// desync), any other is told stale; the table keeps every row it had and never shows a best the
// score file lacks; no temporary file stays after the next start.
TEST_F(RecordsSafety, GameOverKilledAtAnyMomentKeepsAConsistentPair) {
    // 30 in the test run; ZENTRIGON_KILLS=150 for the long loop.
    const int kKills = std::getenv("ZENTRIGON_KILLS") ? std::atoi(std::getenv("ZENTRIGON_KILLS")) : 30;
    write_file("score1.dat", "1000\n");
    write_file("replay_normal.dat", std::string(kReplaySize, static_cast<char>(tag_of(1000))));
    auto save_a_new_best = [] {
        load_records();
        load_score_table();
        game.difficulty = NORMAL;
        game.play_mode = PLAY_NORMAL;
        game.result = RESULT_GAME_OVER;
        game.total_score = game.hiscore[NORMAL] + 1;
        std::memset(replay_buffer, tag_of(game.total_score), kReplaySize);
        begin_play_sum();
        note_stage_end();   // the sum's score is the play's
        set_frame_hook(nullptr);
        inject_window_close();   // the score screen after the save ends at once
        end_play();
    };
    // How long a save takes here, so the kills fall inside it.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(finishes_within(20, save_a_new_best));
    long save_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::mt19937 random(15);
    int old_pair = 0, new_pair = 0, replay_ahead = 0, strays = 0, bad = 0, paired_sums = 0, stale_sums = 0;
    int32_t last = read_record_value("score1.dat");
    TableLook table_before = look_at_table(NORMAL);
    ASSERT_TRUE(table_before.whole);
    for (int k = 0; k < kKills; k++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            save_a_new_best();
            _exit(0);
        }
        long delay = std::uniform_int_distribution<long>(0, save_us * 3 / 2)(random);
        struct timespec ts{delay / 1000000, (delay % 1000000) * 1000};
        nanosleep(&ts, nullptr);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        int32_t score = 0;
        ASSERT_EQ(read_record_state("score1.dat", &score), RECORD_OK) << "kill " << k;
        std::string replay = read_file("replay_normal.dat");
        ASSERT_EQ(replay.size(), static_cast<size_t>(kReplaySize)) << "kill " << k;
        uint8_t tag = static_cast<uint8_t>(replay[0]);
        ASSERT_EQ(replay, std::string(kReplaySize, static_cast<char>(tag))) << "a torn replay, kill " << k;
        // The replay is the best's own, or the next one's when the kill fell between the two.
        ASSERT_TRUE(tag == tag_of(score) || tag == tag_of(score + 1)) << "a best beside an older replay, kill " << k;
        if (score == last && tag == tag_of(score)) old_pair++;
        else if (tag == tag_of(score)) new_pair++;
        else replay_ahead++;
        last = score;

        ReplaySum sum;
        ASSERT_EQ(load_replay_sum("replay_normal.dat.sum", &sum), 1) << "a torn or missing sum, kill " << k;
        const SumPairing pairing =
            sum_pairing(sum, reinterpret_cast<const uint8_t*>(replay.data()), replay.size());
        ASSERT_NE(pairing, SUM_UNNAMED) << "kill " << k;
        if (pairing == SUM_PAIRED) {
            ASSERT_EQ(tag_of(sum.score), tag) << "a sum paired with another play's replay, kill " << k;
            paired_sums++;
        } else {
            stale_sums++;
        }

        const TableLook table = look_at_table(NORMAL);
        ASSERT_TRUE(table.whole) << "a torn scores.txt, kill " << k;
        ASSERT_GE(table.rows, table_before.rows) << "a row of the table lost, kill " << k;
        ASSERT_GE(table.top, table_before.top) << "kill " << k;
        ASSERT_LE(table.top, score) << "the table shows a best the score file lacks, kill " << k;
        table_before = table;

        strays += static_cast<int>(names_containing("zentrigon-tmp").size());
        bad += static_cast<int>(names_containing(".bad").size());
        load_records();   // the next start
        ASSERT_TRUE(names_containing("zentrigon-tmp").empty()) << "kill " << k;
    }
    EXPECT_EQ(bad, 0);
    std::printf("%d kills within %ld us saves: %d old pairs, %d new pairs, %d new replays with the old best; "
                "sums: %d paired with their replay, %d stale (told by hash), 0 torn; scores.txt whole every time; "
                "%d stray temporaries, all removed at the next start\n",
                kKills, save_us, old_pair, new_pair, replay_ahead, paired_sums, stale_sums, strays);
}

}  // namespace
}  // namespace frontend_test
