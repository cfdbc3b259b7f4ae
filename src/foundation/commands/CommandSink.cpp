/*
 * Joins a component to the command its key names and relays that command's executions to the
 * scene. AddSink subscribes to onExecute and registers the sink with the command, RemoveSink
 * undoes a join, and CommandExecuted copies the arguments before raising the scene event.
 */
#include "foundation/commands/CommandSink.h"

#include "foundation/commands/CommandManager.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ValueUtilities.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void CommandSinkBase::AddSink() {
    command_ = CommandManager::Find(key);
    if (!command_) return;
    // The command is stored beside its connection because a connection can only be removed from
    // the event that issued it, and command_ names just the latest join.
    subscriptions_.emplace_back(command_, command_->onExecute.Add(this, [this] { CommandExecuted(); }));
    command_->AddSink(this);
}

void CommandSinkBase::RemoveSink() {
    if (!command_) return;
    // Moving out empties command_ first, so the sink already reports itself as not joined while
    // the command drops it. The local pointer keeps the command alive until the function ends.
    const std::shared_ptr<Command> command = std::move(command_);
    command->RemoveSink(this);
    for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it) {
        if (it->first != command) continue;
        command->onExecute.Remove(it->second);
        // erase needs a forward iterator: with three entries and it on the last one,
        // std::next(it).base() is begin() + 2, that same entry.
        subscriptions_.erase(std::next(it).base());
        break;
    }
}

void CommandSinkBase::CommandExecuted() {
    // The arguments are loaded before the event is raised, so listeners read this invocation's
    // values from parameters.
    if (command_) ValueUtilities::OverrideValues(parameters.Get(), command_->Arguments(), true);
    EventExtensions::SafeInvoke(onCommandExecuted);
}

void CommandSinkBase::Invoke() {
    if (command_) command_->Invoke(nullptr);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CommandSinkBase) {
    using ZestLib::CommandSinkBase;
    type.Base<engine::Behaviour>()
        .Field("key", &CommandSinkBase::key)
        .Field("makeVisible", &CommandSinkBase::makeVisible)
        .Field("makeEnabled", &CommandSinkBase::makeEnabled)
        .Field("onCommandExecuted", &CommandSinkBase::onCommandExecuted)
        .Field("parameters", &CommandSinkBase::parameters)
        .Property("Command", &CommandSinkBase::GetCommand)
        .Property("IsEnabled", &CommandSinkBase::IsEnabled)
        .Property("IsVisible", &CommandSinkBase::IsVisible)
        .Method("AddSink", &CommandSinkBase::AddSink)
        .Method("RemoveSink", &CommandSinkBase::RemoveSink)
        .Method("CommandExecuted", &CommandSinkBase::CommandExecuted)
        .Method("Invoke", &CommandSinkBase::Invoke);
}

ZS_REFLECT(ZestLib::CommandSink) { type.Base<ZestLib::CommandSinkBase>(); }

ZS_REFLECT(ZestLib::ManualCommandSink) {
    using ZestLib::ManualCommandSink;
    type.Base<ZestLib::CommandSinkBase>()
        .Method("EnableSink", &ManualCommandSink::EnableSink)
        .Method("DisableSink", &ManualCommandSink::DisableSink);
}
