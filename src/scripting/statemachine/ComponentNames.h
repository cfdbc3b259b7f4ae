// Names of components as the state machines, conditions and blocks write them in names and log lines.
#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace ZestLib {

struct ComponentNames {
    /// The class name without its namespace (the registered one, else the compiler's).
    static std::string SimpleTypeName(const engine::Object* object);
    /// The object's name and its full type name in parentheses: "Intro (ZestLib.MachineState)"; "null".
    static std::string DisplayText(const engine::Component* component);
    /// A component's object name, a scene object's own name, else "null".
    static std::string NameOf(const engine::Object* object);
    /// Text of a float the way scene data writes it ("1", "0.5"), whatever the locale.
    static std::string FloatText(float value);
};

} // namespace ZestLib
