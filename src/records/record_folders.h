// Which folders hold what the game saves. A portable game (its data beside the executable: a
// build tree or an unpacked folder) keeps everything in the working directory. An installed one
// keeps its records, replays, sums, "scores.txt" and screenshots in $XDG_DATA_HOME/zentrigon and
// its options ("options.txt", "soundon.txt") in $XDG_CONFIG_HOME/zentrigon, as the desktop's
// folder rules say, each created private to the player on its first save.
#pragma once
#include <string>

#include "core/images.h"

struct RecordFolders {
    std::string records;   // scores, stages reached, replays and sums, the ten best, screenshots
    std::string config;    // the options
    std::string note;      // one line for stderr when a folder fell back to the working directory
};

// The installed game's folders from the environment's values (nullptr when unset). An empty
// or relative XDG variable is ignored; then the folder goes under $HOME (".local/share",
// ".config"); with no usable home either it is the working directory, and `note` says so.
RecordFolders installed_record_folders(const char* home, const char* data_home, const char* config_home);

// The game's choice at start, from where its data was found (data_place()) and the
// environment; hands the folders to the records and the screenshots. Says on stderr when a
// folder cannot be used.
void choose_record_folders(DataPlace where_data_is);

// A folder that cannot hold records (a file in the way, no permission): said once on stderr,
// and kept for the player's notice. Later calls add nothing.
void note_records_unkept(const std::string& folder, int error);
// The notice for the player ("" when every save can go through); it is handed out only once.
std::string take_records_notice();
