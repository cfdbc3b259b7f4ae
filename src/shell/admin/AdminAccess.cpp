/*
 * Opens and closes an admin mode by password, or by a key chord in developer builds. The unlocked
 * and internal flags live in a world subsystem, so they outlast the component of one scene; scene
 * objects follow the mode through the events. Touching enough corners raises cornersTouched, which
 * by itself unlocks nothing: only PasswordEntered and the chord reach Unlock.
 */
#include "shell/admin/AdminAccess.h"

#include "shell/ShellSettings.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {
namespace {

struct AdminState {
    explicit AdminState(engine::World&) {}
    bool unlocked = false;
    bool internal = false;
};

AdminState* State() {
    engine::World* world = engine::World::Current();
    return world ? &world->Subsystem<AdminState>() : nullptr;
}

} // namespace

bool AdminAccess::IsUnlocked() {
    const AdminState* s = State();
    return s && s->unlocked;
}

bool AdminAccess::isInternalAdmin() {
    const AdminState* s = State();
    return s && s->internal;
}

void AdminAccess::CornerTouch::Touch(int corner) {
    if (corner >= 0 && corner < static_cast<int>(touches.size())) touches[static_cast<std::size_t>(corner)] = true;
}

bool AdminAccess::CornerTouch::HasEnoughTouches() const {
    // Counts distinct corners in any order: touching 0, 0, 1 gives 2, below the default of 3,
    // while 0, 1, 2 is enough.
    return std::count(touches.begin(), touches.end(), true) >= necessaryTouchNumber;
}

void AdminAccess::PasswordEntered(const std::string& attemptedPassword) {
    const std::string internal = ShellSettings::TextAsIs("admin", "internalPassword");
    const std::string external = ShellSettings::TextAsIs("admin", "externalPassword");
    const bool developer = engine::Platform::Facts().developerBuild;
    // An unset password reads as empty, so without the empty() tests an empty attempt would match
    // it.
    if ((!internal.empty() && attemptedPassword == internal) || (developer && attemptedPassword.empty()))
        Unlock(true);
    else if (!external.empty() && attemptedPassword == external)
        Unlock(false);
    else
        failedPassword.Invoke();
}

void AdminAccess::Unlock(bool internal) {
    // Raised before the flags are set, so a listener that asks IsUnlocked on the first unlock
    // still gets false.
    adminUnlocked.Invoke();
    showReportButton = true;
    if (AdminState* s = State()) {
        s->unlocked = true;
        s->internal = internal;
    }
}

void AdminAccess::Lock() {
    adminLocked.Invoke();
    if (AdminState* s = State()) *s = AdminState(*engine::World::Current());
}

void AdminAccess::TouchCorner(int corner) {
    cornerTouch.Touch(corner);
    if (!cornerTouch.HasEnoughTouches()) return;
    // Cleared before the event, so touches made by a listener count towards a new round.
    cornerTouch.ResetTouches();
    cornersTouched.Invoke();
}

void AdminAccess::Start() {
    // A new scene's component was not there for the unlock, so its listeners are told now.
    if (IsUnlocked()) adminUnlocked.Invoke();
}

void AdminAccess::Update() {
    if (!engine::Platform::Facts().developerBuild) return;
    if (engine::Input::GetKey(engine::KeyCode::LeftShift) && engine::Input::GetKeyDown(engine::KeyCode::A)) {
        if (IsUnlocked()) Lock();
        else Unlock(true);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AdminAccess) {
    using T = ZestLib::AdminAccess;
    type.Base<engine::Behaviour>()
        .Field("showReportButton", &T::showReportButton)
        .Field("adminUnlocked", &T::adminUnlocked)
        .Field("adminLocked", &T::adminLocked)
        .Field("failedPassword", &T::failedPassword)
        .Field("cornersTouched", &T::cornersTouched)
        .Property("IsUnlocked", [](T&) { return T::IsUnlocked(); })
        .Property("isInternalAdmin", [](T&) { return T::isInternalAdmin(); })
        .Method("PasswordEntered", &T::PasswordEntered)
        .Method("Lock", &T::Lock)
        .Method("TouchCorner", &T::TouchCorner);
}
