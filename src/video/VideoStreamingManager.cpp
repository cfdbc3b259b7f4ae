/*
 * Passes a single streaming turn along a queue of callbacks in order of arrival. QueueForStream
 * starts a turn at once if nobody holds one. A turn ends when success or failure is reported, and
 * both reports go through Pump, which calls the next in line. Failures are also kept for
 * GetReport.
 */
#include "video/VideoStreamingManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <sstream>

namespace Tessel::Tidbits {

void VideoStreamingManager::Start() {
    // Without this reset, a turn held by a streamer of the old scene would keep the new scene's
    // streamers waiting.
    sceneLoaded_ = GetWorld()->SceneLoaded.Add(this, [this](engine::Scene*) {
        currentStream_.reset();
        pendingStreams_.clear();
    });
}

void VideoStreamingManager::OnDestroy() {
    if (engine::World* world = GetWorld()) world->SceneLoaded.Remove(sceneLoaded_);
}

void VideoStreamingManager::QueueForStream(const StreamAction& onCanStream) {
    // Checks the handle and the function inside it, since calling an empty std::function throws.
    if (!onCanStream || !*onCanStream) {
        engine::Debug::LogError("QueueForStream received a null parameter.", this);
        return;
    }
    // Compares handles, not functions: two handles made from the same function count as two
    // streamers.
    if (std::find(pendingStreams_.begin(), pendingStreams_.end(), onCanStream) != pendingStreams_.end())
        engine::Debug::LogError("VideoStreamingManager.QueueForStream detected that a streamer registered to stream while it was already "
                                "registered to stream",
                                this);
    pendingStreams_.push_back(onCanStream);
    // The callback can run inside this call, before QueueForStream returns.
    if (!currentStream_) Pump();
}

void VideoStreamingManager::Pump() {
    currentStream_.reset();
    if (pendingStreams_.empty()) return;
    currentStream_ = pendingStreams_.front();
    pendingStreams_.erase(pendingStreams_.begin());
    // The turn and its start time are set before the callback runs, because it may report a
    // failure immediately.
    currentStreamStartTime_ = engine::Time::TimeSinceStart();
    // Held here: the call may queue, pump or end this turn.
    const StreamAction call = currentStream_;
    // Exceptions stop here, so they do not reach the streamer whose report or queueing led to this
    // call.
    try {
        (*call)();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, this);
    } catch (...) {
        engine::Debug::LogException("unknown exception", this);
    }
}

void VideoStreamingManager::NotifyStreamingFailure(const std::string& clipName, float clipTime) {
    const double now = engine::Time::TimeSinceStart();
    const float bufferTime = static_cast<float>(now - currentStreamStartTime_);
    // With the default of 3, a turn begun at 100 s that fails at 102 s lacked buffer time, while a
    // failure at 103 s is a stutter. Both are recorded below.
    if (bufferTime < StutterGracePeriod) {
        engine::Debug::LogWarning("Clip was not given sufficient buffer time: " + clipName, this);
    } else {
        std::ostringstream line;
        line << "Stream Stutter: { clipName: " << clipName << ", Scene: Unknown, bufferTime: " << bufferTime << ", clipTime: " << clipTime
             << " }";
        engine::Debug::LogWarning(line.str(), this);
    }
    stutters_.push_back({static_cast<float>(now), "Unknown", clipName, bufferTime, clipTime});
    Pump();
}

std::string VideoStreamingManager::GetReport() const {
    // The ordered type keeps the fields in the sequence written here; an empty log gives "[]".
    nlohmann::ordered_json report = nlohmann::ordered_json::array();
    for (const auto& s : stutters_)
        report.push_back({{"StutterTimeStamp", s.StutterTimeStamp},
                          {"SceneName", s.SceneName},
                          {"ClipName", s.ClipName},
                          {"BufferTime", s.BufferTime},
                          {"ClipTime", s.ClipTime}});
    return report.dump();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::VideoStreamingManager) {
    using M = Tessel::Tidbits::VideoStreamingManager;
    type.Base<engine::Behaviour>()
        .Field("StutterGracePeriod", &M::StutterGracePeriod)
        .Property("ShouldStream", &M::ShouldStream)
        .Method("NotifyStreamingSuccess", &M::NotifyStreamingSuccess)
        .Method("NotifyStreamingFailure", &M::NotifyStreamingFailure)
        .Method("GetReport", &M::GetReport);
}
