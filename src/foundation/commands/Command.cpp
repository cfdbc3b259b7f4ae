/*
 * Derives a command's two states from its joined sinks each time they are asked for, so no stored
 * flag can go stale. Joining and leaving compare the states before and after, and raise
 * onStateChange only on a difference. Invoking passes through the same enabled check before
 * onExecute is raised.
 */
#include "foundation/commands/Command.h"

#include "foundation/commands/CommandSink.h"
#include "foundation/values/TupleValue.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

bool Command::IsEnabled() const {
    return std::any_of(sinks_.begin(), sinks_.end(), [](const engine::Ref<CommandSinkBase>& s) { return s && s->makeEnabled; });
}

bool Command::IsVisible() const {
    return std::any_of(sinks_.begin(), sinks_.end(), [](const engine::Ref<CommandSinkBase>& s) { return s && s->makeVisible; });
}

void Command::AddSink(CommandSinkBase* sink) {
    const bool enabled = IsEnabled(), visible = IsVisible();
    sinks_.emplace_back(sink);
    if (enabled != IsEnabled() || visible != IsVisible()) onStateChange.RaiseUnguarded();
}

void Command::RemoveSink(CommandSinkBase* sink) {
    const bool enabled = IsEnabled(), visible = IsVisible();
    // Wrapped in a handle so that it compares with the stored handles; a sink that never joined is
    // not found and nothing is erased.
    const engine::Ref<CommandSinkBase> handle(sink);
    auto it = std::find(sinks_.begin(), sinks_.end(), handle);
    if (it != sinks_.end()) sinks_.erase(it);
    if (enabled != IsEnabled() || visible != IsVisible()) onStateChange.RaiseUnguarded();
}

void Command::Invoke(TupleValue* arguments) {
    if (!IsEnabled()) return;
    // Stored before the event is raised, so handlers that read Arguments see this invocation's
    // values.
    arguments_.Reset(arguments);
    onExecute.RaiseUnguarded();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Command) {
    using ZestLib::Command;
    type.Property("Key", &Command::Key)
        .Property("IsEnabled", &Command::IsEnabled)
        .Property("IsVisible", &Command::IsVisible);
}
