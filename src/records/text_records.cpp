#include "records/text_records.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What is wrong with a text record, or "" when it is sound or missing.
std::string damage_of(const TextRecordKind& kind, const std::string& path, RecordState* state, std::string& text) {
    text.clear();
    // Opened as every record is: without waiting, regular files only (a pipe cannot hang us).
    int fd = open_record(path.c_str(), state);
    if (fd < 0) return *state == RECORD_MISSING ? "" : why_not_a_record(path.c_str());
    char buf[4096];
    bool failed = false;
    // One byte past the limit tells a file that is too large.
    while (text.size() <= kind.limit) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    std::string damage;
    if (failed) damage = "unreadable";
    else if (text.size() > kind.limit) damage = "larger than " + std::to_string(kind.limit) + " bytes";
    else if (text.find('\0') != std::string::npos) damage = "not text";
    else if (kind.parses && !kind.parses(text)) damage = "lines that do not read";
    if (text.size() > kind.limit) text.resize(kind.limit);
    *state = damage.empty() ? RECORD_OK : RECORD_BAD;
    return damage;
}

}  // namespace

RecordState read_text_record(const TextRecordKind& kind, std::string& out) {
    out.clear();
    const std::string path = record_path(kind.name);
    if (path.empty()) return RECORD_MISSING;
    RecordState state;
    damage_of(kind, path, &state, out);
    return state;
}

int write_text_record(const TextRecordKind& kind, const std::string& text) {
    const std::string path = record_path(kind.name);
    if (path.empty()) return -1;
    RecordsLock lock;
    RecordState state;
    std::string old;
    const std::string damage = damage_of(kind, path, &state, old);
    if (state == RECORD_BAD && move_record_aside_because(path.c_str(), damage) != 0) return -1;
    if (write_file_atomically(path.c_str(), text.data(), (long)text.size()) == 0) return 0;
    report_record_problem(path, std::string("not saved (") + std::strerror(errno) + ")", true);
    return -1;
}
