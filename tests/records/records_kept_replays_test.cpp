// The kept plays of the replays folder: what a kept replay says about itself, its name, the
// player's choice, the cap that never drops a best play, a full disk, and a save killed at any
// moment.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>

#include "app/app.h"
#include "app/frontend_fixture.h"
#include "records/options.h"
#include "records/replay_library.h"
#include "core/rules_version.h"
#include "records/replay_sum.h"

namespace frontend_test {
namespace {

using KeptReplays = FrontEnd;

// A play of the given score, ended at second `date`; best plays are marked so.
KeptPlay play_of(int32_t score, int64_t date, bool best = false, int difficulty = NORMAL) {
    KeptPlay p;
    p.difficulty = difficulty;
    p.stage = 2;
    p.result = RESULT_GAME_OVER;
    p.partner = PARTNER_NEEDLE;
    p.best = best;
    p.date = date;
    // The play ended in stage 2, so two entries are filled and the last of them is the final
    // score. The later stages keep their default of -1.
    p.stage_end_score[0] = score / 2;
    p.stage_end_score[1] = score;
    return p;
}

// A sum with the same score and result as play_of() gives for that score. It isn't worked out from
// the recording, so it suits tests of storing and pairing, not of replaying.
ReplaySum sum_of(int32_t score) {
    ReplaySum s;
    s.frames = 600;
    s.score = score;
    s.result = RESULT_GAME_OVER;
    s.windows = {1, 2};
    return s;
}

// Saves whatever replay_buffer holds, with a header and a sum that agree on the score. The result
// is 1 when the play was kept, 0 when the player's choice leaves it out, and -1 when the save
// failed.
int keep(int32_t score, int64_t date, bool best = false, int mode = KEEP_ALWAYS, int cap = kDefaultReplayCap) {
    return keep_replay(replay_buffer, sum_of(score), play_of(score, date, best), mode, cap, nullptr);
}

// Keeps the order of the list, newest first, and takes the scores from the headers, so a test can
// check order and content in one comparison.
std::vector<int32_t> kept_scores() {
    std::vector<int32_t> scores;
    for (const ReplayEntry& e : list_kept_replays()) scores.push_back(kept_final_score(e.play));
    return scores;
}

// A header is written and read back, then refused once for each damaged byte. Byte 4 packs three
// values: the stage in the low three bits, the result in the next two and the partner from bit 5
// up. The rows for result 3 and partner 5 therefore keep stage 1, so that only the value under
// test is out of range: 1 | (3 << 3) is 25 and 1 | (5 << 5) is 161.
TEST_F(KeptReplays, HeaderRoundTripsAndRefusesWhatIsNotOne) {
    KeptPlay p = play_of(123450, 1798761727, true, SUPER_HARD);
    p.trainer = 1;
    p.stage = kKeptAllClear;
    p.result = RESULT_ALL_CLEAR;
    uint8_t bytes[kKeptHeaderSize];
    write_kept_header(p, bytes);
    KeptPlay back;
    ASSERT_TRUE(read_kept_header(bytes, sizeof bytes, &back));
    EXPECT_EQ(back.difficulty, SUPER_HARD);
    EXPECT_EQ(back.stage, kKeptAllClear);
    EXPECT_EQ(back.result, RESULT_ALL_CLEAR);
    EXPECT_EQ(back.partner, PARTNER_NEEDLE);
    EXPECT_EQ(back.best, 1);
    EXPECT_EQ(back.trainer, 1);
    EXPECT_EQ(back.date, 1798761727);
    EXPECT_EQ(back.stage_end_score[1], 123450);
    // A stage that the play didn't end reads back as -1, which sets it apart from a stage ended
    // with 0 points.
    EXPECT_EQ(back.stage_end_score[2], -1);
    EXPECT_EQ(kept_final_score(back), 123450);

    struct Damage { int at; uint8_t value; const char* what; };
    const Damage rows[] = {
        {0, '0', "the rules' replay files start with \"0000\""},
        {2, 2, "a header version this game does not know"},
        {3, 0x13, "flags beyond best and trainer"},
        {4, 0, "stage 0"},
        {4, uint8_t(1 | (3 << 3)), "result 3"},
        {4, uint8_t(1 | (5 << 5)), "partner 5"},
        {12, 0x80, "a stage score beyond 32 bits signed"},
    };
    for (const Damage& d : rows) {
        // Each row damages its own copy of the good bytes, so a refusal can come only from that
        // one byte.
        uint8_t copy[kKeptHeaderSize];
        std::memcpy(copy, bytes, sizeof copy);
        copy[d.at] = d.value;
        EXPECT_FALSE(read_kept_header(copy, sizeof copy, &back)) << d.what;
    }
    EXPECT_FALSE(read_kept_header(bytes, kKeptHeaderSize - 1, &back)) << "a file shorter than a header";
}

TEST_F(KeptReplays, NamedByDateDifficultyStageAndScore) {
    // The name is made from local time, so the zone is fixed to make the expected text hold on any
    // machine. tzset() makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    KeptPlay p = play_of(123450, 1798764127);   // 2027-01-01 00:42:07 UTC
    p.stage = 3;
    EXPECT_EQ(kept_replay_name(p), "20270101-004207-normal-stage3-123450.dat");
    p.stage = kKeptAllClear;
    p.difficulty = SUPER_HARD;
    EXPECT_EQ(kept_replay_name(p), "20270101-004207-superhard-allclear-123450.dat");
    // Two plays of one second and score get a name each.
    ASSERT_EQ(keep(500, 1798764127), 1);
    ASSERT_EQ(keep(500, 1798764127), 1);
    // Both plays have the same date and score, so their order in the list says nothing; a set
    // compares the names alone. The second gets "-2" instead of replacing the first.
    std::set<std::string> names;
    for (const ReplayEntry& e : list_kept_replays()) names.insert(e.name);
    EXPECT_EQ(names, (std::set<std::string>{"20270101-004207-normal-stage2-500.dat",
                                             "20270101-004207-normal-stage2-500-2.dat"}));
    // The zone belongs to the whole process, so it is dropped again before other tests run.
    unsetenv("TZ");
    tzset();
}

TEST_F(KeptReplays, ThePlayersChoiceDecidesWhatIsKept) {
    struct Row { int mode; bool best; int kept; };
    const Row rows[] = {
        {KEEP_ALWAYS, false, 1}, {KEEP_ALWAYS, true, 1},  {KEEP_BEST_ONLY, false, 0},
        {KEEP_BEST_ONLY, true, 1}, {KEEP_NEVER, false, 0}, {KEEP_NEVER, true, 0},
    };
    // The date rises with each row and serves as the score too, so no two plays share a name and
    // the list size shows exactly what was added.
    int64_t date = 1000;
    for (const Row& r : rows) {
        const size_t before = list_kept_replays().size();
        EXPECT_EQ(keep(int32_t(date), date, r.best, r.mode), r.kept) << "mode " << r.mode << " best " << r.best;
        EXPECT_EQ(list_kept_replays().size(), before + size_t(r.kept));
        date++;
    }
}

TEST_F(KeptReplays, NewestFirstAndTheCapNeverDropsABestPlay) {
    // A replay put there by hand long ago, two old best plays, then six ordinary ones, with room
    // for three.
    std::filesystem::create_directory("replays");
    write_file("replays/from-a-friend.dat", std::string(kReplaySize, '0'));
    // Made a year old so that it would be the first to go if the cap counted it. It has no header,
    // being filled with '0' characters.
    std::filesystem::last_write_time("replays/from-a-friend.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    ASSERT_EQ(keep(10, 100, true, KEEP_ALWAYS, 3), 1);
    ASSERT_EQ(keep(20, 200, true, KEEP_ALWAYS, 3), 1);
    for (int i = 0; i < 6; i++) ASSERT_EQ(keep(30 + i, 300 + i, false, KEEP_ALWAYS, 3), 1);
    EXPECT_TRUE(exists("replays/from-a-friend.dat")) << "the cap is for the plays the game kept";
    std::filesystem::remove("replays/from-a-friend.dat");
    // Six ordinary plays, 30 to 35, leave the newest three. The two best plays stay beside them
    // without using up the cap of 3, so five replays remain.
    EXPECT_EQ(kept_scores(), (std::vector<int32_t>{35, 34, 33, 20, 10}));
    // Every kept replay is whole and has its own sum; the dropped ones left nothing behind.
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator("replays"))
        if (f.path().filename().string()[0] != '.') files++;
    // Five replays with a sum each. Names that start with a dot, such as the folder's lock, aren't
    // counted.
    EXPECT_EQ(files, 10);
    for (const ReplayEntry& e : list_kept_replays()) {
        EXPECT_TRUE(e.whole);
        ASSERT_EQ(e.sum_state, 1);
        EXPECT_EQ(e.sum.score, kept_final_score(e.play));
    }
    // Deleting goes with the sum.
    const ReplayEntry newest = list_kept_replays().front();
    // The replay and its sum are a pair: deleting by the replay's path must take both, or a lone
    // sum would stay in the folder.
    ASSERT_EQ(delete_kept_replay(newest.path), 0);
    EXPECT_FALSE(exists(newest.path));
    EXPECT_FALSE(exists(sum_path_of(newest.path)));
    EXPECT_EQ(kept_scores(), (std::vector<int32_t>{34, 33, 20, 10}));
}

// With a cap of 1 the new play would push out the old one. The old one must survive the failed
// save, so dropping may happen only once the new replay is safely written.
TEST_F(KeptReplays, AFullDiskLosesTheNewPlayNeverAnOldOne) {
    ASSERT_EQ(keep(10, 100, false, KEEP_ALWAYS, 1), 1);
    // A file size limit below a replay's size: the sum fits, the replay does not.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets
        // the write fail with an error instead, much as on a full disk. The limit is set in the
        // child so that it doesn't bind the tests that follow.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {kReplaySize / 2, kReplaySize / 2};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit() leaves at once, without running the parent's test cleanup a second time in the
        // child. The exit code carries whether keep() reported -1.
        _exit(keep(20, 200, false, KEEP_ALWAYS, 1) == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed save must say so";
    EXPECT_EQ(kept_scores(), (std::vector<int32_t>{10})) << "the old play stays, cap or not";
    for (const auto& f : std::filesystem::directory_iterator("replays")) {
        const std::string name = f.path().filename();
        // The search text matches both the old replay and its sum, as the sum's name is the
        // replay's name with ".sum" added.
        EXPECT_TRUE(name == ".lock" || name.find("-10.dat") != std::string::npos) << name << " left behind";
    }
}

// What the list says of a kept replay beside a sum of other rules, another recording's sum, or
// none: never a valid play of these rules.
TEST_F(KeptReplays, OtherRulesAndStrangeSumsAreListedAsSuch) {
    ASSERT_EQ(keep(10, 100), 1);
    const std::string path = list_kept_replays().front().path;
    const std::string sum = read_file(sum_path_of(path));
    const std::string rules_line = "rules " + std::to_string(kRulesVersion) + "\n";
    // Must hold before the rows are built: replace() throws when it is given npos as a position.
    // The second row also relies on kRulesVersion being something other than 1.
    ASSERT_NE(sum.find(rules_line), std::string::npos);
    std::string replay = read_file(path);
    std::string other_bytes = replay;
    // Flips one bit far behind the header. The replay still reads as whole and its header as
    // valid, but the sum no longer belongs to these bytes, which must show as sum_state -1 and
    // stale_sum.
    other_bytes[5000] = char(other_bytes[5000] ^ 1);
    struct Row { const char* what; std::string replay, sum; int sum_state; bool stale, other_rules; };
    const Row rows[] = {
        {"its own sum", replay, sum, 1, false, false},
        {"a sum of rules version 1", replay, std::string(sum).replace(sum.find(rules_line), rules_line.size(), "rules 1\n"),
         1, false, true},
        {"another recording's sum", other_bytes, sum, -1, true, false},
        {"no sum", replay, "", 0, false, false},
    };
    for (const Row& r : rows) {
        write_file(path, r.replay);
        // An empty text in a row means that there is no sum file, not an empty one.
        if (r.sum.empty()) std::filesystem::remove(sum_path_of(path));
        else write_file(sum_path_of(path), r.sum);
        const ReplayEntry e = look_at_replay(path);
        EXPECT_TRUE(e.whole) << r.what;
        EXPECT_TRUE(e.has_header) << r.what;
        EXPECT_EQ(e.sum_state, r.sum_state) << r.what;
        EXPECT_EQ(e.stale_sum, r.stale) << r.what;
        // The rules of a sum are asked about only when it was read as valid; in the other states
        // its fields may say nothing about this replay.
        EXPECT_EQ(e.sum_state == 1 && sum_from_other_rules(e.sum), r.other_rules) << r.what;
    }
}

// What the replay list offers to a score board: only a finished play of these rules with its own
// sum; anything else the board would refuse or could not rank.
TEST_F(KeptReplays, OnlyAFinishedPlayWithItsOwnSumCanBeRanked) {
    // A really kept play that can be ranked is the starting point. Each row changes one field in
    // its own copy, so the answer depends on that field alone.
    ASSERT_EQ(keep(10, 100), 1);
    const ReplayEntry kept = look_at_replay(list_kept_replays().front().path);
    struct Row {
        const char* what;
        void (*change)(ReplayEntry&);
        bool ranked;
    };
    const Row rows[] = {
        {"a game over with its own sum", [](ReplayEntry&) {}, true},
        {"an all clear", [](ReplayEntry& e) { e.play.result = RESULT_ALL_CLEAR; }, true},
        {"a play given up", [](ReplayEntry& e) { e.play.result = RESULT_PLAYING; }, false},
        {"a trainer play", [](ReplayEntry& e) { e.play.trainer = 1; }, false},
        {"no sum", [](ReplayEntry& e) { e.sum_state = 0; }, false},
        {"another recording's sum", [](ReplayEntry& e) { e.stale_sum = true; }, false},
        {"other rules", [](ReplayEntry& e) { e.sum.rules = kRulesVersion + 1; }, false},
        {"the test switch on", [](ReplayEntry& e) { e.sum.invulnerable = 1; }, false},
        {"a cut recording", [](ReplayEntry& e) { e.sum.stopped = 1; }, false},
        {"a damaged replay", [](ReplayEntry& e) { e.whole = false; }, false},
        {"no header", [](ReplayEntry& e) { e.has_header = false; }, false},
    };
    for (const Row& r : rows) {
        ReplayEntry e = kept;
        r.change(e);
        EXPECT_EQ(kept_play_can_be_ranked(e), r.ranked) << r.what;
    }
}

// Plays kept again and again, each killed at a random moment of its save: every kept replay is
// whole and paired with its own sum, and no best play seen once is ever dropped.
TEST_F(KeptReplays, SavesKilledAtAnyMomentLeaveWholePairsAndEveryBestPlay) {
    // The number of kills can be raised through the environment for a longer run; 30 is the
    // default.
    const int kKills = std::getenv("ZENTRIGON_KILLS") ? std::atoi(std::getenv("ZENTRIGON_KILLS")) : 30;
    constexpr int kCap = 4;
    // Play k scores 1000 + k and is a best play every third time.
    auto keep_play = [](int k) {
        // Fills the recording with one letter that follows from k, so the bytes of a kept file can
        // be checked against its score later.
        std::memset(replay_buffer, 'A' + k % 26, kReplaySize);
        return keep(1000 + k, 5000 + k, k % 3 == 0, KEEP_ALWAYS, kCap);
    };
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 6; k++) ASSERT_EQ(keep_play(k), 1);
    // The average of six undisturbed saves, in microseconds. It sets how long the loop waits
    // before a kill, so that the kills fall within a save on slow and fast disks alike.
    const long save_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 6;
    // A fixed seed repeats the same draws from run to run, though the moment a kill really lands
    // still depends on the machine.
    std::mt19937 random(28);
    std::set<int32_t> bests_seen;
    int next = 6, whole_pairs = 0, lone_sums = 0;
    for (int i = 0; i < kKills; i++) {
        const int k = next++;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(keep_play(k) == 1 ? 0 : 1);
        // Up to one and a half times an average save: with 2000 us the wait lies between 0 and
        // 3000 us. Some kills come before the save has begun, some in the middle and some after it
        // is done. The child's exit code isn't checked, since any of these is allowed.
        const long delay = std::uniform_int_distribution<long>(0, save_us * 3 / 2)(random);
        struct timespec ts {delay / 1000000, (delay % 1000000) * 1000};
        nanosleep(&ts, nullptr);
        kill(child, SIGKILL);
        // Waits until the child is really gone, so the folder can't change while it is being
        // examined.
        waitpid(child, nullptr, 0);

        std::set<int32_t> bests_now;
        for (const auto& f : std::filesystem::directory_iterator("replays")) {
            const std::string name = f.path().filename();
            // A kill between the two files may leave a sum whose replay isn't there, so this is
            // counted and not failed. Cutting the four characters of ".sum" gives the replay's
            // name. The reverse, a replay without its sum, fails below.
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".dat.sum") == 0 &&
                !exists(f.path().string().substr(0, f.path().string().size() - 4)))
                lone_sums++;
        }
        for (const ReplayEntry& e : list_kept_replays()) {
            ASSERT_TRUE(e.whole) << e.name << ", kill " << i;
            ASSERT_TRUE(e.has_header) << e.name << ", kill " << i;
            ASSERT_EQ(e.sum_state, 1) << "a replay without its sum: " << e.name << ", kill " << i;
            const int32_t score = kept_final_score(e.play);
            ASSERT_EQ(e.sum.score, score) << "a replay beside another play's sum, kill " << i;
            const std::string bytes = read_file(e.path);
            // The letter is found again from the score: 1028 means k = 28, 28 % 26 = 2, so the
            // body must be all 'C'. The header takes the first bytes of the file, so the
            // comparison starts behind it.
            ASSERT_EQ(bytes.substr(kKeptHeaderSize), std::string(kReplaySize - kKeptHeaderSize, char('A' + (score - 1000) % 26)))
                << "a torn replay, kill " << i;
            if (e.play.best) bests_now.insert(score);
            whole_pairs++;
        }
        for (int32_t b : bests_seen) ASSERT_TRUE(bests_now.count(b)) << "best play " << b << " dropped, kill " << i;
        // Taken over only after each earlier best play was found again, so the set can grow but
        // not shrink. A best play killed before it reached the folder isn't in it and isn't
        // missed.
        bests_seen = bests_now;
    }
    // The next save tidies what the kills left.
    ASSERT_EQ(keep_play(next), 1);
    // After a save that ran to its end, no temporary file and no lone sum may remain.
    for (const auto& f : std::filesystem::directory_iterator("replays")) {
        const std::string name = f.path().filename();
        EXPECT_EQ(name.find("zentrigon-tmp"), std::string::npos) << name;
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ".dat.sum") == 0) {
            EXPECT_TRUE(exists(f.path().string().substr(0, f.path().string().size() - 4))) << name;
        }
    }
    std::printf("%d kills within %ld us saves: %d whole pairs seen, %d lone sums (tidied), %zu best plays kept\n",
                kKills, save_us, whole_pairs, lone_sums, bests_seen.size());
}

