// ValueBase: a scene component holding one piece of JSON-backed data; composites hold their members as
// value components on their direct children, named by the children's names.
#pragma once

#include "foundation/values/ValueJson.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class World;
class SceneObject;
} // namespace engine

namespace ZestLib {

class ValueBase : public engine::Component {
public:
    using ChildMap = std::map<std::string, engine::Ref<ValueBase>>;
    using Visitor = std::function<void(ValueBase*)>;

    engine::SceneEvent<> onPreLoad;
    engine::SceneEvent<> onLoadCompleted;

    /// Raises onPreLoad, forgets the Children cache, loads, raises onLoadCompleted (a failing listener is
    /// logged and the load goes on). A scalar that does not convert throws
    /// engine::reflect::ConversionError; members loaded before it keep their new values.
    void Load(const Json& token, bool addNonExisting);
    /// Parses the text (engine::reflect::ParseError when it is not JSON) and loads it, adding members.
    void LoadText(const std::string& json);
    /// Loads the other value's JSON form, adding members; nothing for a missing value.
    void LoadFrom(const ValueBase* valueToCopy);

    /// The JSON form (Save); bindings read and write values through this property.
    Json Value() const { return Save(); }
    void SetJson(const Json& token) { Load(token, true); }

    /// Child object name to its first value component, built on first use from the direct children
    /// (inactive ones included) and kept until the next Load. Duplicate names fail with
    /// engine::reflect::ArgumentError.
    const ChildMap& Children();
    void SetChildren(ChildMap children);
    /// The child value of exactly that name, or null.
    ValueBase* GetChild(std::string key);
    template <class T>
    T* GetChild(std::string key) {
        return dynamic_cast<T*>(GetChild(std::move(key)));
    }

    /// Checks the content; `context` names the value's place in messages.
    virtual bool IsValid(const std::string& context) = 0;
    /// The JSON form; null stands for "nothing".
    virtual Json Save() const = 0;
    /// Calls visited with this value; composites go on into their members.
    virtual void Visit(const Visitor& visited);

    /// The class's simple name, ": " and the indented JSON form.
    std::string ToString() const;
    /// The "$type" text of this value's class ("ZestLib.VideoValue"); empty when it is not registered.
    std::string TypeName() const;

    /// A new root object `name` in the current world holding the value kind the token calls for, loaded
    /// from it without load events: "$type" names the class; otherwise an object gives a TupleValue, an
    /// array a ListValue, a boolean a BoolValue, a real number a FloatValue, an integer an IntValue, a
    /// GUID text a GuidValue and other text a StringValue. Anything else becomes an UnknownValueType
    /// with an error line. When the load throws, the object is removed and the error passed on.
    static ValueBase* Create(const Json& token, bool addNonExisting, std::string name);
    static ValueBase* Create(engine::World& world, const Json& token, bool addNonExisting, std::string name);
    /// Whether the text is a GUID in any standard text form.
    static bool IsGuid(std::string_view val);

protected:
    friend class TupleValue;
    friend class ListValue;
    friend class ReferenceValue;
    virtual void LoadInternal(const Json& token, bool addNonExisting) = 0;

private:
    ChildMap children_;
    bool childrenBuilt_ = false;
};

} // namespace ZestLib
