// The start-up check that the game's data files are all there and whole, so a broken install
// says so instead of playing with an invisible ship or a black stage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum InstallCheckDepth {
    // Exists, is a regular file and begins as a picture: a verification, which never looks at
    // a pixel, reads no more.
    INSTALL_CHECK_PRESENT = -1,
    // Exists, is a readable regular file, its header parses with the size the layout table
    // gives, and it is whole as far as its structure shows (chunks and their checksums, a
    // JPEG's markers and restart markers, pages and end markers): no pixel or sample decoded
    // (an undrawn run of the runner).
    INSTALL_CHECK_HEADERS = 0,
    // The same, and a JPEG whose structure cannot be counted (no restart markers) decoded to be
    // sure: the game's own start-up, which then decodes each sheet once, when it is loaded.
    INSTALL_CHECK_WHOLE = 1,
    // The same, and every picture decoded in full (a drawn run of the runner).
    INSTALL_CHECK_DECODE = 2,
};

// Every image sheet of the layout table and, unless sound is off (game.sound_on), every sound
// effect and music track. One line per faulty file: "<path>: <what is wrong>"; none when the
// install is sound.
std::vector<std::string> check_install(InstallCheckDepth depth);
// The complaint: every problem on stderr and, with a window system, in a message box, both
// ending with how to rebuild the data.
void report_broken_install(const std::vector<std::string>& problems);
// How deep start_up checks: INSTALL_CHECK_WHOLE unless set.
void set_install_check_depth(InstallCheckDepth depth);
InstallCheckDepth install_check_depth();

// The structure checks, for the tests and the fuzzers: a RIFF WAVE file with its format and a
// data chunk that fits; an Ogg Vorbis stream whose pages all check out and end the stream.
bool wav_file_whole(const uint8_t* data, size_t size);
bool ogg_file_whole(const uint8_t* data, size_t size);
