/*
 * Moves whole texts between memory and the records folder, using the shared record opening for
 * reads and the atomic replacement for writes.
 */
#include "records/text_records.h"

#include <unistd.h>

#include "records/records.h"

bool read_text_record(const char* name, size_t limit, std::string& out) {
    out.clear();
    const std::string path = record_path(name);
    if (path.empty()) return false;
    // Opened as every record is: without waiting, regular files only (a pipe cannot hang us).
    RecordState state;
    int fd = open_record(path.c_str(), &state);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while (out.size() < limit && (n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    // Whole blocks can overshoot: with a limit of 5000, two full reads give 8192 bytes, cut here
    // to 5000.
    if (out.size() > limit) out.resize(limit);
    return true;
}

int write_text_record(const char* name, const std::string& text) {
    const std::string path = record_path(name);
    if (path.empty()) return -1;
    return write_file_atomically(path.c_str(), text.data(), (long)text.size());
}
