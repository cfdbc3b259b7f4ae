// Subtitles: the cues of an .srt file and the one on show at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SubtitleCue {
    int index = 0;
    /// Milliseconds of the clip: shown from start up to (not including) end.
    std::int64_t startMs = 0, endMs = 0;
    /// Lines joined with "\n".
    std::string text;
};

/// The .srt form: blocks parted by blank lines, each an index line, "hh:mm:ss,mmm --> hh:mm:ss,mmm" and
/// one or more text lines. A leading byte-order mark and CRLF or CR line ends are accepted; a period
/// stands for the comma too. A block without a readable time line, or ending before it starts, is
/// skipped with a warning naming its place; the rest still loads.
class Subtitles {
public:
    static Subtitles Parse(std::string_view text, std::string_view sourceName = "subtitles");

    const std::vector<SubtitleCue>& Cues() const { return cues_; }
    /// The cue on show at `ms` (the latest starting one when cues overlap), or null.
    const SubtitleCue* CueAt(double ms) const;
    int SkippedBlocks() const { return skipped_; }

private:
    std::vector<SubtitleCue> cues_; // sorted by start
    std::vector<std::int64_t> runningEnd_; // latest end among cues_[0..i]
    int skipped_ = 0;
};

} // namespace engine
