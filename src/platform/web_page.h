// The browser build's ties to its page: the records folder the browser keeps, the frame wait
// that hands control back to the browser, downloads, the sound unlock and the board's uploads. Only the web build
// has these (the desktop build compiles nothing of web_page.cpp).
#pragma once
#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <string>

// Fills the folder "/records" from the browser's store (IndexedDB) and waits until that is done
// (bounded: the store has a time limit to open); from then on what each frame saved there is
// copied back to the store at the frame's end. Returns the folder for set_records_folder.
const char* web_open_records_folder();
// One line for the game's screen when this tab keeps no records (no storage, storage failing,
// or another tab writing them); "" when records are kept.
std::string web_records_notice();
// Before the platform starts: the frame wait below is the only place the game yields to the
// browser (SDL would otherwise yield once more at every picture shown).
void web_prepare_platform();
// Waits until the counter reaches deadline (ticks at freq a second), giving the browser control
// meanwhile (at least once, even when the frame is already late), then notes the frame's time
// for the page's frame statistics. The first one tells the page its first picture is up.
void web_wait_until(uint64_t deadline, uint64_t freq);
// 1 once the browser lets sound play (after the first key or click), or when there is no sound.
int web_sound_started();
// The name the browser's WebGL driver gives itself when the browser tells it ("ANGLE (Google,
// Vulkan 1.3.0 (SwiftShader Device ...))"); "" otherwise. The name WebGL itself reports is
// always "WebKit WebGL".
std::string web_gl_driver_name();
// The page's full screen (the picture and its frame, as the page's button gives it).
int web_is_fullscreen();
void web_toggle_fullscreen();
// Offers the file as a download under its own name, then deletes it; nothing when it is missing.
void web_offer_download(const char* path);
// Offers a file to download under its own name and keeps it (a kept replay and its sum).
void web_offer_copy(const char* path);
// The score board that served this page (the address of its API), or "" when the page came from
// any other host: a page uploads only to its own origin's board, and offers nothing elsewhere.
std::string web_page_board();
// Uploads a finished play (its replay, sum and the player's name) to that board in the page's
// script (board_client.js); it never waits. A newer upload takes over from an older one.
void web_start_board_upload(const uint8_t* replay, int size, const char* sum, const char* name);
// The upload's progress as board_client.js keeps it: its state ("idle", "sending", "waiting",
// "verified", "rejected" or "failed"), the board's score and rank, and why it was refused.
struct WebUploadProgress {
    std::string state;
    int64_t score = 0;
    int rank = 0;
    std::string message;
};
WebUploadProgress web_board_upload_progress();
#endif
