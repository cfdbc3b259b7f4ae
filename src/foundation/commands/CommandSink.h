// Command sinks: components that join a command by key and answer its invocations.
#pragma once

#include "foundation/commands/Command.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZestLib {

/// While joined, the sink lends the command its makeEnabled and makeVisible. Each invocation loads the
/// command's arguments into `parameters` (adding missing members), then raises onCommandExecuted.
class CommandSinkBase : public engine::Behaviour {
public:
    std::string key;
    bool makeVisible = true;
    bool makeEnabled = true;
    engine::SceneEvent<> onCommandExecuted;
    engine::Ref<TupleValue> parameters;

    /// The command currently joined, or null.
    const std::shared_ptr<Command>& GetCommand() const { return command_; }

    /// Joins the command named by `key` (the pause service calls it on resume). Joining again while
    /// joined makes the sink stand twice.
    void AddSink();
    /// Leaves the joined command, if any (the pause service calls it on pause).
    void RemoveSink();
    /// The joined command's state; false when not joined.
    bool IsEnabled() const { return command_ && command_->IsEnabled(); }
    bool IsVisible() const { return command_ && command_->IsVisible(); }

    virtual void CommandExecuted();
    /// Invokes the joined command without arguments (their stored ones are cleared).
    void Invoke();

private:
    std::shared_ptr<Command> command_;
    // One subscription per join, so a sink that stands twice is called twice.
    std::vector<std::pair<std::shared_ptr<Command>, engine::Connection>> subscriptions_;
};

/// Joined exactly while enabled.
class CommandSink : public CommandSinkBase {
public:
    void OnEnable() override { AddSink(); }
    void OnDisable() override { RemoveSink(); }
};

/// Joined between EnableSink and DisableSink, or until destroyed.
class ManualCommandSink : public CommandSinkBase {
public:
    void EnableSink() { AddSink(); }
    void DisableSink() { RemoveSink(); }
    void OnDestroy() override { DisableSink(); }
};

} // namespace ZestLib
