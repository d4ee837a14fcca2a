// The renderer line of the options file: "renderer = auto|gpu|software".
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/media.h"

TEST(AppOptions, RendererLineChoosesTheRenderer) {
    struct Case {
        const char* text;
        int choice;
    } cases[] = {
        {"", RENDERER_AUTO},
        {"renderer = software\n", RENDERER_SOFTWARE},
        {"renderer=gpu", RENDERER_GPU},
        {"  Renderer =  GPU \r\n", RENDERER_GPU},
        {"renderer = auto\n", RENDERER_AUTO},
        {"volume = 7\nrenderer = software\nscale = 2\n", RENDERER_SOFTWARE},
        {"renderer = software\nrenderer = gpu\n", RENDERER_GPU},   // the last line counts
        {"renderer = fastest\n", RENDERER_AUTO},                 // not a renderer: auto
        {"renderers = gpu\n", RENDERER_AUTO},
        {"renderer software\n", RENDERER_AUTO},
        {"\x01\xff=\n=\n", RENDERER_AUTO},
    };
    for (const Case& c : cases) EXPECT_EQ(renderer_option(c.text), c.choice) << c.text;
}
