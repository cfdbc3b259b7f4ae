// Value: the one dynamic value of the type system (scalars, text, JSON, maths structs, handles, records,
// lists, dictionaries, boxed structs). Copying a scalar never allocates.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Guid.h"
#include "engine/reflect/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class SceneEventBase;
}

namespace engine::reflect {

class Type;
class Value;

enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Char,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Json,
    Color,
    Vector2,
    Vector3,
    Vector4,
    Guid,
    Enum,
    Object,     // handle to a scene object or component; reads as None once destroyed
    Record,     // shared reference to a non-scene object
    List,       // shared list (reference semantics)
    Dictionary, // shared dictionary (reference semantics)
    Struct,     // boxed struct, copied on write
    Event,      // address of a scene event inside a live object
};

/// Text name of a kind, for messages.
std::string_view KindName(ValueKind kind);

struct ValueList {
    const Type* elementType = nullptr;
    std::vector<Value> items;
};

struct ValueDictionary {
    const Type* keyType = nullptr;
    const Type* valueType = nullptr;
    std::vector<std::pair<Value, Value>> entries; // in insertion order

    const Value* Find(const Value& key) const;
    Value* Find(const Value& key);
    void Set(const Value& key, Value value);
    bool Remove(const Value& key);
};

class Value {
public:
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool v) noexcept : data_(v) {}
    Value(std::int32_t v) noexcept : data_(v) {}
    Value(std::int64_t v) noexcept : data_(v) {}
    Value(float v) noexcept : data_(v) {}
    Value(double v) noexcept : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(Json v) : data_(std::move(v)) {}
    Value(Color v) noexcept : data_(v) {}
    Value(Vector2 v) noexcept : data_(v) {}
    Value(Vector3 v) noexcept : data_(v) {}
    Value(Vector4 v) noexcept : data_(v) {}
    Value(Guid v) noexcept : data_(v) {}
    template <class P>
        requires std::is_pointer_v<P>
    Value(P) = delete; // objects go through FromObject, text through std::string

    static Value Char(char32_t c) noexcept;
    static Value Enum(const Type* type, std::int64_t v) noexcept;
    /// The runtime type is looked up; `staticType` serves when the object's class is not registered.
    static Value FromObject(const Object* object, const Type* staticType = nullptr);
    static Value Record(std::shared_ptr<void> data, const Type* type);
    static Value List(std::shared_ptr<ValueList> list);
    static Value NewList(const Type* elementType, std::vector<Value> items = {});
    static Value Dictionary(std::shared_ptr<ValueDictionary> dictionary);
    static Value Box(const Type* type, std::shared_ptr<void> data);
    static Value EventRef(const Object* owner, SceneEventBase* event, const Type* type);

    /// Object and Event values whose object was destroyed read as None.
    ValueKind Kind() const {
        const auto k = static_cast<ValueKind>(data_.index());
        return k == ValueKind::Object || k == ValueKind::Event ? HandleKind(k) : k;
    }
    bool IsNone() const { return Kind() == ValueKind::None; }
    /// An object or event handle whose object has been destroyed (it reads as None); false for a null handle.
    bool IsDestroyed() const;
    bool IsNumber() const;
    /// Registered type of the value; nullptr for None.
    const Type* GetType() const;

    // Strict accessors: the value must be of that kind, else ArgumentError.
    bool AsBool() const;
    char32_t AsChar() const;
    std::int32_t AsInt32() const;
    std::int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Json& AsJson() const;
    Color AsColor() const;
    Vector2 AsVector2() const;
    Vector3 AsVector3() const;
    Vector4 AsVector4() const;
    Guid AsGuid() const;
    std::int64_t EnumValue() const;
    /// nullptr for None (and destroyed objects).
    Object* AsObject() const;
    /// The live object of an object value; nullptr for any other kind, never an error. Inline: member
    /// reads on scene objects start here every frame.
    Object* ObjectOrNull() const noexcept {
        const auto* ref = std::get_if<Ref<Object>>(&data_);
        return ref ? ref->Get() : nullptr;
    }
    bool HoldsObject() const noexcept { return data_.index() == static_cast<std::size_t>(ValueKind::Object); }
    ValueList& AsList() const;
    ValueDictionary& AsDictionary() const;
    const std::shared_ptr<void>& RecordData() const;
    const void* StructData() const;
    /// Makes the boxed data this value's own first, so writes do not reach other copies.
    void* MutableStructData();
    SceneEventBase* AsEvent() const;

    /// Any number kind (not bool, not char) as a double.
    double NumberAsDouble() const;

    /// Pointer to this instance seen as `target` (a base class, an interface), nullptr when it is not one.
    /// Struct instances give their own boxed data; write through MutableInstancePointer.
    void* InstancePointer(const Type* target) const;
    void* MutableInstancePointer(const Type* target);

    /// Typed strict equality: int 7 is not float 7; references by identity unless the type defines equality.
    bool operator==(const Value& other) const;
    std::size_t Hash() const;
    /// Invariant text: "True"/"False", shortest round-trip numbers, the text itself, JSON text, "" for None.
    std::string ToString() const;
    /// The value's JSON form through its type's codec; None gives null.
    Json ToJson() const;

