// The sound half of the baker: writes the effects and the music, then prints what it wrote and
// flags anything that would sound wrong in the game (silence, clipping, a clicking loop).
#include "audio.h"

#include <cstdio>
#include <thread>

#include "audio_parts.h"

namespace {

// A loop's last-to-first jump above this many typical sample steps would be heard as a click.
constexpr float kClickJump = 4.0f;

bool check(const SoundReport& r) {
    bool good = r.ok;
    if (!r.ok) std::fprintf(stderr, "bake_audio: could not write %s\n", r.file.c_str());
    if (r.peak < 0.05f) good = false, std::fprintf(stderr, "bake_audio: %s is silent\n", r.file.c_str());
    if (r.peak > 0.99f) good = false, std::fprintf(stderr, "bake_audio: %s clips\n", r.file.c_str());
    if (r.loop_jump > kClickJump)
        good = false, std::fprintf(stderr, "bake_audio: %s clicks at its loop point (%.1f)\n", r.file.c_str(), r.loop_jump);
    return good;
}

}  // namespace

bool bake_audio(const std::string& data_dir) {
    // The effects are made beside the music, so the short jobs fill the cores while the long
    // tracks render.
    std::vector<SoundReport> fx;
    std::thread effects([&] { fx = bake_effects(data_dir); });
    const std::vector<SoundReport> music = bake_music(data_dir);
    effects.join();
    int bad = 0;
    bool written = true;
    size_t bytes = 0;
    std::printf("%-18s %7s %6s %6s %9s %5s\n", "sound", "seconds", "peak", "rms", "bytes", "loop");
    const std::vector<SoundReport>* lists[] = {&fx, &music};
    for (const std::vector<SoundReport>* list : lists)
        for (const SoundReport& r : *list) {
            if (!check(r)) ++bad;
            written = written && r.ok;
            bytes += r.bytes;
            if (r.loop_jump >= 0)
                std::printf("%-18s %7.2f %6.3f %6.3f %9zu %5.2f\n", r.file.c_str(), r.seconds, r.peak, r.rms, r.bytes, r.loop_jump);
            else
                std::printf("%-18s %7.2f %6.3f %6.3f %9zu %5s\n", r.file.c_str(), r.seconds, r.peak, r.rms, r.bytes, "-");
        }
    std::printf("sound: %zu effects, %zu tracks, %.1f MB, %d problem(s)\n", fx.size(), music.size(), bytes / 1048576.0, bad);
    return written;
}
