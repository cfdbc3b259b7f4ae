/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to the input system and
 * shows finished frames. Full screen is a request held in Screen: the shortcut only changes that
 * request, and PumpEvents applies it after the event queue is empty. Size changes go through
 * UpdateSizes, which keeps the input scaling and Screen in step. Present reads FrameSettings on
 * every call, so new pacing values act from the next frame.
 */
#include "engine/platform/Window.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/FrameSettings.h"
#include "engine/platform/Platform.h"

#include <epoxy/gl.h>

#include <thread>

namespace engine {

std::unique_ptr<Window> Window::Open(const Options& options, std::string* why) {
    // SDL's error text is read before the return destroys a half-built window, whose cleanup could
    // change it.
    auto fail = [why](std::string reason) {
        if (why) *why = reason + ": " + SDL_GetError();
        return nullptr;
    };
    // The input system makes its own touch from the mouse; SDL's own stand-ins would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // From here the destructor cleans up on an early return, and it copes with a missing window or
    // context.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) return fail("no window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("no OpenGL 3.3 core context");
    w->fullScreen_ = options.fullScreen;
    Screen::SetFullScreen(options.fullScreen);
    SDL_StartTextInput();
    w->UpdateSizes();
    w->nextFrame_ = std::chrono::steady_clock::now();
    // glGetString needs a current context, which SDL_GL_CreateContext has just provided.
    Debug::Log(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (const auto* renderer = glGetString(GL_RENDERER)) Platform::SetGraphicsDeviceName(reinterpret_cast<const char*>(renderer));
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Window size and drawable size differ on high-density screens. Input needs both to convert
// positions, while Screen works in drawable pixels.
void Window::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    input_.SetSizes(ww, wh, drawableW_, drawableH_);
    Screen::SetSize(drawableW_, drawableH_);
    float dpi = 0;
    // A display that reports no density is passed on as 0.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0;
    Screen::SetDpi(dpi);
}

void Window::ApplyFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("Window: full screen cannot change: ") + SDL_GetError());
        // Takes the request back; otherwise PumpEvents would try again and log the warning on
        // every call.
        Screen::SetFullScreen(fullScreen_);
        return;
    }
    fullScreen_ = on;
    UpdateSizes();
}

void Window::PumpEvents(World& world, InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Ignoring repeats makes a held F11 or Alt+Return switch once rather than flicker.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            Screen::SetFullScreen(!fullScreen_);
            continue;
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            UpdateSizes();
            continue;
        }
        input_.Handle(e, world, input);
    }
    // Requests made by other code through Screen are picked up here as well.
    ApplyFullScreen(Screen::FullScreen());
}

void Window::Present() {
    // Any positive count means one refresh, so 2 acts like 1.
    const int interval = FrameSettings::VSyncCount() > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    SDL_GL_SwapWindow(window_);
    const int fps = FrameSettings::TargetFrameRate();
    // nextFrame_ stands still while there is no cap; when one is set later, the old time lies in
    // the past and is reset to now below.
    if (fps <= 0) return;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Counting from the planned time rather than from now keeps small oversleeps from adding up:
    // at 60 frames a second the targets stay about 16.7 ms apart.
    nextFrame_ += step;
    const auto now = std::chrono::steady_clock::now();
    // After a long stall start counting again rather than rushing to catch up.
    if (nextFrame_ < now) nextFrame_ = now;
    else std::this_thread::sleep_until(nextFrame_);
}

} // namespace engine
