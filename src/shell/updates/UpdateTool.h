// UpdateTool: the desktop update check, and the button that starts the separate updater program.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

/// Everything lives in the settings' updater folder (UpdaterFolder): without one there is no check and no
/// button. Init writes "info.txt", reads "checkoutPath" from "update.exe.config", asks that https address
/// for the server's VersionData (10 s at most, without holding up a frame), keeps the answer in
/// "update.txt", and shows `updateButton` when the server's version is newer, number by number, and the
/// updater program may be started (ExeCmdExtension::BoolExsitExe).
class UpdateTool : public engine::Behaviour {
public:
    /// Hidden in the scene until an update is found.
    engine::Ref<engine::SceneObject> updateButton;

    /// The desktop check; a check still running is dropped for the new one.
    void Init();
    /// Starts the updater program.
    void StartUpdate();
    /// Whether a check is under way.
    bool IsChecking() const;

private:
    engine::Routine Check(std::string url, std::string localVersion);
    engine::RoutineHandle running_;
};
