// The pieces of the sound bake: effects and music, each reporting what it wrote.
#pragma once
#include <string>
#include <vector>

struct SoundReport {
    std::string file;
    double seconds = 0;
    float peak = 0, rms = 0;
    // music only: the jump from the last sample of a loop back to its first, against the
    // track's typical step from one sample to the next (about 1 or below = no click)
    float loop_jump = -1;
    size_t bytes = 0;
    bool ok = false;
};

// Synthesises the 33 effects into data_dir as 16-bit WAV.
std::vector<SoundReport> bake_effects(const std::string& data_dir);
// Composes and encodes the 19 music tracks into data_dir as Ogg Vorbis (on two threads).
std::vector<SoundReport> bake_music(const std::string& data_dir);
