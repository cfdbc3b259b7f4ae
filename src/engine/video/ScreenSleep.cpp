/*
 * Remembers the wanted state in every case, but switches SDL's screen saver only while its video
 * subsystem is initialised.
 */
#include "engine/video/ScreenSleep.h"

#include <SDL.h>

namespace engine {

namespace {
bool keptAwake = false;
} // namespace

void ScreenSleep::SetKeepAwake(bool awake) {
    keptAwake = awake;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool ScreenSleep::IsKeptAwake() {
    return keptAwake;
}

} // namespace engine