// A play given up after a minute is kept as given up; before a minute it is not.
TEST_F(KeptReplays, AGivenUpPlayIsKeptAfterAMinute) {
    // At 60 frames a second, giving up at 60 * 30 = 1800 frames is half a minute and leaves
    // nothing, while 60 * 70 = 4200 is past the minute and leaves one replay.
    struct Row { int give_up_at; size_t kept; };
    for (const Row r : {Row{60 * 30, 0}, Row{60 * 70, 1}}) {
        // The folder and the session start empty for both rows, so the list can hold only the play
        // just given up.
        std::filesystem::remove_all("replays");
        game = GameSession{};
        game.difficulty = EASY;
        game.play_mode = PLAY_NORMAL;
        game.stage = 1;
        const int at = r.give_up_at;
        // Holds one button and swaps between down and up every 45 calls, starting with down, then
        // adds the space key from the chosen call on to give up.
        script([at](int n) { return Held{IN_A | ((n / 45) % 2 ? IN_UP : IN_DOWN), n >= at ? INJECT_SPACE : 0}; });
        start_play();
        run_play_stages();
        // A given-up play has no result of its own: it stays at RESULT_PLAYING, and the sum's
        // stopped field is what marks it as abandoned.
        ASSERT_EQ(game.result, RESULT_PLAYING);
        end_play();
        const std::vector<ReplayEntry> list = list_kept_replays();
        ASSERT_EQ(list.size(), r.kept) << "given up at " << at;
        if (!r.kept) continue;
        EXPECT_EQ(list[0].play.result, RESULT_PLAYING);
        EXPECT_EQ(list[0].play.stage, 1);
        EXPECT_EQ(list[0].sum.stopped, SUM_ABANDONED);
        EXPECT_EQ(list[0].sum.frames, play_sum().frames);
        EXPECT_EQ(exists("replay_easy.dat"), false) << "a given-up play is no best";
        // The verifier gives it up at the same frame and finds the same state.
        const std::string cmd = "'" ZENTRIGON_RUNNER "' --data '" ZENTRIGON_DATA_DIR "' --verify '" + list[0].path +
                                "' >/dev/null 2>&1";
        // system() returns a wait status, not an exit code, so it has to be unpacked with the
        // WIFEXITED and WEXITSTATUS macros. An exit code of 0 means that the verifier agreed with
        // the stored sum.
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    }
}

}  // namespace
}  // namespace frontend_test
