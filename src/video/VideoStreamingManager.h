// VideoStreamingManager: hands out turns to stream, one streamer at a time, and logs stutters.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::Tidbits {

/// A streamer's turn callback; streamers are told apart by this handle (see MakeStreamAction).
using StreamAction = std::shared_ptr<const std::function<void()>>;
inline StreamAction MakeStreamAction(std::function<void()> f) { return std::make_shared<const std::function<void()>>(std::move(f)); }

/// No code calls it; scenes do. Every scene load replaces the scenes, so each one forgets the turn and
/// the queue; the stutter log lives as long as the manager.
class VideoStreamingManager : public ZestLib::ManagerBehaviour<VideoStreamingManager> {
public:
    struct Stutter {
        float StutterTimeStamp = 0;
        std::string SceneName;
        std::string ClipName;
        float BufferTime = 0;
        float ClipTime = 0;
    };

    /// A failure sooner than this after a turn began is a lack of buffer time, not a stutter.
    float StutterGracePeriod = 3;

    bool ShouldStream() const { return true; }
    void QueueForStream(const StreamAction& onCanStream);
    void NotifyStreamingSuccess() { Pump(); }
    void NotifyStreamingFailure(const std::string& clipName, float clipTime);
    /// The stutter log as a JSON array of objects with the five fields by name.
    std::string GetReport() const;

    const std::vector<Stutter>& Stutters() const { return stutters_; }
    bool HasCurrentStream() const { return currentStream_ != nullptr; }
    std::size_t PendingCount() const { return pendingStreams_.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Pump();

    std::vector<Stutter> stutters_;
    StreamAction currentStream_;
    double currentStreamStartTime_ = 0;
    std::vector<StreamAction> pendingStreams_;
    engine::Connection sceneLoaded_;
};

} // namespace Tessel::Tidbits
