// LabManager: the classroom lab channel: every device polls its lab's current command and applies it;
// the teacher's device posts the commands.
#pragma once

#include "shell/lab/LabRecords.h"

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <memory>
#include <optional>
#include <string>

namespace ZestLib {

/// The channel has no authentication: the service keys a lab by its code alone. A command stays current
/// until the teacher replaces it, so it is applied again on every poll; the skips (same class code,
/// already at that warp, already at login, fulfilled) keep that harmless. Nothing is applied while the
/// teacher menu is open; nothing is read or applied while ManuallyPaused.
class LabManager : public ManagerBehaviour<LabManager> {
public:
    static constexpr const char* LabCodePref = "LabCode";
    /// Real seconds between polls, whatever the time scale.
    static constexpr double PollSeconds = 5;
    static constexpr const char* LoadingInfo = "Loading...";
    static constexpr const char* MustSetLabName = "Must set lab name";

    engine::SceneEvent<std::string> changeClassCodeRequested;
    engine::SceneEvent<> logOutRequested;
    engine::SceneEvent<> pauseRequested;
    engine::SceneEvent<> unpauseRequested;
    engine::SceneEvent<std::string> errorSendingCommand;

    bool ManuallyPaused = false;

    /// Written and saved at once; empty when none is stored.
    static std::string LabCode();
    static void SetLabCode(const std::string& code);
    const std::string& CurrentCommandInfo() const { return currentCommandInfo_; }
    bool IsSendingCommand() const { return isSendingCommand_; }
    bool IsFeatureEnabled() const { return true; }
    const std::optional<DeserializedCommandRequest>& CurrentCommandRequest() const { return current_; }

    // ---- teacher side: each posts one command ----
    /// Nothing for an empty code.
    void SendClassCodeToLab(const std::string& classCode);
    /// Nothing for none.
    void SendActivityToLab(std::shared_ptr<WarpCommand> warpCommand);
    void LogOutDevices();
    void DisableCommand();
    void PauseDevices(bool pause);

    /// Called from the scene when the warped activity completes: the current warp command, when it is
    /// the one the warp menu holds, is fulfilled and no longer applied.
    void HandleWarpActivityCompletion();

    void Start() override;

private:
    engine::Routine Poll();
    engine::Routine Post(std::shared_ptr<LabCommandBase> command);
    void ReadReply(const std::string& text);
    void Process();

    std::string currentCommandInfo_ = LoadingInfo;
    bool isSendingCommand_ = false;
    std::optional<DeserializedCommandRequest> current_;
};

} // namespace ZestLib