private:
    struct CharBox {
        char32_t c;
        bool operator==(const CharBox&) const = default;
    };
    struct EnumBox {
        std::int64_t v;
        bool operator==(const EnumBox&) const = default;
    };
    // Equality of these is decided in operator== (by type); the variant's own compare is identity.
    struct RecordBox {
        std::shared_ptr<void> p;
        bool operator==(const RecordBox& o) const { return p == o.p; }
    };
    struct StructBox {
        std::shared_ptr<void> p;
        bool operator==(const StructBox& o) const { return p == o.p; }
    };
    struct EventBox {
        Ref<Object> owner;
        SceneEventBase* event;
        bool operator==(const EventBox& o) const { return event == o.event; }
    };
    using Storage = std::variant<std::monostate, bool, CharBox, std::int32_t, std::int64_t, float, double, std::string, Json,
                                 Color, Vector2, Vector3, Vector4, Guid, EnumBox, Ref<Object>, RecordBox,
                                 std::shared_ptr<ValueList>, std::shared_ptr<ValueDictionary>, StructBox, EventBox>;

    // Kind() is the variant's index, so each kind must name its own alternative.
    template <ValueKind K>
    using StorageOf = std::variant_alternative_t<static_cast<std::size_t>(K), Storage>;
    static_assert(std::variant_size_v<Storage> == static_cast<std::size_t>(ValueKind::Event) + 1);
    static_assert(std::is_same_v<StorageOf<ValueKind::None>, std::monostate>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Bool>, bool>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Char>, CharBox>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Int32>, std::int32_t>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Int64>, std::int64_t>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Float>, float>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Double>, double>);
    static_assert(std::is_same_v<StorageOf<ValueKind::String>, std::string>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Json>, Json>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Color>, Color>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Vector2>, Vector2>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Vector3>, Vector3>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Vector4>, Vector4>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Guid>, Guid>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Enum>, EnumBox>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Object>, Ref<Object>>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Record>, RecordBox>);
    static_assert(std::is_same_v<StorageOf<ValueKind::List>, std::shared_ptr<ValueList>>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Dictionary>, std::shared_ptr<ValueDictionary>>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Struct>, StructBox>);
    static_assert(std::is_same_v<StorageOf<ValueKind::Event>, EventBox>);

    [[noreturn]] void WrongKind(ValueKind wanted) const;
    /// Kind of an object or event handle: None once its object is gone.
    ValueKind HandleKind(ValueKind k) const;

    Storage data_;
    const Type* type_ = nullptr; // enums, objects, records, lists, dictionaries, structs, events
};

} // namespace engine::reflect

template <>
struct std::hash<engine::reflect::Value> {
    std::size_t operator()(const engine::reflect::Value& v) const { return v.Hash(); }
};
