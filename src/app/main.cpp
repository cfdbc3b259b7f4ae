// zestschool: picks the backends and runs the frame loop.
#include "app/ScriptedInput.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/mixer/DeviceAudioBackend.h"
#include "engine/platform/BuildFacts.h"
#include "engine/platform/LibraryLog.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderOnce.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "foundation/config/RuntimeInitializers.h"

#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Turns a command line into one run of the program and an exit code. ParseArgs fills Options
// before anything else starts, then main loads the settings, builds the world, attaches the
// window, renderer and audio when there is one, loads the first scene and then the script. The
// loop advances one frame at a time until the world asks to quit, the frame limit is reached or
// the script is done. Exit code 2 means bad arguments or an unplayable script, 1 a failed script
// or no temporary folder, 0 the rest.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    // ParseArgs refuses negative numbers, so only this default means no limit; --frames 0 is a
    // real limit and runs no frame.
    long frames = -1; // run until quit
    std::string settings;
    std::string scene; // empty: the settings' "startScene"
    std::string script; // empty: the demo session when headless, else none; "none": none
};

constexpr const char* kUsage =
    "usage: zestschool [options]\n"
    "  --headless        run without a window: null renderer and audio, a fixed time step, a trace on stdout\n"
    "  --frames N        stop after N frames\n"
    "  --settings FILE   read settings from FILE instead of the user's settings.json\n"
    "  --scene NAME      start on the scene NAME (for example Gallery) instead of \"Start\"\n"
    "  --script FILE     play FILE as input (headless runs play content/Demo/DemoSession.json);\n"
    "                    --script none plays nothing\n"
    "  --version         print the version and the commit it was built from\n"
    "  --help            print this text\n";

/// Empty when the arguments are good, else the one line that says what is wrong.
std::string ParseArgs(int argc, char** argv, Options& out) {
    // The whole line is checked before main acts on it, so --help followed by an unknown option is
    // still an error. An option given twice keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames" || a == "--settings" || a == "--scene" || a == "--script") {
            if (!hasValue) return std::string(a) + " needs a value";
            const std::string_view v = argv[++i];
            if (a == "--frames") {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.frames);
                // The parse must end at the last character: "12x" stops at the x and is refused.
                // "-5" parses but fails the range check, and a number too large for a long comes
                // back as an error code.
                if (ec != std::errc() || p != v.data() + v.size() || out.frames < 0)
                    return "--frames needs a whole number of frames (0 or more), not \"" + std::string(v) + "\"";
            } else if (a == "--settings") {
                std::error_code ec;
                // The error_code overload returns false instead of throwing when the path cannot
                // be examined.
                if (!std::filesystem::is_regular_file(std::filesystem::path(v), ec))
                    return "--settings: no such file: " + std::string(v);
                out.settings = v;
            } else if (a == "--script") {
                std::error_code ec;
                // An empty value is no file and is refused here, so an empty options.script can
                // only mean the option was not given. A file really called none has to be written
                // as ./none.
                if (v != "none" && !std::filesystem::is_regular_file(std::filesystem::path(v), ec))
                    return "--script: no such file: " + std::string(v);
                out.script = v;
            } else {
                if (v.empty()) return "--scene needs a scene name";
                out.scene = v;
            }
        } else {
            return "unknown option \"" + std::string(a) + "\"";
        }
    }
    return {};
}

/// The demo's own data folder: made fresh under the system's temporary folder, so the demo plays the same
/// on every machine and leaves the user's data alone; removed with everything in it when the run ends.
class FreshDataFolder {
public:
    FreshDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zestschool-demo-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why pattern is a writable
        // string. On failure folder_ stays empty, and Made and the destructor go by that.
        if (ec || !::mkdtemp(pattern.data())) return;
        folder_ = pattern;
        engine::Folders::SetPersistentData(folder_ / "data");
        engine::Folders::SetTemporaryCache(folder_ / "cache");
    }
    ~FreshDataFolder() {
        if (folder_.empty()) return;
        engine::Folders::SetPersistentData({});
        engine::Folders::SetTemporaryCache({});
        std::error_code ec;
        // A destructor must not throw, so a folder that cannot be removed is left behind without a
        // message.
        std::filesystem::remove_all(folder_, ec);
    }
    // A copy would delete the same folder a second time, or while the other object still uses it.
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;
    bool Made() const { return !folder_.empty(); }

