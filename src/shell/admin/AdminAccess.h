// AdminAccess: the admin lock, opened by a password and kept across scenes.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Event.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZestLib {

/// The passwords are the settings "admin"/"internalPassword" and "admin"/"externalPassword", compared
/// exactly; an unset one matches nothing. In a developer build an empty attempt unlocks internal admin
/// and left Shift + A toggles the lock. What admin mode shows is what the scene hangs on the events.
class AdminAccess : public ManagerBehaviour<AdminAccess> {
public:
    /// Four corners of the screen touched one after another, as the hidden way to the password entry.
    struct CornerTouch {
        enum Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

        std::int32_t necessaryTouchNumber = 3;
        std::array<bool, 4> touches{};

        CornerTouch() = default;
        explicit CornerTouch(std::int32_t necessary) : necessaryTouchNumber(necessary) {}
        void ResetTouches() { touches.fill(false); }
        /// Out-of-range corners are ignored.
        void Touch(int corner);
        bool HasEnoughTouches() const;
    };

    bool showReportButton = false;
    engine::SceneEvent<> adminUnlocked;
    engine::SceneEvent<> adminLocked;
    engine::SceneEvent<> failedPassword;
    /// Raised when enough corners are touched (the touches start again).
    engine::SceneEvent<> cornersTouched;
    CornerTouch cornerTouch;

    void PasswordEntered(const std::string& attemptedPassword);
    void Lock();
    /// One corner of cornerTouch (CornerTouch::Corner).
    void TouchCorner(int corner);

    /// Kept by the world, so a new scene finds it and a new world starts locked.
    static bool IsUnlocked();
    static bool isInternalAdmin();

    void Start() override;
    void Update() override;

private:
    void Unlock(bool internal);
};

} // namespace ZestLib
