// CommandManager: the scene's commands, found or made by key.
#pragma once

#include "foundation/commands/Command.h"
#include "foundation/managers/ManagerBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace ZestLib {

/// Commands are never removed; they live as long as the manager (sinks and invokers that outlive it keep
/// theirs alive, detached from any new manager).
class CommandManager : public ManagerBehaviour<CommandManager> {
public:
    /// The first command whose key equals `key` exactly; a new one, appended, when there is none.
    std::shared_ptr<Command> Get(std::string key);
    /// In creation order.
    const std::vector<std::shared_ptr<Command>>& Commands() const { return commands_; }

    /// The command of that key in the scene's manager (made on first use); null without a world.
    static std::shared_ptr<Command> Find(const std::string& key);

private:
    std::vector<std::shared_ptr<Command>> commands_;
};

} // namespace ZestLib