private:
    std::filesystem::path folder_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::string wrong = ParseArgs(argc, argv, options); !wrong.empty()) {
        std::fprintf(stderr, "zestschool: %s\n%s", wrong.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zestschool %.*s (commit %.*s)\n", static_cast<int>(engine::BuildFacts::Version().size()),
                    engine::BuildFacts::Version().data(), static_cast<int>(engine::BuildFacts::Commit().size()),
                    engine::BuildFacts::Commit().data());
        return 0;
    }
    engine::RouteLibraryLogs();
    engine::Trace::SetEnabled(options.headless);
    engine::Settings::Load(options.settings);
    // The default headless run is the demo: it starts from nothing every time. A script given by name plays
    // on the user's folder, since a script may be meant to meet what an earlier run left.
    std::unique_ptr<FreshDataFolder> fresh;
    if (options.headless && options.script.empty()) {
        // Declared before the world, so it is destroyed after it: the folder outlives the world,
        // the input and the script.
        fresh = std::make_unique<FreshDataFolder>();
        if (!fresh->Made()) {
            std::fputs("zestschool: no temporary folder for the demo's data\n", stderr);
            return 1;
        }
    }

    // Game time does not depend on how fast the machine runs: 3600 headless frames, a script
    // step's default timeout, are always 60 seconds.
    constexpr double kHeadlessStep = 1.0 / 60.0;
    engine::ManualClock* manual = nullptr;
    std::unique_ptr<engine::IClock> clock;
    if (options.headless) {
        auto c = std::make_unique<engine::ManualClock>();
        // Borrowed pointer: ownership moves on to the world, but the clock object stays where it
        // is, so the loop can still advance it.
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
        // This fallback differs from --headless: tracing stays off, manual stays null and no demo
        // script is chosen.
        if (!window) std::fprintf(stderr, "zestschool: no window (%s); running headless\n", why.c_str());
    }
    engine::Trace::Line(window ? "start: window" : "start: headless");
    engine::InputSystem input(world);
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::DeviceAudio> audio;
    if (window) {
        renderer = std::make_unique<engine::gl::GlRenderer>();
        // The lambda holds a reference to the local renderer, so the backend has to be cleared
        // before main returns.
        engine::RenderOnce::SetBackend([&renderer](const engine::World& w, engine::Camera& c, engine::RenderTexture& t) {
            renderer->RenderCamera(w, c, t);
        });
        audio = std::make_unique<engine::DeviceAudio>(world);
    }

    ZestLib::RuntimeInitializers::LoadFirstScene(
        world, options.scene.empty() ? engine::Settings::String("startScene", "Start") : options.scene);

    std::unique_ptr<app::ScriptedInput> script;
    std::string scriptFile = options.script;
    if (scriptFile.empty() && options.headless) scriptFile = (engine::Folders::Content() / "Demo" / "DemoSession.json").string();
    if (!scriptFile.empty() && scriptFile != "none") {
        std::string why;
        script = app::ScriptedInput::Load(scriptFile, world, input, why);
        if (!script) {
            std::fprintf(stderr, "zestschool: the script %s cannot be played: %s\n", scriptFile.c_str(), why.c_str());
            return 2;
        }
    }

    long frame = 0;
    while (!world.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        if (manual) manual->Advance(kHeadlessStep);
        if (window) window->PumpEvents(world, input);
        // Runs after the window's events, so the script has the last word on the pointer, and
        // before Step, so the world sees it in this same frame.
        if (script) script->BeforeFrame();
        world.Step();
        if (window) {
            const int w = window->DrawableWidth(), h = window->DrawableHeight();
            renderer->Render(world, w, h);
            // Has to come between Render and Present, because the back buffer's contents are
            // undefined once it is swapped.
            engine::gl::ScreenCapture::Fulfil(renderer.get(), w, h);
            window->Present();
        } else {
            engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
        }
        ++frame;
        // Tested after the frame is stepped and drawn, so a closing "capture" step still gets its
        // picture. Done is also true after a failure.
        if (script && script->Done()) break;
    }
    world.Quit();
    engine::RenderOnce::SetBackend({});
    engine::Trace::Line("frames: " + std::to_string(frame));
    // A script cut short by --frames or by quitting has not failed, so that run still returns 0.
    if (script && script->Failed()) {
        std::fprintf(stderr, "zestschool: the script failed at %s\n", script->Failure().c_str());
        return 1;
    }
    return 0;
}
