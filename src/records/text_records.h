// Small text files of the records folder that the game reads whole and rewrites whole (the
// options, the table of best plays). Like every record, one that exists but cannot be read or
// does not parse is moved aside, never overwritten.
#pragma once
#include <cstddef>
#include <string>

#include "records/records.h"

// How a text record of a kind is read and checked.
struct TextRecordKind {
    const char* name;                          // the file in the records folder
    size_t limit;                              // a larger file is not ours: damaged
    bool (*parses)(const std::string& text);   // false: damaged (its readable lines are still used)
};

// The file, at most kind.limit bytes of it, into `out`. RECORD_MISSING (records off too),
// RECORD_OK, or RECORD_BAD: it cannot be opened or read, is not a regular file, is larger than
// the limit, holds a NUL byte or does not parse; `out` then holds what could be read.
RecordState read_text_record(const TextRecordKind& kind, std::string& out);
// Replaces the file atomically under the folder's lock; a damaged file in its place is moved
// aside first (and reported). 0 on success, -1 otherwise (reported too).
int write_text_record(const TextRecordKind& kind, const std::string& text);
