// Which renderer draws the window. Without a GPU, Mesa's OpenGL runs on the CPU (llvmpipe,
// softpipe, swrast), as does a browser's WebGL (SwiftShader), and costs several times what SDL's
// own software renderer does for this game's picture, so that one is taken instead unless the
// player asked for the GPU's.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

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

SDL_Renderer* create_software(SDL_Window* window) {
    // The window's own framebuffer, not one of OpenGL's: without a GPU that is the cheap one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

namespace platform {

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
    SDL_Renderer* soft = create_software(window);
    if (soft) std::fprintf(stderr, "zentrigon: drawing with the software renderer (%s)\n", why.c_str());
    *software = soft != nullptr;
    return soft;
}

}  // namespace platform
