/*
 * Holds the process-wide pacing values that Window::Present reads again for every frame.
 */
#include "engine/platform/FrameSettings.h"

namespace engine {
namespace {
int vsync = 1;
int targetFps = 0;
} // namespace

int FrameSettings::VSyncCount() { return vsync; }
// Negative counts become 0, while frame rates are stored unchanged.
void FrameSettings::SetVSyncCount(int count) { vsync = count < 0 ? 0 : count; }
int FrameSettings::TargetFrameRate() { return targetFps; }
void FrameSettings::SetTargetFrameRate(int fps) { targetFps = fps; }

} // namespace engine
