// The browser build's ties to its page: the records folder the browser keeps, the frame wait
// that hands control back to the browser, downloads and the sound unlock. Only the web build
// has these (the desktop build compiles nothing of web_page.cpp).
#pragma once
#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <string>

// Mounts the browser's store (IndexedDB) at "/records" and waits until its files are loaded;
// from then on every record renamed into place there is copied back to the store. Returns the
// folder for set_records_folder.
const char* web_open_records_folder();
// Before the platform starts: the frame wait below is the only place the game yields to the
// browser (SDL would otherwise yield once more at every picture shown).
void web_prepare_platform();
// Waits until the counter reaches deadline (ticks at freq a second), giving the browser control
// meanwhile (at least once, even when the frame is already late), then notes the frame's time
// for the page's frame statistics.
void web_wait_until(uint64_t deadline, uint64_t freq);
// 1 once the browser lets sound play (after the first key or click), or when there is no sound.
int web_sound_started();
// The name the browser's WebGL driver gives itself when the browser tells it ("ANGLE (Google,
// Vulkan 1.3.0 (SwiftShader Device ...))"); "" otherwise. The name WebGL itself reports is
// always "WebKit WebGL".
std::string web_gl_driver_name();
// Offers the file as a download under its own name, then deletes it; nothing when it is missing.
void web_offer_download(const char* path);
// Offers a file to download under its own name and keeps it (a kept replay and its sum).
void web_offer_copy(const char* path);
#endif
