// LabManagerAccessor: the scene's way to the lab manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>

namespace ZestLib {

class LabManager;

/// Re-raises the manager's errorSendingCommand and changeClassCodeRequested on its own events while it
/// lives.
class LabManagerAccessor : public engine::Behaviour {
public:
    /// Set from the screen; what SendClassCodeToLab posts.
    std::string ClassCode;
    engine::SceneEvent<std::string> errorSendingCommand;
    engine::SceneEvent<std::string> changeClassCodeRequested;

    std::string LabCode() const;
    void SetLabCode(const std::string& code);
    bool ManuallyPaused() const;
    void SetManuallyPaused(bool paused);
    std::string CurrentCommandInfo() const;
    bool IsFeatureEnabled() const;
    bool IsSendingCommand() const;

    void SendClassCodeToLab();
    void DisableCommand();
    void PauseDevices(bool pause);
    void LogOutDevices();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<LabManager> manager_;
    engine::Connection error_;
    engine::Connection change_;
};

} // namespace ZestLib
