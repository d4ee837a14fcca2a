// Placeholder: the asset baker's owner fills the table.
#include "core/sheet_layout.h"
#include <cstring>
const int kFrameTableCapacity[FT_COUNT] = {};
const SheetLayout kSheets[] = {{"", 0, 0, FORMAT_PNG, SHEET_COMMON, 0, nullptr, 0}};
const int kSheetCount = 0;
const SheetLayout* find_sheet(const char*) { return nullptr; }
