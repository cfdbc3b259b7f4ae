// Test clips made on the spot by the ffmpeg command: numbered solid-colour frames and a 440 Hz tone.
#pragma once

#include "engine/math/Color.h"

#include <filesystem>

namespace testing_support {

struct ClipSpec {
    int width = 64, height = 48;
    int fps = 10;
    double seconds = 2;
    /// A keyframe every this many frames.
    int keyframeEvery = 5;
    bool withSound = true;
};

/// Writes the clip to `file` (an .mp4); false when the command fails. Frame n shows ClipFrameColor(n).
bool MakeClip(const std::filesystem::path& file, const ClipSpec& spec = {});
/// The colour of frame n (red 12 n, green 255 - 12 n, blue 128, in 0..255), for 20 frames.
engine::Color32 ClipFrameColor(int n);
/// The frame number whose colour is nearest `c`, or -1 when none is near.
int ClipFrameOf(engine::Color32 c);

} // namespace testing_support
