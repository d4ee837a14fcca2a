// Small text files of the records folder that the game reads whole and rewrites whole (the
// options, the table of best plays).
#pragma once
#include <cstddef>
#include <string>

// The file `name` of the records folder, at most `limit` bytes of it; false when records are
// off or the file cannot be opened.
bool read_text_record(const char* name, size_t limit, std::string& out);
// Replaces the file `name` of the records folder atomically; 0 on success, -1 otherwise.
int write_text_record(const char* name, const std::string& text);
