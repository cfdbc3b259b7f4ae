// A persistent listener of a scene event: scene data naming a target, a component type, a method and its argument.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

#include <cstdint>
#include <string>

namespace engine {

namespace reflect {
struct Method;
}

enum class PersistentArgument : std::uint8_t {
    None,    // the method takes no argument
    Static,  // the argument stored with the listener
    Dynamic, // the event's own argument
};

struct PersistentCall {
    /// The scene object (or component) the call goes to.
    Ref<Object> target;
    /// Registered type name of the component on the target's object that receives the call; empty: the
    /// target itself.
    std::string componentType;
    std::string method;
    PersistentArgument mode = PersistentArgument::None;
    reflect::Value argument; // Static mode

    // Resolved on the first call and kept; a receiver destroyed later makes the call skip.
    Ref<Object> receiver;
    const reflect::Method* resolved = nullptr;
    bool failed = false;
};

} // namespace engine
