/*
 * Forwards calls from a scene to the single lab manager and passes two of its events on. Each call
 * that needs the manager looks it up anew, while Start keeps a reference to the one it subscribed
 * to, so that OnDestroy unsubscribes from that same one.
 */
#include "shell/lab/LabManagerAccessor.h"

#include "shell/lab/LabManager.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

std::string LabManagerAccessor::LabCode() const {
    return LabManager::LabCode();
}
void LabManagerAccessor::SetLabCode(const std::string& code) {
    LabManager::SetLabCode(code);
}
bool LabManagerAccessor::ManuallyPaused() const {
    return LabManager::Instance()->ManuallyPaused;
}
void LabManagerAccessor::SetManuallyPaused(bool paused) {
    // The flag lives in the manager, so it is shared by all accessors. It holds back polling and
    // applying, not the commands posted through the methods below.
    LabManager::Instance()->ManuallyPaused = paused;
}
std::string LabManagerAccessor::CurrentCommandInfo() const {
    return LabManager::Instance()->CurrentCommandInfo();
}
bool LabManagerAccessor::IsFeatureEnabled() const {
    return LabManager::Instance()->IsFeatureEnabled();
}
bool LabManagerAccessor::IsSendingCommand() const {
    return LabManager::Instance()->IsSendingCommand();
}

void LabManagerAccessor::SendClassCodeToLab() {
    // Sends what the ClassCode field holds at this moment; the manager posts nothing when it is
    // empty.
    LabManager::Instance()->SendClassCodeToLab(ClassCode);
}
void LabManagerAccessor::DisableCommand() {
    LabManager::Instance()->DisableCommand();
}
void LabManagerAccessor::PauseDevices(bool pause) {
    LabManager::Instance()->PauseDevices(pause);
}
void LabManagerAccessor::LogOutDevices() {
    LabManager::Instance()->LogOutDevices();
}

void LabManagerAccessor::Start() {
    LabManager* manager = LabManager::Instance();
    manager_.Reset(manager);
    // Both lambdas capture this and must not run once the accessor is gone, so the connections are
    // kept for OnDestroy to remove.
    error_ = manager->errorSendingCommand.AddListener(this, [this](const std::string& e) { errorSendingCommand.Invoke(e); });
    change_ = manager->changeClassCodeRequested.AddListener(
        this, [this](const std::string& code) { changeClassCodeRequested.Invoke(code); });
}

// An accessor destroyed before its Start has no manager stored and so nothing to remove.
void LabManagerAccessor::OnDestroy() {
    // Never makes a manager: one gone with the scene reads empty.
    if (LabManager* manager = manager_.Get()) {
        manager->errorSendingCommand.RemoveListener(error_);
        manager->changeClassCodeRequested.RemoveListener(change_);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::LabManagerAccessor) {
    using T = ZestLib::LabManagerAccessor;
    // SetLabCode and SetManuallyPaused are registered twice, as property setters and as methods
    // that can be called by name.
    type.Base<engine::Behaviour>()
        .Field("ClassCode", &T::ClassCode)
        .Field("errorSendingCommand", &T::errorSendingCommand)
        .Field("changeClassCodeRequested", &T::changeClassCodeRequested)
        .Property("LabCode", &T::LabCode, &T::SetLabCode)
        .Property("ManuallyPaused", &T::ManuallyPaused, &T::SetManuallyPaused)
        .Property("CurrentCommandInfo", &T::CurrentCommandInfo)
        .Property("IsFeatureEnabled", &T::IsFeatureEnabled)
        .Property("IsSendingCommand", &T::IsSendingCommand)
        .Method("SetLabCode", &T::SetLabCode)
        .Method("SetManuallyPaused", &T::SetManuallyPaused)
        .Method("SendClassCodeToLab", &T::SendClassCodeToLab)
        .Method("DisableCommand", &T::DisableCommand)
        .Method("PauseDevices", &T::PauseDevices)
        .Method("LogOutDevices", &T::LogOutDevices);
}
