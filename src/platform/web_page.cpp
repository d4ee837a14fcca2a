// The browser build's ties to its page (see web_page.h).
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

namespace {

constexpr const char* kRecordsFolder = "/records";

// Loads the store into the folder, and wraps the file system's rename: every save ends by
// renaming its finished temporary file over the record, which is the moment to copy the folder
// back. Copies never overlap; a save during one is copied right after it. `saves` counts the
// finished copies (the page and its test read it).
EM_JS(void, start_loading_records, (const char* folder), {
    var dir = UTF8ToString(folder);
    try { FS.mkdir(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    var state = {loaded: false, busy: false, again: false, saves: 0};
    Module.zentrigonRecords = state;
    function copy_back() {
        if (state.busy) { state.again = true; return; }
        state.busy = true;
        FS.syncfs(false, function(err) {
            if (err) console.warn('ZENTRIGON: records not kept', err);
            else state.saves++;
            state.busy = false;
            if (state.again) { state.again = false; copy_back(); }
        });
    }
    var rename = FS.rename;
    FS.rename = function(from, to) {
        rename(from, to);
        if (to.indexOf(dir + '/') === 0) copy_back();
    };
    // A replay deleted from the list is deleted from the store too.
    var unlink = FS.unlink;
    FS.unlink = function(path) {
        unlink(path);
        if (path.indexOf(dir + '/') === 0) copy_back();
    };
    // The page's "open a replay file": a replay ("*.dat", a replay's size at most) or its sum
    // ("*.dat.sum") joins the kept replays, under its own name (no folder part); false otherwise.
    Module.zentrigonAddReplay = function(name, bytes) {
        var sum = name.endsWith('.dat.sum');
        if (!(sum || name.endsWith('.dat')) || name[0] === '.' || name.length > 120) return false;
        for (var i = 0; i < name.length; i++)
            if ('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-'.indexOf(name[i]) < 0) return false;
        if (bytes.length > (sum ? 1048576 : 216000)) return false;
        try { FS.mkdir(dir + '/replays'); } catch (e) {}
        var temp = dir + '/replays/.' + name + '.page-tmp';
        FS.writeFile(temp, bytes);
        FS.rename(temp, dir + '/replays/' + name);
        return true;
    };
    FS.syncfs(true, function(err) {
        if (err) console.warn('ZENTRIGON: records not read', err);
        state.loaded = true;
    });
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
    var name = '';
    try {
        var gl = document.createElement('canvas').getContext('webgl');
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || '');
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

}  // namespace

const char* web_open_records_folder() {
    // This runtime starts with every permission masked, which would leave each record written
    // through a private temporary file unreadable; a new file gets the usual 0644 instead.
    umask(022);
    start_loading_records(kRecordsFolder);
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
    const uint64_t early = freq / 120;
    do {
        wait_for_animation_frame();
    } while (SDL_GetPerformanceCounter() + early < deadline);
    note_frame_time();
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

#endif
