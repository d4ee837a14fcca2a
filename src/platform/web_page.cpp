// The browser build's ties to its page (see web_page.h).
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"

#include "platform/sdl_calls.h"
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/platform_internal.h"

namespace {

constexpr const char* kRecordsFolder = "/records";

// The records folder and its store are kept by ZentrigonRecords (records_store.js, part of
// the page's script): it fills the folder from the store and writes back what each frame saved.
EM_JS(void, start_loading_records, (), {
    Module.zentrigonRecords = ZentrigonRecords.state;
    ZentrigonRecords.start();
});

EM_JS(void, copy_frame_saves, (), { ZentrigonRecords.frameEnd(); });

EM_JS(void, records_notice_text, (char* out, int size), {
    stringToUTF8(ZentrigonRecords.state.gameNotice, out, size);
});

// The page's indicator stays up until the first picture is shown, then the music is fetched.
EM_JS(void, tell_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// For the page's frame statistics, the last 65536 frames: when each ended (ms, the page's
// clock) and how long the game worked on it before its wait.
EM_JS(void, note_frame_work, (), {
    var f = Module.zentrigonFrames;
    if (!f) f = Module.zentrigonFrames = {times: new Float64Array(65536), work: new Float64Array(65536), count: 0};
    var i = f.count % 65536;
    f.work[i] = performance.now() - (f.count > 0 ? f.times[(f.count - 1) % 65536] : 0);
});
EM_JS(void, note_frame_time, (), {
    var f = Module.zentrigonFrames;
    f.times[f.count % 65536] = performance.now();
    f.count++;
});

// Sleeps (through ASYNCIFY) until the browser's next animation frame.
EM_ASYNC_JS(void, wait_for_animation_frame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

// Asks a scratch WebGL context of the page for its driver's own name.
EM_JS(void, ask_gl_driver_name, (char* out, int size), {
    var name = "";
    try {
        var gl = document.createElement('canvas').getContext('webgl');
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
        var lose = gl && gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
    } catch (e) {}
    stringToUTF8(name, out, size);
});

EM_JS(void, download_file, (const char* path, int keep), {
    var name = UTF8ToString(path);
    var data;
    try {
        data = FS.readFile(name);
        if (!keep) FS.unlink(name);
    } catch (e) { return; }   // the shot failed, or the file is gone
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type: keep ? 'application/octet-stream' : 'image/png'}));
    link.download = name.substring(name.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});

// The board's uploads are kept by ZentrigonBoard (board_client.js, part of the page's script).
EM_JS(void, page_board_address, (char* out, int size), { stringToUTF8(ZentrigonBoard.address(), out, size); });

EM_JS(void, start_page_upload, (const uint8_t* replay, int size, const char* sum, const char* name), {
    ZentrigonBoard.start(HEAPU8.slice(replay, replay + size), UTF8ToString(sum), UTF8ToString(name));
});

EM_JS(void, page_upload_text, (int field, char* out, int size), {
    var s = ZentrigonBoard.status();
    stringToUTF8(field === 0 ? s.state : s.message, out, size);
});

EM_JS(double, page_upload_number, (int field), {
    var s = ZentrigonBoard.status();
    return field === 0 ? Number(s.score) || 0 : Number(s.rank) || 0;
});

}  // namespace

const char* web_open_records_folder() {
    // This runtime starts with every permission masked, which would leave each record written
    // through a private temporary file unreadable; a new file gets the usual 0644 instead.
    umask(022);
    start_loading_records();
    while (!EM_ASM_INT({ return Module.zentrigonRecords.loaded ? 1 : 0; })) emscripten_sleep(10);
    return kRecordsFolder;
}

void web_prepare_platform() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

void web_wait_until(uint64_t deadline, uint64_t freq) {
    // The browser shows the picture and delivers keys only while the game waits, so the wait
    // always hands over control, even when the frame is late. It ends on the page's animation
    // frame nearest the deadline: timers drift and bunch up, the animation frame keeps time with
    // the display, so frames come out evenly spaced. Half a frame early counts as on time, which
    // keeps one frame per refresh at 60 Hz and the deadlines' 60 a second on a faster display.
    note_frame_work();
    copy_frame_saves();
    const uint64_t early = freq / 120;
    do {
        wait_for_animation_frame();
    } while (SDL_GetPerformanceCounter() + early < deadline);
    note_frame_time();
    static bool first_frame_told = false;
    if (!first_frame_told) {
        first_frame_told = true;
        tell_page_first_frame();
    }
}

std::string web_records_notice() {
    char text[128] = "";
    records_notice_text(text, (int)sizeof text);
    return text;
}

int web_sound_started() {
    return EM_ASM_INT({
        var sdl = Module.SDL2;
        if (!sdl || !sdl.audioContext) return 1;
        return sdl.audioContext.state === 'running' ? 1 : 0;
    });
}

std::string web_gl_driver_name() {
    char name[256] = "";
    ask_gl_driver_name(name, (int)sizeof name);
    return name;
}

void web_offer_download(const char* path) { download_file(path, 0); }

void web_offer_copy(const char* path) { download_file(path, 1); }

std::string web_page_board() {
    char address[512] = "";
    page_board_address(address, (int)sizeof address);
    return address;
}

void web_start_board_upload(const uint8_t* replay, int size, const char* sum, const char* name) {
    start_page_upload(replay, size, sum, name);
}

WebUploadProgress web_board_upload_progress() {
    WebUploadProgress p;
    char text[256] = "";
    page_upload_text(0, text, (int)sizeof text);
    p.state = text;
    page_upload_text(1, text, (int)sizeof text);
    p.message = text;
    p.score = (int64_t)page_upload_number(0);
    p.rank = (int)page_upload_number(1);
    return p;
}

int web_is_fullscreen() { return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }); }

void web_toggle_fullscreen() {
    EM_ASM({ if (Module.toggleFullscreen) Module.toggleFullscreen(); });
}

// The page's touch controls (touch.js) call this whenever what they hold changes.
extern "C" EMSCRIPTEN_KEEPALIVE void zentrigon_touch(int bits, int pause_pressed) {
    platform::set_touch_input(bits, pause_pressed);
}

#endif
