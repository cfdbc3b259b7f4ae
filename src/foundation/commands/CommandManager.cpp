/*
 * Scans the stored commands by key and creates the missing one on the spot, so the first caller to
 * name a key makes the command that later callers share.
 */
#include "foundation/commands/CommandManager.h"

#include "engine/reflect/Reflect.h"

#include <utility>

namespace ZestLib {

std::shared_ptr<Command> CommandManager::Get(std::string key) {
    for (const auto& c : commands_)
        if (c->Key() == key) return c;
    // The key is moved only here, once the loop has finished comparing against it.
    return commands_.emplace_back(std::make_shared<Command>(std::move(key)));
}

std::shared_ptr<Command> CommandManager::Find(const std::string& key) {
    CommandManager* manager = Instance();
    return manager ? manager->Get(key) : nullptr;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CommandManager) {
    using ZestLib::CommandManager;
    type.Base<engine::Behaviour>().Property("Commands", &CommandManager::Commands).Method("Get", &CommandManager::Get);
}
