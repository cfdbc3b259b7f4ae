// Command: a named action that invokers trigger and joined sinks carry out; owned by the CommandManager.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace ZestLib {

class CommandSinkBase;
class TupleValue;

/// Enabled while some joined sink has makeEnabled set, visible while some has makeVisible set; a command
/// without sinks is disabled and hidden. A destroyed sink no longer counts. Handlers of onExecute and
/// onStateChange run unguarded, in subscription order; one tied to a destroyed object is skipped.
class Command {
public:
    explicit Command(std::string key) : key_(std::move(key)) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const std::string& Key() const { return key_; }
    bool IsEnabled() const;
    bool IsVisible() const;

    /// The arguments of the last accepted invocation; null when it had none (or they were destroyed).
    TupleValue* Arguments() const { return arguments_.Get(); }

    /// Joins the sink (a sink joined twice stands twice) or removes its first occurrence; raises
    /// onStateChange when either state changed. Used by the sinks only.
    void AddSink(CommandSinkBase* sink);
    void RemoveSink(CommandSinkBase* sink);
    std::size_t SinkCount() const { return sinks_.size(); }

    /// Does nothing while the command is disabled; else stores the arguments (none clears the previous
    /// ones) and raises onExecute.
    void Invoke(TupleValue* arguments);

    engine::Event<> onExecute;
    engine::Event<> onStateChange;

private:
    std::string key_;
    engine::Ref<TupleValue> arguments_;
    std::vector<engine::Ref<CommandSinkBase>> sinks_;
};

} // namespace ZestLib
