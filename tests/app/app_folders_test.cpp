// Where the game keeps what it saves: an installed game in the player's XDG folders, a portable
// one in the working directory, and a folder that cannot be made said once with nothing lost.
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

#include "app/app.h"
#include "app/frontend_fixture.h"
#include "records/options.h"
#include "records/record_folders.h"

namespace frontend_test {
namespace {

TEST(RecordFolders, FromTheEnvironment) {
    struct Row {
        const char* what;
        const char *home, *data_home, *config_home;
        const char *records, *config;
        bool noted;
    };
    const Row rows[] = {
        {"defaults under the home", "/h", nullptr, nullptr, "/h/.local/share/zentrigon", "/h/.config/zentrigon", false},
        {"the XDG folders win", "/h", "/d", "/c", "/d/zentrigon", "/c/zentrigon", false},
        {"empty XDG values are ignored", "/h", "", "", "/h/.local/share/zentrigon", "/h/.config/zentrigon", false},
        {"relative XDG values are ignored", "/h", "d", "./c", "/h/.local/share/zentrigon", "/h/.config/zentrigon", false},
        {"no home, both XDG folders", nullptr, "/d", "/c", "/d/zentrigon", "/c/zentrigon", false},
        {"no home and no XDG folder", nullptr, nullptr, nullptr, ".", ".", true},
        {"a relative home is none", "h", nullptr, nullptr, ".", ".", true},
        {"no home, only the data folder", "", "/d", nullptr, "/d/zentrigon", ".", true},
    };
    for (const Row& r : rows) {
        RecordFolders f = installed_record_folders(r.home, r.data_home, r.config_home);
        EXPECT_EQ(f.records, r.records) << r.what;
        EXPECT_EQ(f.config, r.config) << r.what;
        EXPECT_EQ(!f.note.empty(), r.noted) << r.what;
    }
}

// A scratch home for the player; the XDG variables unset unless a test sets them.
class Folders : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", (dir + "/home").c_str(), 1);
        std::filesystem::create_directory(dir + "/home");
        options = default_options();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); i++) {
            if (saved[i]) setenv(kVariables[i], saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
        set_records_folder(".");
        set_screenshot_folder(".");
        FrontEnd::TearDown();
    }
    // A new best of a NORMAL game over, through the play end and its score screen.
    void end_with_new_best(int score) {
        game = GameSession{};
        load_records();
        game.difficulty = NORMAL;
        game.play_mode = PLAY_NORMAL;
        game.result = RESULT_GAME_OVER;
        game.total_score = score;
        script([](int) { return Held{}; });
        end_play();
    }
    // Every file under `folder`, relative to it; a kept play's dated name as "replays/PLAY.dat".
    static std::set<std::string> files_under(const std::string& folder) {
        std::set<std::string> names;
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            if (e.is_directory()) continue;
            std::string name = std::filesystem::relative(e.path(), folder).string();
            const size_t kept = name.find("replays/2");
            const size_t dat = name.rfind(".dat");
            if (kept != std::string::npos && dat != std::string::npos)
                name = name.substr(0, kept) + "replays/PLAY" + name.substr(dat);
            names.insert(name);
        }
        return names;
    }
    static int mode_of(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
};

// With the lock files every copy of the game saves under; the kept play's dated name is PLAY.
const std::set<std::string> kPlayRecords = {"score1.dat", "replay_normal.dat", "replay_normal.dat.sum", "scores.txt",
                                            ".zentrigon.lock", "replays/.lock", "replays/PLAY.dat", "replays/PLAY.dat.sum"};

