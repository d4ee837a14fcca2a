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

#include <algorithm>
#include <chrono>
#include <random>

#include "app/app.h"
#include "records/options.h"
#include "stage/state_checksum.h"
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

// The game values of a NORMAL play that has just ended in a game over.
void a_normal_game_over(int32_t score, int stage = 1) {
    game.difficulty = NORMAL;
    game.play_mode = PLAY_NORMAL;
    game.result = RESULT_GAME_OVER;
    game.loaded_stage = stage;
    game.total_score = score;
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

// Damaged copies are kept as the newest ten: an eleventh damaged record takes the place of the
// oldest copy, so a damaged record never stays where the new one must go; copies that are
// folders are never deleted, and when every place holds one the save fails, said so.
TEST_F(RecordsSafety, DamagedCopiesKeptAsTheNewestTen) {
    game.difficulty = NORMAL;
    game.hiscore[NORMAL] = 900;
    for (int n = 0; n < 12; n++) {
        write_file("score1.dat", "junk " + std::to_string(n));
        clear_record_problems();
        ASSERT_EQ(save_records(), 0) << "damaged record " << n;
        ASSERT_EQ(record_problems().size(), 1u);
        EXPECT_FALSE(record_problems()[0].lost);
        EXPECT_EQ(read_file("score1.dat"), "900\n");
    }
    std::vector<std::string> kept;
    for (int n = 0; n < 12; n++)
        for (const std::string& name : names_containing("score1.dat.bad"))
            if (read_file(name) == "junk " + std::to_string(n)) kept.push_back(std::to_string(n));
    EXPECT_EQ(kept, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(names_containing("score1.dat.bad").size(), size_t(kBadCopiesKept));

    for (const std::string& name : names_containing("score1.dat")) std::filesystem::remove_all(name);
    std::filesystem::create_directories("score1.dat/inside");
    std::filesystem::create_directories("score1.dat.bad/inside");
    for (int n = 1; n < kBadCopiesKept; n++) std::filesystem::create_directories("score1.dat.bad." + std::to_string(n));
    clear_record_problems();
    EXPECT_EQ(save_records(), -1);
    EXPECT_TRUE(exists("score1.dat/inside")) << "nothing deleted";
    ASSERT_FALSE(record_problems().empty());
    EXPECT_TRUE(record_problems().back().lost);
    EXPECT_NE(record_problems().back().what.find("could not be moved aside"), std::string::npos);
}

// A new best whose replay cannot be saved (a folder in its place, every place for a damaged
// copy taken by folders too): the best is not saved either, rather than stand beside an older
// replay, and the score screen is told both, file and reason.
TEST_F(RecordsSafety, ANewBestThatCannotBeSavedIsSaid) {
    write_file("score1.dat", "100\n");
    std::filesystem::create_directories("replay_normal.dat/inside");
    std::filesystem::create_directories("replay_normal.dat.bad/inside");
    for (int n = 1; n < kBadCopiesKept; n++) std::filesystem::create_directories("replay_normal.dat.bad." + std::to_string(n));
    load_records();
    a_normal_game_over(5000);
    begin_play_sum();
    clear_record_problems();
    script([](int) { return Held{}; }, 300);
    end_play();
    EXPECT_EQ(read_file("score1.dat"), "100\n");
    EXPECT_EQ(game.hiscore[NORMAL], 5000) << "the run still shows its best";
    std::vector<std::string> lost;
    for (const RecordProblem& p : record_problems())
        if (p.lost) lost.push_back(p.file);
    EXPECT_EQ(lost, (std::vector<std::string>{"replay_normal.dat", "score1.dat"}));
    EXPECT_TRUE(exists("scores.txt")) << "the table is a record of its own and is saved";
}

// Permissions bind only a normal user: root reads anything, so this row needs one.
TEST_F(RecordsSafety, UnreadableBestSurvivesAGameOver) {
    write_file("score1.dat", "9999999\n");
    chmod("score1.dat", 0);
    // Root reads any file: the play then runs as a user without rights (nobody, owning the
    // folder), for whom the record is unreadable, as it is for a player.
    const bool as_root = geteuid() == 0;
    EXPECT_TRUE(finishes_within(60, [this, as_root] {
        constexpr uid_t kNobody = 65534;
        if (as_root && (chown(".", kNobody, kNobody) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                        setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(2);
        load_records();
        if (game.hiscore[NORMAL] != 0) _exit(3);   // read as no record
        a_normal_game_over(100);
        script([](int) { return Held{}; });
        end_play();
    }));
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

// Hostile "scores.txt" and "options.txt": what reads of each is used, and the next save keeps
// every damaged one aside (said on stderr) before writing a sound one; a sound one, however odd,
// is simply replaced. A symlink is followed for reading and replaced, never written through.
TEST_F(RecordsSafety, HostileTextRecordsAreReadSafelyAndKeptAsideWhenDamaged) {
    // A sound line of each file: a NORMAL play of 5000, and a music volume.
    auto good_line = [](const char* name) {
        return std::string(name) == "scores.txt" ? std::string("1 5000 3 2 2026-01-02") : "music_volume = 4";
    };
    // The symlinks' target, outside the records' names.
    auto elsewhere = [](const char* name) { return std::string("link-target-") + name[0]; };
    struct Row {
        const char* what;
        std::function<void(const char* name, const std::string& good)> make;
        bool damaged_table, damaged_options;   // moved aside at the next save
        int32_t table_top;     // the best NORMAL row read from a scores.txt made so (0: none)
        bool needs_non_root;   // permissions bind only a normal user
    };
    const Row rows[] = {
        {"mode 000", [](const char* n, const std::string& g) { write_file(n, g + "\n"); chmod(n, 0); }, true, true, 0, true},
        {"a folder", [](const char* n, const std::string&) { std::filesystem::create_directories(std::string(n) + "/inside"); }, true, true, 0, false},
        {"a named pipe", [](const char* n, const std::string&) { mkfifo(n, 0600); }, true, true, 0, false},
        {"binary junk with NUL bytes", [](const char* n, const std::string& g) { write_file(n, g + "\n" + std::string("\0\xff\x13junk", 7)); }, true, true, 5000, false},
        {"larger than any record (300 KB)", [](const char* n, const std::string& g) {
             std::string t;
             while (t.size() < 300 * 1024) t += g + "\n";
             write_file(n, t);
         }, true, true, 5000, false},
        {"a line that does not read among good ones", [](const char* n, const std::string& g) { write_file(n, g + "\nhigh score!\n"); }, true, true, 5000, false},
        {"a number beyond 32 bits", [](const char* n, const std::string&) {
             write_file(n, std::string(n) == "scores.txt" ? "1 99999999999 3 2 2026-01-02\n" : "music_volume = 99999999999\n");
         }, true, false, 0, false},
        {"Windows line ends", [](const char* n, const std::string& g) { write_file(n, g + "\r\n"); }, false, false, 5000, false},
        {"empty", [](const char* n, const std::string&) { write_file(n, ""); }, false, false, 0, false},
        {"comments and blank lines only", [](const char* n, const std::string&) { write_file(n, "# mine\n\n   \n"); }, false, false, 0, false},
        {"a symlink to a file elsewhere", [&](const char* n, const std::string& g) {
             write_file(elsewhere(n), g + "\n");
             std::filesystem::create_symlink(elsewhere(n), n);
         }, false, false, 5000, false},
        {"a dangling symlink", [](const char* n, const std::string&) { std::filesystem::create_symlink("nowhere.txt", n); }, false, false, 0, false},
    };
    const bool root = geteuid() == 0;
    for (const char* name : {"scores.txt", "options.txt"}) {
        const bool table = std::string(name) == "scores.txt";
        for (const Row& r : rows) {
            if (r.needs_non_root && root) continue;
            for (const std::string& n : names_containing(name)) std::filesystem::remove_all(n);
            r.make(name, good_line(name));
            const std::string what = std::string(name) + ", " + r.what;
            const bool damaged = table ? r.damaged_table : r.damaged_options;
            // Reading never hangs or fails the start, and uses what reads.
            ASSERT_TRUE(finishes_within(20, [&] {
                load_score_table();
                load_options();
                if (table && (score_table.count[NORMAL] > 0 ? score_table.rows[NORMAL][0].score : 0) != r.table_top) _exit(1);
            })) << what;
            load_score_table();
            load_options();
            clear_record_problems();
            // The next save.
            if (table) {
                a_normal_game_over(7000, 2);
                record_play_in_score_table();
                ScoreTable saved;
                EXPECT_TRUE(parse_score_table(read_file(name), saved)) << what;
                EXPECT_EQ(saved.rows[NORMAL][0].score, 7000) << what;
            } else {
                options.music_volume = 3;
                EXPECT_EQ(save_options(), 0) << what;
                EXPECT_NE(read_file(name).find("music_volume = 3"), std::string::npos) << what;
            }
            struct stat st;
            ASSERT_EQ(lstat(name, &st), 0) << what;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << what << ": a plain file takes its place";
            EXPECT_EQ(exists(std::string(name) + ".bad"), damaged) << what;
            ASSERT_EQ(record_problems().size(), damaged ? 1u : 0u) << what << ": said on stderr";
            std::printf("%-54s %s\n", what.c_str(),
                        damaged ? ("kept aside: " + record_problems()[0].what).c_str() : "sound: read, then replaced");
        }
    }
    for (const char* name : {"scores.txt", "options.txt"})
        EXPECT_EQ(read_file(elsewhere(name)), good_line(name) + "\n") << "never written through a symlink";
    options = default_options();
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

// A copy stuck while it holds the folder's lock (stopped in a debugger) never freezes another
// copy's save: after a few seconds it goes ahead without the lock.
TEST_F(RecordsSafety, AStuckCopyHoldingTheLockDoesNotFreezeASave) {
    ASSERT_TRUE(records_folder_writable());   // makes the lock file
    const int stuck = open(".zentrigon.lock", O_RDWR);
    ASSERT_GE(stuck, 0);
    ASSERT_EQ(flock(stuck, LOCK_EX), 0);
    game.difficulty = NORMAL;
    game.hiscore[NORMAL] = 4321;
    EXPECT_TRUE(finishes_within(30, [] {
        if (save_records() != 0) _exit(1);
    }));
    EXPECT_EQ(read_file("score1.dat"), "4321\n");
    close(stuck);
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
        a_normal_game_over(game.hiscore[NORMAL] + 1);
        std::memset(replay_buffer, tag_of(game.total_score), kReplaySize);
        begin_play_sum();
        note_stage_end(state_checksum);   // the sum's score is the play's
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

// Two copies of the game in one folder, each started (its records read) before either ends
// its play, ending them at the same moment, again and again: the better best always stands,
// with its own replay and its own sum, and the table keeps every play that ranks among the ten
// best, whichever copy ended it.
TEST_F(RecordsSafety, TwoCopiesEndingAtOnceKeepTheBetterBestAndEveryRow) {
    // 30 in the test run; ZENTRIGON_TRIALS=150 for the long loop.
    const int kTrials = std::getenv("ZENTRIGON_TRIALS") ? std::atoi(std::getenv("ZENTRIGON_TRIALS")) : 30;
    std::mt19937 random(23);
    int32_t best = 0;
    std::vector<int32_t> plays;   // every play's score, for the table it must give
    int lost_best = 0, cross_paired = 0, lost_rows = 0, new_bests = 0;
    for (int t = 0; t < kTrials; t++) {
        // Two scores around the best, told apart from each other and from the best by their tags.
        int32_t score[2];
        do {
            for (int32_t& sc : score) sc = std::max<int32_t>(1, best + std::uniform_int_distribution<int32_t>(-400, 800)(random));
        } while (tag_of(score[0]) == tag_of(score[1]) || tag_of(score[0]) == tag_of(best) ||
                 tag_of(score[1]) == tag_of(best));
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t copies[2];
        for (int c = 0; c < 2; c++) {
            copies[c] = fork();
            ASSERT_GE(copies[c], 0);
            if (copies[c] == 0) {
                load_records();   // the copy's start-up
                load_score_table();
                char byte = 0;
                if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
                a_normal_game_over(score[c]);
                std::memset(replay_buffer, tag_of(score[c]), kReplaySize);
                begin_play_sum();
                note_stage_end(state_checksum);
                set_frame_hook(nullptr);
                inject_window_close();   // the score screen ends at once
                end_play();
                _exit(0);
            }
        }
        char bytes[2];
        ASSERT_EQ(read(ready[0], bytes, 1) + read(ready[0], bytes + 1, 1), 2);
        ASSERT_EQ(write(go[1], "gg", 2), 2);   // both end their plays now
        for (pid_t p : copies) {
            int status = 0;
            waitpid(p, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << t;
        }
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);

        const int32_t expected = std::max({best, score[0], score[1]});
        new_bests += expected != best;
        best = expected;
        plays.push_back(score[0]);
        plays.push_back(score[1]);
        const int32_t saved = read_record_value("score1.dat");
        lost_best += saved != expected;
        const std::string replay = read_file("replay_normal.dat");
        ReplaySum sum;
        const bool paired = load_replay_sum("replay_normal.dat.sum", &sum) == 1 &&
                            sum_pairing(sum, reinterpret_cast<const uint8_t*>(replay.data()), replay.size()) == SUM_PAIRED;
        cross_paired += replay != std::string(kReplaySize, char(tag_of(saved))) || !paired || sum.score != saved;
        // The table: the ten best of every play so far.
        std::vector<int32_t> want = plays;
        std::sort(want.rbegin(), want.rend());
        want.resize(std::min<size_t>(want.size(), kScoreTableRows));
        ScoreTable table;
        EXPECT_TRUE(parse_score_table(read_file("scores.txt"), table)) << "trial " << t;
        std::vector<int32_t> got;
        for (int i = 0; i < table.count[NORMAL]; i++) got.push_back(table.rows[NORMAL][i].score);
        lost_rows += got != want;
    }
    EXPECT_EQ(lost_best, 0);
    EXPECT_EQ(cross_paired, 0);
    EXPECT_EQ(lost_rows, 0);
    EXPECT_GT(new_bests, kTrials / 4) << "the trials should raise the best often";
    std::printf("two copies x %d trials ending at once: %d new bests; %d lost better bests, %d replays or sums "
                "of another play than the best, %d tables missing a play\n",
                kTrials, new_bests, lost_best, cross_paired, lost_rows);
}

}  // namespace
}  // namespace frontend_test
