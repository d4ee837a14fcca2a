// Frame tables: the game's numbered image handles, cut from the sheets of sheet_layout.
#pragma once
#include <string>
#include <vector>

#include "core/sheet_layout.h"

// Handle of entry i of table t; 0 when out of range or not loaded.
int frame(FrameTable t, int i);
// Number of entries table t holds (0 for an unknown table).
int frame_table_size(FrameTable t);
// Loads every sheet of a group (for SHEET_STAGE: those whose stage_mask holds `stage`) and cuts
// it into its tables; their pixels are decoded on worker threads, the first draw of a sheet
// waiting for its own. Returns the number of sheets that loaded.
int load_sheet_group(SheetGroup group, int stage);
// Loads one sheet by file name and cuts it; returns its handle (-1 on failure).
int load_sheet(const char* file);
// Frees the handles of one sheet's cells and the sheet itself.
void release_sheet(const char* file);
void release_sheet_group(SheetGroup group);
// Sets every entry of a table to 0 (the handles are not freed).
void clear_frame_table(FrameTable t);
// The folder assets are read from. Unless set: "data" beside the executable (a build tree or
// an unpacked folder), else the installed data folder under the executable's prefix.
void set_data_dir(const char* dir);
// Where the data was found: the game keeps its records by it (beside the executable: a portable
// game, records in the working directory; installed: the player's own folders).
enum DataPlace { DATA_SET = 0, DATA_BESIDE_EXECUTABLE, DATA_INSTALLED };
DataPlace data_place();
// The folders the search looks in, in its order, for the message of a broken install.
std::vector<std::string> data_search_folders();
// "data/x.dat" -> "<data dir>/x.dat"
const char* data_path(const char* file);
