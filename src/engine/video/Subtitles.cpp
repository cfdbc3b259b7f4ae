#include "engine/video/Subtitles.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// Splits into lines, taking CRLF, CR and LF alike.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads digits at `at`; -1 when there are none or too many.
std::int64_t Digits(std::string_view s, std::size_t& at, std::size_t maxDigits) {
    std::int64_t value = 0;
    const std::size_t begin = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - begin < maxDigits) value = value * 10 + (s[at++] - '0');
    return at == begin ? -1 : value;
}

// "hh:mm:ss,mmm" (hours of any small width, a period for the comma) at `at`; -1 when unreadable.
std::int64_t Timestamp(std::string_view s, std::size_t& at) {
    const std::int64_t h = Digits(s, at, 4);
    if (h < 0 || at >= s.size() || s[at++] != ':') return -1;
    const std::int64_t m = Digits(s, at, 2);
    if (m < 0 || m > 59 || at >= s.size() || s[at++] != ':') return -1;
    const std::int64_t sec = Digits(s, at, 2);
    if (sec < 0 || sec > 59 || at >= s.size() || (s[at] != ',' && s[at] != '.')) return -1;
    ++at;
    const std::size_t msStart = at;
    std::int64_t ms = Digits(s, at, 3);
    if (ms < 0) return -1;
    for (std::size_t width = at - msStart; width < 3; ++width) ms *= 10;
    return ((h * 60 + m) * 60 + sec) * 1000 + ms;
}

bool TimeLine(std::string_view line, std::int64_t& start, std::int64_t& end) {
    line = Trim(line);
    std::size_t at = 0;
    start = Timestamp(line, at);
    if (start < 0) return false;
    const auto arrow = line.find("-->", at);
    if (arrow == std::string_view::npos || Trim(line.substr(at, arrow - at)).size() != 0) return false;
    at = arrow + 3;
    while (at < line.size() && line[at] == ' ') ++at;
    end = Timestamp(line, at);
    return end >= 0; // position marks after the end time are ignored
}

} // namespace

Subtitles Subtitles::Parse(std::string_view text, std::string_view sourceName) {
    Subtitles out;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto lines = Lines(text);
    std::size_t i = 0;
    int block = 0;
    while (i < lines.size()) {
        while (i < lines.size() && Trim(lines[i]).empty()) ++i;
        if (i >= lines.size()) break;
        ++block;
        const std::size_t first = i;
        std::size_t end = i;
        while (end < lines.size() && !Trim(lines[end]).empty()) ++end;
        i = end;

        SubtitleCue cue;
        std::size_t at = first;
        const std::string_view head = Trim(lines[at]);
        int index = 0;
        const auto [p, ec] = std::from_chars(head.data(), head.data() + head.size(), index);
        if (ec == std::errc() && p == head.data() + head.size()) {
            cue.index = index;
            ++at;
        } else {
            cue.index = block; // a block without its number still reads from its time line
        }
        if (at >= end || !TimeLine(lines[at], cue.startMs, cue.endMs) || cue.endMs < cue.startMs) {
            ++out.skipped_;
            Debug::LogWarning(std::string(sourceName) + ": subtitle block " + std::to_string(block) + " (line " +
                              std::to_string(first + 1) + ") has no valid time line; skipped");
            continue;
        }
        for (++at; at < end; ++at) {
            if (!cue.text.empty()) cue.text += '\n';
            cue.text += lines[at];
        }
        out.cues_.push_back(std::move(cue));
    }
    std::stable_sort(out.cues_.begin(), out.cues_.end(),
                     [](const SubtitleCue& a, const SubtitleCue& b) { return a.startMs < b.startMs; });
    std::int64_t latest = 0;
    for (const SubtitleCue& c : out.cues_) out.runningEnd_.push_back(latest = std::max(latest, c.endMs));
    return out;
}

const SubtitleCue* Subtitles::CueAt(double ms) const {
    // The last cue starting at or before ms; earlier ones that still run are covered by it.
    auto it = std::upper_bound(cues_.begin(), cues_.end(), ms,
                               [](double t, const SubtitleCue& c) { return t < static_cast<double>(c.startMs); });
    // An earlier, longer cue may still run behind a short one that ended; the running end bounds the walk.
    for (auto i = static_cast<std::size_t>(it - cues_.begin()); i-- > 0;) {
        if (ms >= static_cast<double>(runningEnd_[i])) break;
        if (ms < static_cast<double>(cues_[i].endMs)) return &cues_[i];
    }
    return nullptr;
}

} // namespace engine
