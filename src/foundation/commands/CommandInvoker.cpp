/*
 * Connects a scene component to the command found under its key. Start subscribes to the command
 * and brings the component's state in line; later state changes arrive through RefreshState,
 * executions through CommandExecuted, and Invoke sends the component's arguments the other way. If
 * no command is found, these steps do nothing.
 */
#include "foundation/commands/CommandInvoker.h"

#include "foundation/commands/CommandManager.h"
#include "foundation/extensions/EventExtensions.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void CommandInvoker::Start() {
    command_ = CommandManager::Find(key);
    if (!command_) return;
    executed_ = command_->onExecute.Add(this, [this] { CommandExecuted(); });
    stateChanged_ = command_->onStateChange.Add(this, [this] { RefreshState(); });
    // Both states are first set to the opposite of the command's, so that RefreshState sees a
    // difference and raises the matching events at start-up too. For an enabled command this
    // writes false, then RefreshState writes true and raises onCommandEnabled.
    SetIsEnabled(!command_->IsEnabled());
    SetIsVisible(!command_->IsVisible());
    RefreshState();
}

void CommandInvoker::OnDestroy() {
    if (!command_) return;
    command_->onExecute.Remove(executed_);
    command_->onStateChange.Remove(stateChanged_);
}

void CommandInvoker::RefreshState() {
    if (!command_) return;
    const bool enabled = command_->IsEnabled();
    // Compares with what the component shows now, so a change in visibility alone does not raise
    // the enabled events again.
    if (IsEnabled() != enabled) {
        SetIsEnabled(enabled);
        EventExtensions::SafeInvoke(enabled ? onCommandEnabled : onCommandDisabled);
    }
    const bool visible = command_->IsVisible();
    if (IsVisible() != visible) {
        SetIsVisible(visible);
        EventExtensions::SafeInvoke(visible ? onCommandShown : onCommandHidden);
    }
}

void CommandInvoker::CommandExecuted() {
    if (IsActiveAndEnabled()) EventExtensions::SafeInvoke(onCommandExecuted);
}

// Does not ask whether this component is active; a caller that cares checks first, as
// CommandButton does.
void CommandInvoker::Invoke() {
    if (command_) command_->Invoke(arguments.Get());
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CommandInvoker) {
    using ZestLib::CommandInvoker;
    type.Base<engine::Behaviour>()
        .Field("key", &CommandInvoker::key)
        .Field("arguments", &CommandInvoker::arguments)
        .Field("onCommandEnabled", &CommandInvoker::onCommandEnabled)
        .Field("onCommandDisabled", &CommandInvoker::onCommandDisabled)
        .Field("onCommandHidden", &CommandInvoker::onCommandHidden)
        .Field("onCommandShown", &CommandInvoker::onCommandShown)
        .Field("onCommandExecuted", &CommandInvoker::onCommandExecuted)
        .Property("Command", &CommandInvoker::GetCommand)
        .Property("IsEnabled", &CommandInvoker::IsEnabled, &CommandInvoker::SetIsEnabled)
        .Property("IsVisible", &CommandInvoker::IsVisible, &CommandInvoker::SetIsVisible)
        .Method("RefreshState", &CommandInvoker::RefreshState)
        .Method("CommandExecuted", &CommandInvoker::CommandExecuted)
        .Method("Invoke", &CommandInvoker::Invoke);
}
