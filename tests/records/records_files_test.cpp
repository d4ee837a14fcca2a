// Score, start and replay files: readers that survive any content, writers that never lose
// the old record.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "app/frontend_fixture.h"

namespace frontend_test {
namespace {

using RecordsFiles = FrontEnd;

// Reading skips leading blanks and line ends, takes an optional sign and stops at the first
// character that is not a digit. Whatever does not give a number from 0 to INT32_MAX reads as 0; a
// value that is too large is not cut down to the maximum.
TEST_F(RecordsFiles, ReaderAcceptsAnyContent) {
    struct Row { const char* what; std::string content; int32_t expected; };
    // The binary rows give their length, because a string built from a bare literal would end at
    // the first NUL. "\0" and "42" are written apart so that the digits do not become part of the
    // octal escape.
    const Row rows[] = {
        {"plain number and LF", "1234\n", 1234},
        {"CR LF reads like LF", "1234\r\n", 1234},
        {"leading blanks and line ends", "  \t\r\n 1234\n", 1234},
        {"nothing after the digits", "77", 77},
        {"rest of the file ignored", "12abc 99\n", 12},
        {"explicit plus sign", "+7\n", 7},
        {"largest 32-bit value", "2147483647\n", INT32_MAX},
        {"one past 32 bits", "2147483648\n", 0},
        {"far too many digits", std::string(100000, '9'), 0},
        {"negative (never written)", "-5\n", 0},
        {"empty", "", 0},
        {"only blanks", "   \r\n", 0},
        {"a word", "score\n", 0},
        {"sign without digits", "- 5\n", 0},
        {"binary bytes", std::string("\x00\xff\x13\x80\x01", 5), 0},
        {"digits after a NUL", std::string("\0" "42", 3), 0},
    };
    for (const Row& r : rows) {
        write_file("score0.dat", r.content);
        EXPECT_EQ(read_record_value("score0.dat"), r.expected) << r.what;
    }
    EXPECT_EQ(read_record_value("missing.dat"), 0) << "missing file";
    // A folder can exist under the name without being readable as a file, so it is tested apart
    // from the missing file.
    std::filesystem::create_directory("folder.dat");
    EXPECT_EQ(read_record_value("folder.dat"), 0) << "a folder in the file's place";
}

// The digit in a file name is the difficulty. A file that is missing or holds rubbish gives 0 for
// its own entry and leaves the others alone, so hiscore[3] still loads after the bad score1.dat.
TEST_F(RecordsFiles, EachFileReadOnItsOwn) {
    write_file("score0.dat", "100\n");
    write_file("score1.dat", "garbage");
    write_file("score3.dat", "300\r\n");
    write_file("start0.dat", "4\n");
    write_file("start2.dat", "-1\n");
    game.hiscore[2] = 555;   // a missing file leaves 0, not what was in memory
    load_records();
    EXPECT_EQ(game.hiscore[0], 100);
    EXPECT_EQ(game.hiscore[1], 0);
    EXPECT_EQ(game.hiscore[2], 0);
    EXPECT_EQ(game.hiscore[3], 300);
    EXPECT_EQ(game.reached_stage[0], 4);
    EXPECT_EQ(game.reached_stage[1], 0);
    EXPECT_EQ(game.reached_stage[2], 0);
    EXPECT_EQ(game.reached_stage[3], 0);
}

TEST_F(RecordsFiles, WriterReplacesTheWholeFileAndLeavesNoTemporary) {
    write_file("score2.dat", "99999999 and some old junk\n");
    game.difficulty = HARD;
    game.hiscore[HARD] = 1234;
    save_records();
    EXPECT_EQ(read_file("score2.dat"), "1234\n");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator("."))
        files += e.is_regular_file() && e.path().filename() != ".zentrigon.lock";
    EXPECT_EQ(files, 1) << "the record alone (beside the folder's lock): no temporary left";
    mode_t mask = umask(022);
    struct stat st;
    ASSERT_EQ(stat("score2.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << "the mode of any new file, not the temporary's private one";
    umask(mask);
    game.hiscore[HARD] = 0;
    load_records();
    EXPECT_EQ(game.hiscore[HARD], 1234);
}

// A failed write is reported as -1 and does not touch the score in memory, so a later save can
// still store it.
TEST_F(RecordsFiles, UnwritableFileIsSkippedAndMemoryKeepsTheValue) {
    // The records folder is gone: nothing can be written there.
    set_records_folder("no/such/folder");
    game.difficulty = NORMAL;
    game.hiscore[NORMAL] = 900;
    EXPECT_EQ(save_records(), -1);
    EXPECT_EQ(game.hiscore[NORMAL], 900);
    // Back to the current folder, where the second half sets up its obstacles.
    set_records_folder(".");
    EXPECT_EQ(write_record_value("no/such/folder/score1.dat", 5), -1);
    // A folder in the record's place cannot be replaced by a file, nor moved aside over a
    // folder already holding the ".bad" name: the old contents stay.
    std::filesystem::create_directories("score1.dat/inside");
    std::filesystem::create_directories("score1.dat.bad/inside");
    // Together with the plain ".bad" folder this fills the numbered names 1 to 99. Each holds a
    // subfolder, and a rename cannot replace a folder that is not empty.
    for (int n = 1; n < 100; n++) std::filesystem::create_directories("score1.dat.bad." + std::to_string(n));
    EXPECT_EQ(save_records(), -1);
    EXPECT_TRUE(exists("score1.dat/inside"));
}

// The writer is killed after a new file is complete in its temporary but before it replaces
// the old one: the old file must still be there, whole. The replay goes first: killed there,
// the old best and the old replay stay together; killed at the score, the new replay waits
// beside the old best, never the other way round.
TEST_F(RecordsFiles, KillBeforeRenameKeepsTheOldRecord) {
    // killed_at_rename counts the renames in end_play: the first puts the replay in place, the
    // second the score. 0 lets both go through.
    struct Row { const char* what; int killed_at_rename; const char* score; char replay; };
    const Row rows[] = {
        {"killed before the replay's rename", 1, "500\n", 'x'},
        {"killed before the score's rename", 2, "500\n", 'y'},
        {"not killed", 0, "900\n", 'y'},
    };
    for (const Row& r : rows) {
        write_file("score1.dat", "500\n");
        write_file("replay_normal.dat", std::string(kReplaySize, 'x'));
        // The kill happens in a child process, so the test itself lives on to inspect the files
        // left behind.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Statics, because a lambda without captures can still reach them. Each child starts
            // with its own copies at 0, since the parent never changes them.
            static int renames = 0, kill_at = 0;
            kill_at = r.killed_at_rename;
            record_before_rename_hook = [](const char*) {
                // _exit ends the child on the spot, without destructors or the test's own cleanup,
                // as a kill would.
                if (++renames == kill_at) _exit(0);
            };
            // Loads the old best of 500, so that the score of 900 set below counts as a new
            // record.
            load_records();
            game.difficulty = NORMAL;
            game.play_mode = PLAY_NORMAL;
            game.result = RESULT_GAME_OVER;
            game.total_score = 900;
            std::memset(replay_buffer, 'y', kReplaySize);
            inject_window_close();
            end_play();
            // Reached only if the hook did not end the child. That is right for the row without a
            // kill and an error for the others.
            _exit(kill_at == 0 ? 0 : 1);   // 1: the hook never fired
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << r.what;
        EXPECT_EQ(read_file("score1.dat"), r.score) << r.what;
        // The whole content is compared, so a mixture of old and new bytes would fail as well.
        EXPECT_EQ(read_file("replay_normal.dat"), std::string(kReplaySize, r.replay)) << r.what;
    }
    // The next write goes through beside the leftover temporary files.
    game.difficulty = NORMAL;
    game.hiscore[NORMAL] = 950;
    EXPECT_EQ(save_records(), 0);
    EXPECT_EQ(read_file("score1.dat"), "950\n");
}

// Clearing a stage in a normal or stage-select play stores stage + 1, if that is higher than the
// value held and the stage is not the last. Clearing stage 2 with 5 already reached would give 3,
// so nothing changes and no file is written.
TEST_F(RecordsFiles, ReachedStageRises) {
    struct Row { const char* what; int mode, stage, before, after; bool written; };
    const Row rows[] = {
        {"clearing stage 1 unlocks stage 2", PLAY_NORMAL, 1, 0, 2, true},
        {"a stage-select play unlocks too", PLAY_SELECT, 3, 2, 4, true},
        {"a replay unlocks nothing", PLAY_REPLAY, 1, 0, 0, false},
        {"the last stage unlocks nothing", PLAY_NORMAL, 6, 5, 5, false},
        {"never lowered", PLAY_NORMAL, 2, 5, 5, false},
    };
    for (const Row& r : rows) {
        // With the file gone beforehand, its presence afterwards shows that this very row wrote
        // it.
        std::filesystem::remove("start3.dat");
        game.difficulty = SUPER_HARD;
        game.play_mode = r.mode;
        game.stage = r.stage;
        game.reached_stage[SUPER_HARD] = r.before;
        raise_reached_stage();
        EXPECT_EQ(game.reached_stage[SUPER_HARD], r.after) << r.what;
        EXPECT_EQ(exists("start3.dat"), r.written) << r.what;
        if (r.written) {
            EXPECT_EQ(read_file("start3.dat"), std::to_string(r.after) + "\n") << r.what;
        }
    }
}

// Another copy of the game in the folder may have raised the reached stage since this one
// read it: the clear tally reads the file again and keeps the furthest of the two.
TEST_F(RecordsFiles, ReachedStageKeepsAnotherCopysFurtherStage) {
    struct Row { const char* what; const char* on_disk; int in_memory; int cleared; int after; const char* file; };
    const Row rows[] = {
        {"another copy got further", "5\n", 2, 2, 5, "5\n"},
        {"this copy gets further", "3\n", 2, 3, 4, "4\n"},
        {"both the same", "4\n", 2, 3, 4, "4\n"},
        {"a damaged file is moved aside", "junk", 2, 3, 4, "4\n"},
    };
    for (const Row& r : rows) {
        write_file("start3.dat", r.on_disk);
        game.difficulty = SUPER_HARD;
        game.play_mode = PLAY_NORMAL;
        game.stage = r.cleared;
        game.reached_stage[SUPER_HARD] = r.in_memory;
        raise_reached_stage();
        EXPECT_EQ(game.reached_stage[SUPER_HARD], r.after) << r.what;
        EXPECT_EQ(read_file("start3.dat"), r.file) << r.what;
    }
    EXPECT_EQ(read_file("start3.dat.bad"), "junk");
}

// The gap is filled with the character '0', byte 0x30, and not with a zero byte. The whole buffer
// is therefore defined after a load, however short the file.
TEST_F(RecordsFiles, ReplayLoadFillsWhatTheFileLacksWithZeroCharacters) {
    struct Row { const char* what; std::string content; bool present; };
    std::string longer(kReplaySize + 500, '\x11');
    const Row rows[] = {
        {"missing file", "", false},
        {"empty file", "", true},
        {"ten bytes", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x10", 10), true},
        {"longer than an hour", longer, true},
    };
    for (const Row& r : rows) {
        std::filesystem::remove("replay_hard.dat");
        if (r.present) write_file("replay_hard.dat", r.content);
        // A filler different from '0', so that any byte the load leaves untouched shows up in the
        // count below.
        std::memset(replay_buffer, 0x77, sizeof replay_buffer);
        load_replay(HARD);
        // A file longer than the buffer counts only up to kReplaySize; the extra 500 bytes must be
        // left unread.
        size_t from_file = std::min(r.content.size(), static_cast<size_t>(kReplaySize));
        EXPECT_EQ(std::memcmp(replay_buffer, r.content.data(), from_file), 0) << r.what;
        size_t zeros = 0;
        for (size_t i = from_file; i < static_cast<size_t>(kReplaySize); i++) zeros += replay_buffer[i] == '0';
        EXPECT_EQ(zeros, kReplaySize - from_file) << r.what;
    }
    // A missing replay plays back both buttons held and no direction.
    std::filesystem::remove("replay_hard.dat");
    load_replay(HARD);
    EXPECT_EQ(replay_read(33), IN_A | IN_B);
}

TEST_F(RecordsFiles, ReplaySaveWritesTheWholeBufferTailIncluded) {
    game.difficulty = EASY;
    // A pattern that depends on the position, so the checks below can tell where a saved byte came
    // from.
    for (int i = 0; i < kReplaySize; i++) replay_buffer[i] = static_cast<uint8_t>(i % 251);
    save_replay();
    // A shorter play after it overwrites only its own frames.
    for (int i = 33; i < 100; i++) replay_write(i, 0);
    save_replay();
    std::string saved = read_file("replay_easy.dat");
    ASSERT_EQ(saved.size(), static_cast<size_t>(kReplaySize));
    EXPECT_EQ(static_cast<uint8_t>(saved[50]), 0);
    EXPECT_EQ(static_cast<uint8_t>(saved[100]), 100 % 251);
    EXPECT_EQ(static_cast<uint8_t>(saved[kReplaySize - 1]), (kReplaySize - 1) % 251);
    EXPECT_TRUE(exists("replay_easy.dat"));
    EXPECT_FALSE(exists("replay_normal.dat"));
}

// A byte above 127 comes back negative: 200 - 256 = -56. Positions run from 0 to kReplaySize - 1;
// outside them a write does nothing and a read gives 0.
TEST_F(RecordsFiles, ReplayBytesAreSignedAndBounded) {
    replay_write(40, 200);
    EXPECT_EQ(replay_read(40), 200 - 256);   // read back as a signed byte
    replay_write(-1, 5);                      // outside the buffer: ignored
    replay_write(kReplaySize, 5);
    EXPECT_EQ(replay_read(-1), 0);
    EXPECT_EQ(replay_read(kReplaySize), 0);
    // Difficulties run from 0 to 3, so 4 has no file name.
    EXPECT_EQ(replay_file_name(4), nullptr);
    EXPECT_STREQ(replay_file_name(SUPER_HARD), "replay_superhard.dat");
}

// Records follow the folder they are told, and with records off nothing is read or written.
TEST_F(RecordsFiles, RecordsFolderOrNone) {
    std::filesystem::create_directory("keep");
    write_file("keep/score1.dat", "700\n");
    // A decoy under the same name in the current folder: loading must give 700 and not 100, and
    // saving must leave this file as it is.
    write_file("score1.dat", "100\n");
    set_records_folder("keep");
    load_records();
    EXPECT_EQ(game.hiscore[NORMAL], 700);
    game.difficulty = NORMAL;
    game.hiscore[NORMAL] = 800;
    save_records();
    save_replay();
    EXPECT_EQ(read_file("keep/score1.dat"), "800\n");
    EXPECT_TRUE(exists("keep/replay_normal.dat"));
    EXPECT_EQ(read_file("score1.dat"), "100\n");

    // A null folder turns records off. Paths then come back empty, loads give 0, and the two saves
    // and the stage unlock below must leave the disk as it was.
    set_records_folder(nullptr);
    EXPECT_EQ(record_path("score1.dat"), "");
    load_records();
    EXPECT_EQ(game.hiscore[NORMAL], 0) << "records off: every record reads as missing";
    game.hiscore[NORMAL] = 900;
    save_records();
    save_replay();
    game.stage = 2;
    raise_reached_stage();
    // Still the 800 saved earlier, not the 900 now in memory: the former folder is no longer
    // written either.
    EXPECT_EQ(read_file("keep/score1.dat"), "800\n");
    EXPECT_EQ(read_file("score1.dat"), "100\n");
    EXPECT_FALSE(exists("replay_normal.dat"));
    EXPECT_FALSE(exists("start1.dat"));
    // Turns records back on in the current folder, which the other tests use through plain file
    // names.
    set_records_folder(".");
}

}  // namespace
}  // namespace frontend_test
