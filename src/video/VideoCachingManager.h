// VideoCachingManager: fetches the current activity sequence's videos into the cache between activities.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/course/ActivityUnit.h"
#include "learning/progress/StudentActivitySequenceManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZestLib {
class StartedActivityManager;
}

namespace Tessel::Tidbits {

/// Placed in the scene. Each new activity sequence empties the cache folder and downloads the sequence's
/// clips, one after another, to "<temporary cache>/Videos/MQ/<name>.mp4", where VideoHelper looks first;
/// the start of an activity stops the run. A failed download (other than a missing clip), 20 s without
/// progress or a slow run put the cache offline for retrySeconds: a new run waits that out first.
/// Downloads go through "<name>.mp4.part", so a failure never leaves a file that shadows an embedded clip.
/// The host is the setting "videoHost" of the build's region; without one nothing is downloaded.
class VideoCachingManager : public ZestLib::ManagerBehaviour<VideoCachingManager> {
public:
    static constexpr std::string_view MQVideoPath = "/Videos/MQ/";

    /// Bytes per second below which a rated run puts the cache offline.
    float SlowNetworkRateThreshold = 131072;
    /// Runs of this many seconds or fewer are not rated.
    float SlowNetworkTimeThreshold = 1;
    float retrySeconds = 1800;
    int noProgressTimeout = 20;

    bool IsOffline() const;
    /// Ends the current run, rating it first.
    void StopCaching();

    /// The clips of the current run, in order.
    const std::vector<std::string>& VideosToCache() const { return videosToCache_; }
    bool IsCaching() const;
    /// The manager's latest log line (for a status display).
    const std::string& LastLogLine() const { return lastLogLine_; }

    /// The cache folder: the temporary cache folder joined with "Videos/MQ".
    static std::filesystem::path CacheFolder();
    /// host + "/" + the course code in lower case + "/" + the URL-encoded name + ".mp4".
    static std::string DownloadUrl(std::string_view host, std::string_view courseCode, std::string_view name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NewRun(const std::shared_ptr<const ZestLib::ActivitySequence>& sequence);
    engine::Routine DownloadVideos();
    void EmptyCacheFolder();
    void Say(engine::LogType type, std::string line);

    std::string host_;
    std::unordered_map<ZestLib::ActivityUnit, std::vector<std::string>> videosByActivity_;
    std::vector<std::string> videosToCache_;
    engine::RoutineHandle cachingRoutine_;
    bool runStarted_ = false;
    std::unique_ptr<engine::WebRequest> request_;
    std::optional<double> offlineSince_;
    std::int64_t totalBytes_ = 0;
    double totalSeconds_ = 0;
    std::string lastLogLine_;

    engine::Ref<ZestLib::StartedActivityManager> activities_;
    engine::Ref<ZestLib::StudentActivitySequenceManager> sequences_;
    engine::Connection startedConnection_, advancedConnection_;
};

} // namespace Tessel::Tidbits
