// Which renderer draws the window. Without a GPU, Mesa's OpenGL runs on the CPU (llvmpipe,
// softpipe, swrast), as does a browser's WebGL (SwiftShader), and costs several times what SDL's
// own software renderer does for this game's picture, so that one is taken instead unless the
// player asked for the GPU's. The driver is asked for its name in a child process before the
// window opens: a driver that runs on the CPU leaves its libraries, memory and threads behind
// once started, and the child takes them with it when it exits.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/media.h"
#include "platform/platform_internal.h"
#include "platform/web_page.h"

namespace {

constexpr unsigned kGlRenderer = 0x1F01;   // GL_RENDERER

// The OpenGL driver's own name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), or "" when the
// renderer does not draw with OpenGL. The renderer's context is current right after creation.
std::string gl_renderer_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool contains_word(std::string text, const char* word) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text.find(word) != std::string::npos;
}

// The driver's name when it can be known before a renderer starts: in a browser, whose WebGL
// calls itself "WebKit WebGL" while the page can tell the driver underneath, and whose canvas
// keeps the first kind of drawing it is given, so a WebGL renderer tried and dropped would leave
// it unable to show the software renderer's picture.
std::string driver_known_in_advance() {
#ifdef __EMSCRIPTEN__
    return web_gl_driver_name();
#else
    return "";
#endif
}

// What the child found: whether a GPU renderer started, whether it draws on the CPU, and its
// name for the start-up line ("opengl, llvmpipe (...)").
struct GpuProbe {
    bool answered = false;
    bool started = false;
    bool on_cpu = false;
    std::string what;
};

#ifndef __EMSCRIPTEN__
// The line the child writes: "none", or "cpu|gpu <renderer name>[, <driver name>]".
std::string describe_gpu_renderer(SDL_Renderer* gpu) {
    SDL_RendererInfo info{};
    if (!gpu || SDL_GetRendererInfo(gpu, &info) != 0) return "none";
    const std::string gl = gl_renderer_name(gpu);
    const bool on_cpu = (info.flags & SDL_RENDERER_SOFTWARE) || platform::is_software_gl(gl);
    return std::string(on_cpu ? "cpu " : "gpu ") + info.name + (gl.empty() ? "" : ", " + gl);
}
#endif

GpuProbe parse_probe(const std::string& line) {
    GpuProbe p;
    p.answered = line == "none" || line.rfind("cpu ", 0) == 0 || line.rfind("gpu ", 0) == 0;
    p.started = p.answered && line != "none";
    p.on_cpu = p.started && line[0] == 'c';
    if (p.started) p.what = line.substr(4);
    return p;
}

#ifndef __EMSCRIPTEN__
struct ProbeChild {
    pid_t pid = -1;
    int fd = -1;
};

ProbeChild& probe_child() {
    static ProbeChild c;
    return c;
}

// No driver takes this long to start; one that does is taken as no GPU.
constexpr int kProbeTimeoutMs = 3000;

[[noreturn]] void probe_in_child(int out) {
    std::string line = "none";
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16, SDL_WINDOW_HIDDEN);
        if (w) line = describe_gpu_renderer(SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED));
    }
    line += "\n";
    (void)!write(out, line.data(), line.size());
    _exit(0);   // nothing of the parent's is torn down here
}
#endif

// The child's answer; an unanswered probe (it could not start, crashed or hung) says so.
GpuProbe finish_probe() {
    GpuProbe p;
#ifndef __EMSCRIPTEN__
    ProbeChild& c = probe_child();
    if (c.pid < 0) return p;
    std::string text;
    pollfd pfd{c.fd, POLLIN, 0};
    char buf[512];
    while (text.size() < 4096 && poll(&pfd, 1, kProbeTimeoutMs) > 0) {
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, (size_t)n);
    }
    close(c.fd);
    kill(c.pid, SIGKILL);   // gone already, unless it hung
    while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    c = ProbeChild{};
    p = parse_probe(text.substr(0, text.find('\n')));
#endif
    return p;
}

// The software path needs no renderer on the window: the picture goes to the window's surface.
// That surface is the window's own framebuffer, not one of OpenGL's: without a GPU that is the
// cheap one.
void choose_window_surface() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

}  // namespace

namespace platform {

void start_gpu_probe(int preference) {
#ifndef __EMSCRIPTEN__
    if (preference != RENDERER_AUTO || probe_child().pid >= 0) return;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    std::fflush(nullptr);   // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        probe_in_child(out[1]);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return;
    }
    probe_child() = ProbeChild{child, out[0]};
#endif
}

bool is_software_gl(const std::string& gl_name) {
    return contains_word(gl_name, "llvmpipe") || contains_word(gl_name, "softpipe") ||
           contains_word(gl_name, "swrast") || contains_word(gl_name, "software rasterizer") ||
           contains_word(gl_name, "swiftshader");
}

SDL_Renderer* create_window_renderer(SDL_Window* window, int preference, bool* software) {
    std::string why;
    SDL_Renderer* gpu = nullptr;
    const std::string known = preference == RENDERER_SOFTWARE ? "" : driver_known_in_advance();
    if (preference == RENDERER_SOFTWARE) {
        why = "renderer = software in options.txt";
    } else if (preference == RENDERER_AUTO && is_software_gl(known)) {
        why = "WebGL on " + known + " runs on the CPU";
    } else if (const GpuProbe probe = preference == RENDERER_AUTO ? finish_probe() : GpuProbe{};
               probe.answered && (!probe.started || probe.on_cpu)) {
        why = probe.started ? probe.what + " runs on the CPU" : "no GPU renderer could start";
    } else {
        gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        if (!gpu || SDL_GetRendererInfo(gpu, &info) != 0) {
            if (gpu) SDL_DestroyRenderer(gpu);
            why = "no GPU renderer could start";
        } else {
            const std::string gl = known.empty() ? gl_renderer_name(gpu) : known;
            const bool on_cpu = (info.flags & SDL_RENDERER_SOFTWARE) || is_software_gl(gl);
            const std::string what = gl.empty() ? std::string(info.name) : std::string(info.name) + ", " + gl;
            if (!on_cpu || preference == RENDERER_GPU) {
                std::fprintf(stderr, "zentrigon: drawing with the GPU renderer (%s)%s\n", what.c_str(),
                             on_cpu ? ", as options.txt asks, though it runs on the CPU" : "");
                *software = false;
                return gpu;
            }
            why = what + " runs on the CPU";
            SDL_DestroyRenderer(gpu);
        }
    }
    choose_window_surface();
    std::fprintf(stderr, "zentrigon: drawing with the software renderer (%s)\n", why.c_str());
    *software = true;
    return nullptr;
}

}  // namespace platform
