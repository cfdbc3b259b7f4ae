// Screen: the size, density and full-screen state of the window the app draws into.
#pragma once

namespace engine {

/// Set by the platform layer (or by tests); screen coordinates have their origin at the bottom left.
class Screen {
public:
    static int Width();
    static int Height();
    /// Dots per inch; 0 when the platform does not know.
    static float Dpi();
    static bool FullScreen();

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetFullScreen(bool fullScreen);
    static void SetResolution(int width, int height, bool fullScreen) {
        SetSize(width, height);
        SetFullScreen(fullScreen);
    }
};

} // namespace engine
