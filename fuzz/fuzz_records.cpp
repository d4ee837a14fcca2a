// The score and start file readers against any bytes: the parser in memory, and the reader
// through a real file, as the game opens it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "records/records.h"

namespace {
const std::string& scratch_file() {
    static const std::string path = "/tmp/zentrigon-fuzz-record-" + std::to_string(getpid()) + ".dat";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t value = -1;
    bool parsed = parse_record_value(reinterpret_cast<const char*>(data), size, &value);
    if (parsed && value < 0) __builtin_trap();   // a record never reads negative

    const std::string& path = scratch_file();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    int32_t from_file = -1;
    RecordState state = read_record_state(path.c_str(), &from_file);
    // The file reader sees the same bytes (up to its read limit), so it must agree.
    if (size < 4096 && (state == RECORD_OK) != parsed) __builtin_trap();
    if (state == RECORD_OK && from_file != value) __builtin_trap();
    if (state != RECORD_OK && from_file != 0) __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