TEST_F(Folders, InstalledRecordsLandInTheXdgFoldersOnly) {
    choose_record_folders(DATA_INSTALLED);
    EXPECT_EQ(files_under(dir + "/home"), std::set<std::string>{}) << "nothing is made before the first save";
    end_with_new_best(1000);
    EXPECT_EQ(save_options(), 0);
    const std::string data = dir + "/home/.local/share/zentrigon", config = dir + "/home/.config/zentrigon";
    EXPECT_EQ(files_under(data), kPlayRecords);
    EXPECT_EQ(files_under(config), std::set<std::string>{"options.txt"});
    std::set<std::string> everything = {"home/.config/zentrigon/options.txt"};
    for (const std::string& f : kPlayRecords) everything.insert("home/.local/share/zentrigon/" + f);
    EXPECT_EQ(files_under(dir), everything) << "nothing beside them, nothing in the working directory";
    for (const std::string& folder : {data, config, dir + "/home/.local", dir + "/home/.local/share", dir + "/home/.config"})
        EXPECT_EQ(mode_of(folder), 0700) << folder;
    // The next start reads them back from there.
    game = GameSession{};
    load_records();
    EXPECT_EQ(game.hiscore[NORMAL], 1000);
}

TEST_F(Folders, TheXdgVariablesNameTheFolders) {
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    choose_record_folders(DATA_INSTALLED);
    end_with_new_best(700);
    EXPECT_EQ(save_options(), 0);
    EXPECT_EQ(files_under(dir + "/data/zentrigon"), kPlayRecords);
    EXPECT_EQ(files_under(dir + "/config/zentrigon"), std::set<std::string>{"options.txt"});
    EXPECT_EQ(files_under(dir + "/home"), std::set<std::string>{});
}

TEST_F(Folders, PortableKeepsTheWorkingDirectory) {
    choose_record_folders(DATA_BESIDE_EXECUTABLE);
    end_with_new_best(1000);
    EXPECT_EQ(save_options(), 0);
    std::set<std::string> expected = kPlayRecords;
    expected.insert("options.txt");
    EXPECT_EQ(files_under(dir), expected);
}

// A file where the records folder should be: the game says so once, claims no save, keeps the
// best in memory for the run, and the options (a folder of their own) are still kept.
TEST_F(Folders, AFolderThatCannotBeMadeIsSaidOnceAndNothingIsLost) {
    write_file(dir + "/blocker", "not a folder\n");
    setenv("XDG_DATA_HOME", (dir + "/blocker").c_str(), 1);
    testing::internal::CaptureStderr();
    choose_record_folders(DATA_INSTALLED);
    end_with_new_best(1000);
    EXPECT_EQ(save_replay(), -1);
    EXPECT_EQ(save_records(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    // The reason once, then each record that was not saved as not saved or kept (never as damaged).
    const std::string notice = "zentrigon: records cannot be kept: " + dir + "/blocker/zentrigon: Not a directory\n";
    EXPECT_EQ(said.rfind(notice, 0), 0u) << said;
    std::istringstream lines(said.substr(notice.size()));
    int unsaved = 0;
    for (std::string line; std::getline(lines, line); unsaved++) {
        EXPECT_TRUE(line.find(" not saved (") != std::string::npos || line.find(" not kept (") != std::string::npos) << line;
        EXPECT_EQ(line.find("unreadable"), std::string::npos) << line;
    }
    EXPECT_GE(unsaved, 3) << said;
    EXPECT_EQ(take_records_notice(), dir + "/blocker/zentrigon: Not a directory");
    EXPECT_EQ(take_records_notice(), "") << "the player is told once";
    EXPECT_EQ(game.hiscore[NORMAL], 1000);
    EXPECT_EQ(read_file(dir + "/blocker"), "not a folder\n");
    EXPECT_EQ(save_options(), 0);
    EXPECT_EQ(files_under(dir + "/home"), std::set<std::string>{".config/zentrigon/options.txt"});
}

TEST_F(Folders, NoHomeKeepsTheRecordsInTheWorkingDirectoryAndSaysSo) {
    unsetenv("HOME");
    testing::internal::CaptureStderr();
    choose_record_folders(DATA_INSTALLED);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("records stay in the working directory"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    end_with_new_best(1000);
    EXPECT_EQ(files_under(dir).count("score1.dat"), 1u);
}

}  // namespace
}  // namespace frontend_test
