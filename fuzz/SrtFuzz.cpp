// libFuzzer target: any text reads as subtitles; every cue kept is well formed and the lookup finds only cues
// that run at the asked time.
#include "engine/video/Subtitles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Subtitles subtitles = engine::Subtitles::Parse(text, "fuzz.srt");
    std::int64_t lastStart = -1;
    for (const auto& cue : subtitles.Cues()) {
        if (cue.startMs < lastStart || cue.endMs < cue.startMs || cue.text.size() > size) std::abort();
        lastStart = cue.startMs;
        for (double at : {static_cast<double>(cue.startMs), (cue.startMs + cue.endMs) / 2.0, static_cast<double>(cue.endMs)}) {
            const engine::SubtitleCue* found = subtitles.CueAt(at);
            if (found && !(static_cast<double>(found->startMs) <= at && at < static_cast<double>(found->endMs))) std::abort();
        }
    }
    return 0;
}
