/*
 * Has ffmpeg render frames whose colour encodes their number, and turns a colour read back into
 * that number. The geq expression in MakeClip and the arithmetic in ClipFrameColor are the same
 * formula written twice, so they must change together or ClipFrameOf would misname frames.
 */
#include "support/VideoClips.h"

#include <cstdlib>
#include <string>

namespace testing_support {

bool MakeClip(const std::filesystem::path& file, const ClipSpec& spec) {
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string seconds = std::to_string(spec.seconds);
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i \"nullsrc=s=" + size + ":r=" + std::to_string(spec.fps) +
                          ":d=" + seconds + ",geq=r='N*12':g='255-N*12':b='128'\"";
    if (spec.withSound) command += " -f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=" + seconds + "\"";
    // Equal values for -g and -keyint_min set the longest and the shortest keyframe distance to
    // the same number of frames.
    command += " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g " + std::to_string(spec.keyframeEvery) +
               " -keyint_min " + std::to_string(spec.keyframeEvery);
    if (spec.withSound) command += " -c:a aac -shortest";
    command += " '" + file.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

engine::Color32 ClipFrameColor(int n) {
    return engine::Color32(static_cast<std::uint8_t>(n * 12), static_cast<std::uint8_t>(255 - n * 12), 128, 255);
}

int ClipFrameOf(engine::Color32 c) {
    // Adding half a step rounds to the nearest frame: red 40 gives 46 / 12 = 3, whose red is 36,
    // within the tolerance of 5. Red 42 gives frame 4 with red 48, which is 6 off, so the result
    // is -1.
    const int n = (c.r + 6) / 12;
    const engine::Color32 want = ClipFrameColor(n);
    auto near = [](int a, int b) { return a - b <= 5 && b - a <= 5; };
    return near(c.r, want.r) && near(c.g, want.g) && near(c.b, want.b) ? n : -1;
}

} // namespace testing_support
