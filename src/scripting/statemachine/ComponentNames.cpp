/*
 * Turns engine objects and floats into text for names and log lines. Type names come from the
 * reflection registry when it knows the class, otherwise from the demangled C++ type, so an
 * unregistered class still gets a readable name.
 */
#include "scripting/statemachine/ComponentNames.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "foundation/helpers/TypeUtility.h"

#include <charconv>
#include <typeinfo>

namespace ZestLib {

namespace {
std::string FullTypeName(const engine::Object* object) {
    if (const auto* t = engine::reflect::Registry::RuntimeType(object); t && !t->FullName().empty()) return t->FullName();
    // Dereferencing gives the dynamic type, so object must not be null; both callers test that
    // first.
    return TypeUtility::DemangledDottedName(typeid(*object));
}
} // namespace

std::string ComponentNames::SimpleTypeName(const engine::Object* object) {
    if (!object) return "null";
    return TypeUtility::SimpleName(FullTypeName(object));
}

std::string ComponentNames::DisplayText(const engine::Component* component) {
    if (!component) return "null";
    return component->Owner()->Name() + " (" + FullTypeName(component) + ")";
}

std::string ComponentNames::NameOf(const engine::Object* object) {
    if (!object) return "null";
    if (const auto* c = dynamic_cast<const engine::Component*>(object)) return c->Owner()->Name();
    if (const auto* o = dynamic_cast<const engine::SceneObject*>(object)) return o->Name();
    return "null";
}

std::string ComponentNames::FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

} // namespace ZestLib
