/*
 * Holds one process-wide screen state behind static accessors, starting at 1024 by 768 with an
 * unknown density. The setters only store values and notify nobody. Reflection exposes size and
 * density as read-only, so scripted resizing goes through SetResolution.
 */
#include "engine/camera/Screen.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = 1024;
    int height = 768;
    float dpi = 0;
    bool fullScreen = false;
};

ScreenState& State() {
    static ScreenState s;
    return s;
}

} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
bool Screen::FullScreen() { return State().fullScreen; }

// Each side is raised to at least 1, so SetSize(0, -5) stores 1 by 1 and neither side is ever
// zero.
void Screen::SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) { State().dpi = std::max(0.0f, dpi); }
void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }

} // namespace engine

ZS_REFLECT(engine::Screen) {
    using engine::Screen;
    type.Property("Width", &Screen::Width)
        .Property("Height", &Screen::Height)
        .Property("Dpi", &Screen::Dpi)
        .Property("FullScreen", &Screen::FullScreen, &Screen::SetFullScreen)
        .Method("SetResolution", &Screen::SetResolution);
}
