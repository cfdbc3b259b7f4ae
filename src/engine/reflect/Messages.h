// Messages: a method called by name on every component of an object (and, broadcast, of its active
// descendants), found through the reflection registry.
#pragma once

#include "engine/reflect/Value.h"

#include <span>
#include <string_view>

namespace engine {

class SceneObject;

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

/// One argument a message may carry; a receiver takes the first whose type one of its overloads has.
struct MessageArgument {
    const reflect::Type* type = nullptr;
    reflect::Value value;
};

class Messages {
public:
    /// Calls the method on each component of the object that has it: the overload taking one of the
    /// arguments (tried in order) when there is one, else the one without. Each call runs in the guard.
    /// Returns how many components took it.
    static int Send(SceneObject& target, std::string_view method, std::span<const MessageArgument> arguments = {});
    /// Send to the object and every active object below it, in hierarchy order. With RequireReceiver, an
    /// error is logged when no component took it.
    static int Broadcast(SceneObject& root, std::string_view method,
                         SendMessageOptions options = SendMessageOptions::RequireReceiver,
                         std::span<const MessageArgument> arguments = {});
};

} // namespace engine
