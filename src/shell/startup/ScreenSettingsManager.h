// ScreenSettingsManager: vertical sync and the frame-rate cap, which follows the input focus.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

/// Applies the settings when it wakes and whenever the app gains or loses the focus.
class ScreenSettingsManager : public ZestLib::ManagerBehaviour<ScreenSettingsManager> {
public:
    static constexpr int vSyncCount = 2;

    /// Vertical sync every second refresh; no frame cap with the focus, 10 frames a second without it,
    /// except in a developer build, where there is never a cap.
    static void UpdateScreenSettings();

protected:
    void Awake() override { UpdateScreenSettings(); }
    void OnApplicationFocus(bool) override { UpdateScreenSettings(); }
};
