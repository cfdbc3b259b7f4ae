/*
 * Holds the load sequence shared by the value kinds, a map of child values built on demand, and
 * the factory that picks a component class from a token's shape. The public load entries funnel
 * into Load, which wraps the virtual LoadInternal in events. Create calls LoadInternal directly
 * and so raises none on the new value. TupleValue calls back into Load for existing members and
 * into Create for new ones, which makes loading recurse down the tree.
 */
#include "foundation/values/ValueBase.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/Guid.h"
#include "foundation/helpers/TypeUtility.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/SpecialValues.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"

#include <memory>

namespace ZestLib {

void ValueBase::Load(const Json& token, bool addNonExisting) {
    EventExtensions::SafeInvoke(onPreLoad);
    // Loading may add or destroy child objects, so the map is dropped first and the next Children
    // call rebuilds it.
    children_.clear();
    childrenBuilt_ = false;
    // An exception from here leaves the function at once, so onLoadCompleted is raised only after
    // a load that ran to its end.
    LoadInternal(token, addNonExisting);
    EventExtensions::SafeInvoke(onLoadCompleted);
}

void ValueBase::LoadText(const std::string& json) {
    std::string refused;
    Json token = engine::ParseOutsideJson(json, "The value's text", &refused);
    // A discarded token marks a failed parse, with the reason in refused. Throwing before Load
    // means no event is raised and the value keeps its content.
    if (token.is_discarded()) throw engine::reflect::ParseError(refused);
    Load(token, true);
}

void ValueBase::LoadFrom(const ValueBase* valueToCopy) {
    // Save produces a separate JSON tree before Load starts, so onPreLoad listeners cannot alter
    // what gets loaded.
    if (valueToCopy) Load(valueToCopy->Save(), true);
}

const ValueBase::ChildMap& ValueBase::Children() {
    if (!childrenBuilt_) {
        // The map is built aside and moved in when complete. A duplicate name therefore throws
        // with childrenBuilt_ still false, and the next call tries again.
        ChildMap built;
        for (auto& child : Owner()->Children()) {
            auto* value = child->GetComponent<ValueBase>();
            if (!value) continue;
            if (!built.emplace(child->Name(), engine::Ref<ValueBase>(value)).second)
                throw engine::reflect::ArgumentError("An item with the same key has already been added. Key: " + child->Name());
        }
        children_ = std::move(built);
        childrenBuilt_ = true;
    }
    return children_;
}

void ValueBase::SetChildren(ChildMap children) {
    // This replaces the cached map alone: no scene object is created, moved or renamed, and the
    // next Load discards the map.
    children_ = std::move(children);
    childrenBuilt_ = true;
}

ValueBase* ValueBase::GetChild(std::string key) {
    const auto& children = Children();
    auto it = children.find(key);
    return it == children.end() ? nullptr : it->second.Get();
}

void ValueBase::Visit(const Visitor& visited) {
    if (visited) visited(this);
}

std::string ValueBase::ToString() const {
    const auto* type = engine::reflect::Registry::RuntimeType(this);
    return (type ? type->SimpleName() : std::string("ValueBase")) + ": " + Save().dump(2);
}

std::string ValueBase::TypeName() const {
    const auto* type = engine::reflect::Registry::RuntimeType(this);
    return type ? type->FullName() : std::string();
}

bool ValueBase::IsGuid(std::string_view val) { return GuidUtility::TryParse(val).has_value(); }

namespace {

/// The value kind a "$type" text names, or null when it names nothing or no concrete value kind.
ValueBase* AddNamedKind(engine::SceneObject* object, const Json& typeName) {
    if (!typeName.is_string()) return nullptr;
    const auto* type = TypeUtility::GetTypeByName(typeName.get_ref<const std::string&>());
    // The type text comes from data, so a registered class that is not a value kind is turned down
    // before an instance is made.
    if (!type || !engine::reflect::TypeOf<ValueBase>()->IsAssignableFrom(type)) return nullptr;
    std::unique_ptr<engine::Object> made = type->CreateObject();
    auto* component = dynamic_cast<ValueBase*>(made.get());
    if (!component) return nullptr;
    // Ownership passes from made to the object through the component pointer. Without the release
    // both would delete the same instance. On the early return above, made still owns the instance
    // and destroys it.
    made.release();
    return static_cast<ValueBase*>(object->AddComponent(std::unique_ptr<engine::Component>(component)));
}

ValueBase* AddKindFor(engine::SceneObject* object, const Json& token) {
    switch (token.type()) {
    case Json::value_t::object: {
        auto it = token.find("$type");
        // When "$type" is present it decides alone. A name that cannot be resolved gives null, and
        // so an UnknownValueType, instead of falling back to a tuple.
        if (it != token.end()) return AddNamedKind(object, *it);
        return object->AddComponent<TupleValue>();
    }
    case Json::value_t::array: return object->AddComponent<ListValue>();
    case Json::value_t::boolean: return object->AddComponent<BoolValue>();
    case Json::value_t::number_float: return object->AddComponent<FloatValue>();
    // The stored number type decides, not the amount: 3 parses as an integer and gives an
    // IntValue, while 3.0 gives a FloatValue.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return object->AddComponent<IntValue>();
    case Json::value_t::string:
        // The GUID test must precede the plain text case, since every GUID is also a string.
        if (ValueBase::IsGuid(token.get_ref<const std::string&>())) return object->AddComponent<GuidValue>();
        return object->AddComponent<StringValue>();
    default: return nullptr;
    }
}

} // namespace

ValueBase* ValueBase::Create(const Json& token, bool addNonExisting, std::string name) {
    engine::World* world = engine::World::Current();
    return world ? Create(*world, token, addNonExisting, std::move(name)) : nullptr;
}

ValueBase* ValueBase::Create(engine::World& world, const Json& token, bool addNonExisting, std::string name) {
    // The object is made before the kind is known because the component is attached straight to
    // it.
    engine::SceneObject* object = world.CreateObject(std::move(name));
    ValueBase* value = AddKindFor(object, token);
    if (!value) {
        value = object->AddComponent<UnknownValueType>();
        engine::Debug::LogError("Couldn't determine ValueBase type for: " + ValueJson::Text(token) + ".", object);
    }
    try {
        // Nested members may be created during this call, each through its own Create, so an error
        // deep in the tree passes through the handler below at each level being created.
        value->LoadInternal(token, addNonExisting);
    } catch (...) {
        // The caller never receives a pointer to this object when the load throws, so it has to be
        // removed here. The bare throw keeps the error's original type.
        world.DestroyImmediate(object);
        throw;
    }
    return value;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ValueBase) {
    using ZestLib::ValueBase;
    // Three overloads share the name "Load" and differ by parameter type. GetChild and Create are
    // overloaded in C++, so the casts choose which form is registered.
    type.Base<engine::Component>()
        .Field("onPreLoad", &ValueBase::onPreLoad)
        .Field("onLoadCompleted", &ValueBase::onLoadCompleted)
        .Property("Value", &ValueBase::Value, &ValueBase::SetJson)
        .Property("Children", [](ValueBase& v) { return v.Children(); }, [](ValueBase& v, ValueBase::ChildMap m) { v.SetChildren(std::move(m)); })
        .Method("Load", &ValueBase::Load)
        .Method("Load", &ValueBase::LoadText)
        .Method("Load", &ValueBase::LoadFrom)
        .Method("Save", &ValueBase::Save)
        .Method("IsValid", &ValueBase::IsValid)
        .Method("GetChild", static_cast<ValueBase* (ValueBase::*)(std::string)>(&ValueBase::GetChild))
        .Method("ToString", &ValueBase::ToString)
        .Method("Create", static_cast<ValueBase* (*)(const ZestLib::Json&, bool, std::string)>(&ValueBase::Create))
        .Method("IsGuid", &ValueBase::IsGuid);
}
