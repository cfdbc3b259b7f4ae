/*
 * Runs two kinds of routine over one lab code kept in the preferences. Poll waits, fetches the
 * lab's command and hands the text to ReadReply, which stores a new command as current and calls
 * Process to raise events or start a warp. The teacher methods each build one command and start
 * Post, which sends it and reports the outcome through the info text or the error event. Both
 * paths write the same info text, so the later one is what screens show.
 */
#include "shell/lab/LabManager.h"

#include "shell/login/ClassCodeManager.h"
#include "shell/warp/WarpManager.h"

#include "learning/course/CourseRecords.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/service/ServiceUtility.h"

#include "foundation/helpers/Unicode.h"
#include "foundation/region/RegionManager.h"
#include "foundation/toasts/ToastManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/web/WebRequest.h"


namespace ZestLib {

using Internal::ServiceUtility;

namespace {

/// The warp menu holds this activity and unit as its selection.
bool IsSelected(const WarpManager& warp, const WarpCommand& command) {
    // The unit pointer is tested before its number is read. Both ID and number must match: unit 3
    // selected does not satisfy a command for unit 4 of the same activity.
    return warp.selectedActivity && warp.selectedUnit && warp.selectedActivityID == command.ActivityID &&
           warp.selectedUnit->Number == command.UnitNumber;
}

} // namespace

std::string LabManager::LabCode() {
    return engine::Preferences::GetString(LabCodePref);
}

void LabManager::SetLabCode(const std::string& code) {
    engine::Preferences::SetString(LabCodePref, code);
    engine::Preferences::Save();
}

void LabManager::Start() {
    currentCommandInfo_ = LoadingInfo;
    StartRoutine(Poll());
}

// ---- the poll ----

engine::Routine LabManager::Poll() {
    for (;;) {
        // The wait opens the loop, so the first request goes out about five seconds after the
        // start, and the continue below cannot spin without yielding.
        co_await engine::WaitForSecondsRealtime{PollSeconds};
        // Read anew each round, so a changed lab code takes effect at the next poll.
        const std::string lab = LabCode();
        if (ManuallyPaused || lab.empty()) continue;
        // Built before the await: GCC 12 mishandles temporaries inside a co_await expression.
        engine::WebRequest request = ServiceUtility::CreateJsonGetRequest(
            RegionManager::CloudUrl() + "/lab/" + engine::WebRequest::EscapeUrl(lab) + "/command");
        request.Send();
        co_await request;
        // A failed request is only logged; the current command stays as it was and the loop tries
        // again after the next wait.
        ServiceUtility::CheckError(
            request, [this](const std::string& text) { ReadReply(text); },
            [this](const std::string& error) { engine::Debug::LogError("Couldn't get lab command:\n  " + error, this); });
    }
}

void LabManager::ReadReply(const std::string& text) {
    if (text.empty()) return;
    const auto reply = LabCommandRequest::Read(text);
    // A reply without a command, or with one that cannot be read, leaves the current request and
    // its info text untouched.
    if (!reply || !reply->Command) return;
    std::shared_ptr<LabCommandBase> command = LabCommandJson::Read(*reply->Command);
    if (!command) return;
    // A repeat with the same lab code and command ID keeps the stored request and its Fulfilled
    // flag. A warp completed under ID 7 thus stays done while the service keeps answering 7, and
    // ID 8 starts unfulfilled.
    if (!current_ || current_->LabCode != reply->LabCode || current_->CommandID != reply->CommandID)
        current_ = DeserializedCommandRequest{reply->LabCode, std::move(command), reply->CommandID, false};
    // The text is refreshed for a fulfilled command too, so it can replace what Post wrote.
    currentCommandInfo_ = current_->Command->GetCommandInfo();
    if (!current_->Fulfilled) Process();
}

void LabManager::Process() {
    // Poll tested the pause flag before its request; it may have been set while the reply was
    // under way.
    if (ManuallyPaused || !current_ || !current_->Command) return;
    ApplicationContextManager* context = ApplicationContextManager::Instance();
    // Leaving here does not mark the request fulfilled, so a later poll can still apply it once
    // the menu is closed.
    if (context->IsTeacherMenu()) return;
    // Held: a listener may change the current request.
    const std::shared_ptr<LabCommandBase> command = current_->Command;
    if (const auto* pause = dynamic_cast<const PauseDevicesCommand*>(command.get())) {
        if (pause->Pause)
            pauseRequested.Invoke();
        else
            unpauseRequested.Invoke();
        return;
    }
    // Every command other than a pause first lifts an earlier pause. A no-op matches none of the
    // branches below, so this event is its whole effect.
    unpauseRequested.Invoke();
    if (const auto* change = dynamic_cast<const ChangeClassCodeCommand*>(command.get())) {
        // The same command returns with each poll. Once the new code is stored, this comparison
        // stops it from causing another logout, even if the two differ only in case, as "ab12" and
        // "AB12" do.
        if (Internal::EqualsIgnoreCase(ClassCodeManager::ClassCode(), change->NewClassCode)) return;
        ClassCodeManager::SetClassCode(change->NewClassCode);
        // The code is set and saved before any event is raised, so a listener that reads it finds
        // the new one.
        engine::Preferences::Save();
        if (!context->IsLogin()) {
            ToastManager::Instance()->CreateToast("Lab requested logout");
            logOutRequested.Invoke();
        }
        changeClassCodeRequested.Invoke(change->NewClassCode);
    } else if (const auto* warp = dynamic_cast<const WarpCommand*>(command.get())) {
        WarpManager* manager = WarpManager::Instance();
        // Outside the warp context, or with another unit selected, the launch is repeated on each
        // poll until the request is fulfilled or replaced.
        if (context->IsWarp() && IsSelected(*manager, *warp)) return;
        ToastManager::Instance()->CreateToast("Lab requested activity launch");
        engine::Debug::Log("Lab Warping to " + warp->ActivityID.ToString() + " unit " + std::to_string(warp->UnitNumber) +
                               " interaction " + warp->ActivityName,
                           this);
        manager->WarpTo(warp->ActivityID, warp->UnitNumber);
    } else if (dynamic_cast<const LogoutCommand*>(command.get())) {
        if (context->IsLogin()) return;
        ToastManager::Instance()->CreateToast("Lab requested logout");
        logOutRequested.Invoke();
    }
}

void LabManager::HandleWarpActivityCompletion() {
    if (!current_) return;
    const auto* warp = dynamic_cast<const WarpCommand*>(current_->Command.get());
    if (!warp) return;
    WarpManager* manager = WarpManager::Instance();
    // The flag keeps ReadReply from calling Process for this request again. If the menu holds
    // another unit by now, the command stays open.
    if (manager && IsSelected(*manager, *warp)) current_->Fulfilled = true;
}

// ---- the teacher side ----

void LabManager::SendClassCodeToLab(const std::string& classCode) {
    if (classCode.empty()) return;
    auto command = std::make_shared<ChangeClassCodeCommand>();
    command->NewClassCode = classCode;
    StartRoutine(Post(std::move(command)));
}

void LabManager::SendActivityToLab(std::shared_ptr<WarpCommand> warpCommand) {
    if (warpCommand) StartRoutine(Post(std::move(warpCommand)));
}

void LabManager::LogOutDevices() {
    StartRoutine(Post(std::make_shared<LogoutCommand>()));
}

void LabManager::DisableCommand() {
    StartRoutine(Post(std::make_shared<NoOpCommand>()));
}

void LabManager::PauseDevices(bool pause) {
    auto command = std::make_shared<PauseDevicesCommand>();
    command->Pause = pause;
    StartRoutine(Post(std::move(command)));
}

// The pointer is taken by value so that the coroutine owns the command and can still read its info
// text after the request.
engine::Routine LabManager::Post(std::shared_ptr<LabCommandBase> command) {
    const std::string lab = LabCode();
    if (lab.empty()) {
        isSendingCommand_ = false;
        // A missing lab code is reported through the same event as a failed request, and nothing
        // is sent.
        errorSendingCommand.Invoke(MustSetLabName);
        co_return;
    }
    const LabCommandPostPoco body{lab, LabCommandJson::Write(*command)};
    engine::WebRequest request =
        ServiceUtility::CreateJsonPostRequest(RegionManager::CloudUrl() + "/lab/command", body, "POST");
    // Raised before sending and lowered after the callbacks, so a listener to a request error
    // still sees a send in progress.
    isSendingCommand_ = true;
    request.Send();
    co_await request;
    ServiceUtility::CheckError(
        request, [&](const std::string&) { currentCommandInfo_ = command->GetCommandInfo(); },
        [&](const std::string& error) {
            errorSendingCommand.Invoke(error);
            engine::Debug::LogError("Couldn't set lab command:\n  " + error, this);
        });
    isSendingCommand_ = false;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::LabManager) {
    using T = ZestLib::LabManager;
    // LabCode is static, so its lambdas ignore the object they receive and let it appear as an
    // ordinary property.
    type.Base<engine::Behaviour>()
        .Field("changeClassCodeRequested", &T::changeClassCodeRequested)
        .Field("logOutRequested", &T::logOutRequested)
        .Field("pauseRequested", &T::pauseRequested)
        .Field("unpauseRequested", &T::unpauseRequested)
        .Field("errorSendingCommand", &T::errorSendingCommand)
        .Field("ManuallyPaused", &T::ManuallyPaused)
        .Property(
            "LabCode", [](T&) { return T::LabCode(); }, [](T&, const std::string& v) { T::SetLabCode(v); })
        .Property("CurrentCommandInfo", [](T& t) { return t.CurrentCommandInfo(); })
        .Property("IsSendingCommand", [](T& t) { return t.IsSendingCommand(); })
        .Property("IsFeatureEnabled", [](T& t) { return t.IsFeatureEnabled(); })
        .Method("SendClassCodeToLab", &T::SendClassCodeToLab)
        .Method("LogOutDevices", &T::LogOutDevices)
        .Method("DisableCommand", &T::DisableCommand)
        .Method("PauseDevices", &T::PauseDevices)
        .Method("HandleWarpActivityCompletion", &T::HandleWarpActivityCompletion);
}
