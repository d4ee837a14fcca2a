#include "records/text_records.h"

#include <cstdio>

#include "records/records.h"

bool read_text_record(const char* name, size_t limit, std::string& out) {
    out.clear();
    const std::string path = record_path(name);
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while (out.size() < limit && (n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    if (out.size() > limit) out.resize(limit);
    return true;
}

int write_text_record(const char* name, const std::string& text) {
    const std::string path = record_path(name);
    if (path.empty()) return -1;
    return write_file_atomically(path.c_str(), text.data(), (long)text.size());
}
