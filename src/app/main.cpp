// zestschool: picks the backends and runs the frame loop.
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/mixer/DeviceAudioBackend.h"
#include "engine/platform/Window.h"
#include "engine/storage/Settings.h"
#include "foundation/config/RuntimeInitializers.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    long frames = -1; // run until quit
    std::string settings;
    std::string scene; // empty: the settings' "startScene"
};

bool ParseArgs(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.frames);
            if (ec != std::errc() || p != v.data() + v.size() || out.frames < 0) return false;
        } else if (a == "--settings" && i + 1 < argc) {
            out.settings = argv[++i];
        } else if (a == "--scene" && i + 1 < argc) {
            out.scene = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr, "usage: zestschool [--headless] [--frames N] [--settings FILE] [--scene NAME]\n");
        return 2;
    }
    engine::Trace::SetEnabled(options.headless);
    engine::Settings::Load(options.settings);

    constexpr double kHeadlessStep = 1.0 / 60.0;
    engine::ManualClock* manual = nullptr;
    std::unique_ptr<engine::IClock> clock;
    if (options.headless) {
        auto c = std::make_unique<engine::ManualClock>();
        manual = c.get();
        clock = std::move(c);
    }
    engine::World world(std::move(clock));
    // With a display: the window, its input, the OpenGL renderer and the audio device; else (or when no
    // window opens) the headless loop with the null renderer and null audio.
    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        std::string why;
        window = engine::Window::Open({}, &why);
        if (!window) std::fprintf(stderr, "zestschool: no window (%s); running headless\n", why.c_str());
    }
    engine::Trace::Line(window ? "start: window" : "start: headless");
    engine::InputSystem input(world);
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::DeviceAudio> audio;
    if (window) {
        renderer = std::make_unique<engine::gl::GlRenderer>();
        audio = std::make_unique<engine::DeviceAudio>(world);
    }

    ZestLib::RuntimeInitializers::LoadFirstScene(
        world, options.scene.empty() ? engine::Settings::String("startScene", "Start") : options.scene);

    long frame = 0;
    while (!world.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        if (manual) manual->Advance(kHeadlessStep);
        if (window) window->PumpEvents(world, input);
        world.Step();
        if (window) {
            const int w = window->DrawableWidth(), h = window->DrawableHeight();
            renderer->Render(world, w, h);
            engine::gl::ScreenCapture::Fulfil(renderer.get(), w, h);
            window->Present();
        } else {
            engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
        }
        ++frame;
    }
    world.Quit();
    engine::Trace::Line("frames: " + std::to_string(frame));
    return 0;
}
