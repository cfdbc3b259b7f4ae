/*
 * Installs callbacks that turn SDL and ALSA messages into verbose log lines; the ALSA half is
 * compiled in when ZS_HAVE_ALSA is nonzero.
 */
#include "engine/platform/LibraryLog.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#if ZS_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

void FromSdl(void*, int category, SDL_LogPriority, const char* message) {
    Debug::LogVerbose("SDL (" + std::to_string(category) + "): " + (message ? message : ""));
}

#if ZS_HAVE_ALSA
void FromAlsa(const char* file, int line, const char*, int, const char* format, ...) {
    // vsnprintf writes at most 511 characters and the terminator, so a longer message is cut off.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Debug::LogVerbose(std::string("ALSA (") + (file ? file : "?") + ":" + std::to_string(line) + "): " + text);
}
#endif

} // namespace

void RouteLibraryLogs() {
    SDL_LogSetOutputFunction(&FromSdl, nullptr);
#if ZS_HAVE_ALSA
    snd_lib_error_set_handler(&FromAlsa);
#endif
}

} // namespace engine
