// The replay loader against any file: whatever the file holds, the buffer ends up as the
// file's first bytes and '0' after them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "records/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/zentrigon-fuzz-replay-XXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    set_records_folder(folder.c_str());
    std::string path = record_path(replay_file_name(2));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    load_replay(2);
    size_t kept = size < size_t(kReplaySize) ? size : size_t(kReplaySize);
    if (std::memcmp(replay_buffer, data, kept) != 0) __builtin_trap();
    for (size_t i = kept; i < size_t(kReplaySize); i++)
        if (replay_buffer[i] != '0') __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
