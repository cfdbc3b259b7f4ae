// A timeline: a duration and named output tracks of signals or animator states.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TrackKind { Signal, Animation };

struct TimelineSignal {
    double time = 0; // seconds
    std::string name;
};

/// While the timeline's time is inside [start, start + duration), the bound animator plays `state`;
/// the state is entered when the time reaches `start`.
struct TimelineAnimationClip {
    double start = 0;
    double duration = 0;
    std::string state;
};

struct TimelineTrack {
    std::string name;
    TrackKind kind = TrackKind::Signal;
    std::vector<TimelineSignal> signals;       // signal tracks, in time order
    std::vector<TimelineAnimationClip> clips;  // animation tracks, in time order
};

/// Shared and read-only once loaded; several players may run one asset.
class TimelineAsset {
public:
    TimelineAsset() = default;
    TimelineAsset(const TimelineAsset&) = delete;
    TimelineAsset& operator=(const TimelineAsset&) = delete;

    /// JSON: {"name", "duration", "tracks": [{"name", "type": "Signal"|"Animation",
    /// "signals": [{"time", "name"}], "clips": [{"start", "duration", "state"}]}]}. Without "duration" it is
    /// the end of the last signal or clip. Broken text gives null; broken entries are skipped; both logged.
    static std::shared_ptr<const TimelineAsset> FromJson(std::string_view text, std::string name = {});

    std::string name;
    double duration = 0;
    std::vector<TimelineTrack> tracks;
};

} // namespace engine
