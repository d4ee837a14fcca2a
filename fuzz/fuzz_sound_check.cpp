// The install check's sound walkers against any bytes: a damaged WAV or Ogg file in the data
// folder must be reported, never read past its end.
#include <cstddef>
#include <cstdint>

#include "app/install_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool wav = wav_file_whole(data, size);
    bool ogg = ogg_file_whole(data, size);
    if (wav && ogg) __builtin_trap();   // a file is one or the other
    return 0;
}
