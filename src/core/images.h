// Frame tables: the game's numbered image handles, cut from the sheets of sheet_layout.
#pragma once
#include "core/sheet_layout.h"

// Handle of entry i of table t; 0 when out of range or not loaded.
int frame(FrameTable t, int i);
// Number of entries table t holds (0 for an unknown table).
int frame_table_size(FrameTable t);
// Loads every sheet of a group (for SHEET_STAGE: those whose stage_mask holds `stage`) and cuts
// it into its tables. Returns the number of sheets that loaded.
int load_sheet_group(SheetGroup group, int stage);
// Loads one sheet by file name and cuts it; returns its handle (-1 on failure).
int load_sheet(const char* file);
// Frees the handles of one sheet's cells and the sheet itself.
void release_sheet(const char* file);
void release_sheet_group(SheetGroup group);
// Sets every entry of a table to 0 (the handles are not freed).
void clear_frame_table(FrameTable t);
// The folder assets are read from ("data" beside the executable by default).
void set_data_dir(const char* dir);
// "data/x.dat" -> "<data dir>/x.dat"
const char* data_path(const char* file);
