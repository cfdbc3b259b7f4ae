// Window: the app's SDL window with its OpenGL 3.3 core context, screen facts, events and frame pacing.
#pragma once

#include "engine/platform/SdlInput.h"

#include <chrono>
#include <memory>
#include <string>

namespace engine {

class InputSystem;
class World;

/// Resizable and high-density aware; F11 or Alt+Enter toggles full screen, as does code through
/// Screen::SetFullScreen. The drawable size and density are reported to Screen whenever they change.
class Window {
public:
    struct Options {
        std::string title = "Zest School";
        int width = 1280, height = 800;
        bool fullScreen = false;
    };

    /// Null, with the reason in `why`, when there is no display or no OpenGL 3.3 core.
    static std::unique_ptr<Window> Open(const Options& options, std::string* why = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes every waiting event into the input system and the world (focus, quit), and follows the
    /// full-screen state code asked for.
    void PumpEvents(World& world, InputSystem& input);
    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }
    /// Shows the drawn frame, with the vertical sync and frame-rate cap of FrameSettings.
    void Present();

private:
    Window() = default;
    void UpdateSizes();
    void ApplyFullScreen(bool on);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SdlInput input_;
    int drawableW_ = 0, drawableH_ = 0;
    bool fullScreen_ = false;
    int swapInterval_ = -1;
    std::chrono::steady_clock::time_point nextFrame_;
};

} // namespace engine
