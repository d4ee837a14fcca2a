// Opening a record, a setting or a data file to read it: one way for all of them.
#pragma once
#include <sys/stat.h>

enum FileOpening { FILE_OPENED = 0, FILE_MISSING, FILE_NOT_REGULAR, FILE_UNREADABLE };

// Opens `path` for reading without waiting, so a pipe or a device in its place is refused and
// never read from, and keeps it only when it is a regular file. Returns the descriptor (closed
// on exec), or -1 with `why` saying whether there is no such file (a file where a folder of the
// path should be counts as none), something else in its place, or a file that cannot be opened
// (errno tells). `st`, when given, receives the open file's status. `extra_flags` are added to
// the open (O_NOFOLLOW, say).
int open_regular_file(const char* path, FileOpening* why, struct stat* st = nullptr, int extra_flags = 0);
