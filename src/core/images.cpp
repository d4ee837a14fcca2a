// Placeholder bodies: the owner of this area replaces this file.
#include "core/images.h"

int frame(FrameTable t, int i) { return {};}
int load_sheet_group(SheetGroup group, int stage) { return {};}
int load_sheet(const char* file) { return {};}
void release_sheet(const char* file) {}
void release_sheet_group(SheetGroup group) {}
void clear_frame_table(FrameTable t) {}
void set_data_dir(const char* dir) {}
const char* data_path(const char* file) { return {};}
