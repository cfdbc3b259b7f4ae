/*
 * Builds, inspects, compares, hashes and prints a dynamic value held as a tagged variant (data_)
 * plus a type pointer (type_) for kinds the tag alone does not describe. Factory functions fill
 * both members, and a null payload yields None. Later operations branch mainly on Kind(), which
 * turns a handle to a destroyed object into None, so a value's kind can change without the value
 * being touched. Equality, hashing, text, JSON and casts defer to the hooks of type_ where it has
 * them. operator== and Hash() have to be changed together, since equal values must hash alike.
 */
#include "engine/reflect/Value.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"

#include <cmath>
#include <functional>

namespace engine::reflect {

// The table is indexed by the enum's number, so its order must match ValueKind's declaration: List
// is 17 in both. A new kind needs its name at the same position.
std::string_view KindName(ValueKind kind) {
    static constexpr std::string_view kNames[] = {"None",   "Bool",    "Char",    "Int32",   "Int64", "Float", "Double",
                                                  "String", "Json",    "Color",   "Vector2", "Vector3", "Vector4", "Guid",
                                                  "Enum",   "Object",  "Record",  "List",    "Dictionary", "Struct", "Event"};
    return kNames[static_cast<std::size_t>(kind)];
}

// Linear scan with Value's strict equality, so an Int32 7 key is not found by an Int64 7. The
// pointer leads into the entries vector and is good only until an entry is added or removed.
const Value* ValueDictionary::Find(const Value& key) const {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

Value* ValueDictionary::Find(const Value& key) {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

// Keeps keys unique: a known key has its value replaced in place, keeping its position and its
// stored key, and a new one goes to the end. This is what preserves insertion order.
void ValueDictionary::Set(const Value& key, Value value) {
    if (Value* v = Find(key)) {
        *v = std::move(value);
    } else {
        entries.emplace_back(key, std::move(value));
    }
}

bool ValueDictionary::Remove(const Value& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop has to be left at once. One removal is
            // enough as long as entries were added through Set.
            entries.erase(it);
            return true;
        }
    return false;
}

Value Value::Char(char32_t c) noexcept {
    Value v;
    v.data_ = CharBox{c};
    return v;
}

// The number alone does not identify an enum value: type_ takes part in equality and hashing and
// supplies the name in ToString.
Value Value::Enum(const Type* type, std::int64_t n) noexcept {
    Value v;
    v.data_ = EnumBox{n};
    v.type_ = type;
    return v;
}

// A null object gives a plain None that does not remember staticType. The handle drops the const
// of the argument, so AsObject later hands out a mutable pointer.
Value Value::FromObject(const Object* object, const Type* staticType) {
    Value v;
    if (!object) return v;
    v.data_ = Ref<Object>(const_cast<Object*>(object));
    const Type* rt = Registry::RuntimeType(object);
    // The most derived registered type wins, so a value made through a base class pointer still
    // reports its real class.
    v.type_ = rt ? rt : staticType;
    return v;
}

// Copies of the value share the same data, and unlike a boxed struct it is not cloned on write.
Value Value::Record(std::shared_ptr<void> data, const Type* type) {
    Value v;
    if (!data) return v;
    v.data_ = RecordBox{std::move(data)};
    v.type_ = type;
    return v;
}

Value Value::List(std::shared_ptr<ValueList> list) {
    Value v;
    if (!list) return v;
    // Reads the element type through the pointer, so it must run before the next statement moves
    // the pointer away.
    v.type_ = Registry::ListOf(list->elementType);
    v.data_ = std::move(list);
    return v;
}

Value Value::NewList(const Type* elementType, std::vector<Value> items) {
    auto l = std::make_shared<ValueList>();
    l->elementType = elementType;
    l->items = std::move(items);
    return List(std::move(l));
}

Value Value::Dictionary(std::shared_ptr<ValueDictionary> dictionary) {
    Value v;
    if (!dictionary) return v;
    // As in List, the key and value types have to be read before the dictionary pointer is moved
    // into data_.
    v.type_ = Registry::DictionaryOf(dictionary->keyType, dictionary->valueType);
    v.data_ = std::move(dictionary);
    return v;
}

// Copying the resulting value copies only the pointer. MutableStructData separates the copies when
// one of them is about to be written.
Value Value::Box(const Type* type, std::shared_ptr<void> data) {
    Value v;
    if (!data) return v;
    v.data_ = StructBox{std::move(data)};
    v.type_ = type;
    return v;
}

// Only a null event gives None. The owner is kept as a handle beside the raw event address,
// because its lifetime decides whether that address may still be used.
Value Value::EventRef(const Object* owner, SceneEventBase* event, const Type* type) {
    Value v;
    if (!event) return v;
    v.data_ = EventBox{Ref<Object>(const_cast<Object*>(owner)), event};
    v.type_ = type;
    return v;
}

// Called by Kind() for the two handle kinds. An object handle reads as None both when it was null
// from the start and when its object is gone.
ValueKind Value::HandleKind(ValueKind k) const {
    if (k == ValueKind::Object && !std::get<Ref<Object>>(data_)) return ValueKind::None;
    if (k == ValueKind::Event) {
        auto& e = std::get<EventBox>(data_);
        // Generation 0 marks a handle that was never set, so an event without an owner stays an
        // Event. Only an owner that once existed and no longer resolves turns it into None.
        if (e.owner.Id().generation != 0 && !e.owner) return ValueKind::None;
    }
    return k;
}

// Looks at the stored alternative directly, since Kind() already answers None here and cannot tell
// a destroyed object from a value that was empty all along.
bool Value::IsDestroyed() const {
    if (const auto* ref = std::get_if<Ref<Object>>(&data_)) return ref->Id().generation != 0 && !*ref;
    if (const auto* e = std::get_if<EventBox>(&data_)) return e->owner.Id().generation != 0 && !e->owner;
    return false;
}

// Enums, and numbers wrapped in a Json value, do not count. The four kinds accepted here are the
// ones NumberAsDouble can convert.
bool Value::IsNumber() const {
    switch (Kind()) {
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Float:
    case ValueKind::Double:
        return true;
    default:
        return false;
    }
}

const Type* Value::GetType() const {
    // Handles come first: a binding asks this of its source and target every frame.
    if (const auto* ref = std::get_if<Ref<Object>>(&data_)) return !ref->Get() ? nullptr : type_ ? type_ : Registry::Builtins().object;
    // From here on the value is not an object handle. An event whose owner is gone still arrives,
    // and leaves through the None case.
    const auto& b = Registry::Builtins();
    switch (Kind()) {
    case ValueKind::None: return nullptr;
    case ValueKind::Bool: return b.boolean;
    case ValueKind::Char: return b.character;
    case ValueKind::Int32: return b.int32;
    case ValueKind::Int64: return b.int64;
    case ValueKind::Float: return b.single;
    case ValueKind::Double: return b.dbl;
    case ValueKind::String: return b.string;
    case ValueKind::Json: return b.json;
    case ValueKind::Color: return b.color;
    case ValueKind::Vector2: return b.vector2;
    case ValueKind::Vector3: return b.vector3;
    case ValueKind::Vector4: return b.vector4;
    case ValueKind::Guid: return b.guid;
    // Enums, records, lists, dictionaries, structs and events carry their own type_, and fall back
    // to the general object type when it is null.
    default: return type_ ? type_ : b.object;
    }
}

// Always throws, which is why NumberAsDouble can end in this call without returning a value. A
// destroyed handle is reported as None in the message.
void Value::WrongKind(ValueKind wanted) const {
    throw ArgumentError("expected a value of kind " + std::string(KindName(wanted)) + ", got " + std::string(KindName(Kind())));
}

// The kind is tested before Expr runs, so a mismatch raises ArgumentError instead of the variant's
// own exception. Going through Kind() also makes AsEvent refuse an event whose owner was
// destroyed.
#define ZS_ACCESSOR(Name, CppType, KindName_, Expr)                         \
    CppType Value::Name() const {                                           \
        if (Kind() != ValueKind::KindName_) WrongKind(ValueKind::KindName_); \
        return Expr;                                                        \
    }
// Accessors that return a reference to text, JSON or record data point into this value, so the
// reference must not outlive it or a new assignment to it. AsList and AsDictionary refer to the
// shared container, and changes made through them show in every copy.
ZS_ACCESSOR(AsBool, bool, Bool, std::get<bool>(data_))
ZS_ACCESSOR(AsChar, char32_t, Char, std::get<CharBox>(data_).c)
ZS_ACCESSOR(AsInt32, std::int32_t, Int32, std::get<std::int32_t>(data_))
ZS_ACCESSOR(AsInt64, std::int64_t, Int64, std::get<std::int64_t>(data_))
ZS_ACCESSOR(AsFloat, float, Float, std::get<float>(data_))
ZS_ACCESSOR(AsDouble, double, Double, std::get<double>(data_))
ZS_ACCESSOR(AsString, const std::string&, String, std::get<std::string>(data_))
ZS_ACCESSOR(AsJson, const Json&, Json, std::get<Json>(data_))
ZS_ACCESSOR(AsColor, Color, Color, std::get<Color>(data_))
ZS_ACCESSOR(AsVector2, Vector2, Vector2, std::get<Vector2>(data_))
ZS_ACCESSOR(AsVector3, Vector3, Vector3, std::get<Vector3>(data_))
ZS_ACCESSOR(AsVector4, Vector4, Vector4, std::get<Vector4>(data_))
ZS_ACCESSOR(AsGuid, Guid, Guid, std::get<Guid>(data_))
ZS_ACCESSOR(EnumValue, std::int64_t, Enum, std::get<EnumBox>(data_).v)
ZS_ACCESSOR(AsList, ValueList&, List, *std::get<std::shared_ptr<ValueList>>(data_))
ZS_ACCESSOR(AsDictionary, ValueDictionary&, Dictionary, *std::get<std::shared_ptr<ValueDictionary>>(data_))
ZS_ACCESSOR(RecordData, const std::shared_ptr<void>&, Record, std::get<RecordBox>(data_).p)
ZS_ACCESSOR(StructData, const void*, Struct, std::get<StructBox>(data_).p.get())
ZS_ACCESSOR(AsEvent, SceneEventBase*, Event, std::get<EventBox>(data_).event)
#undef ZS_ACCESSOR

Object* Value::AsObject() const {
    const auto k = Kind();
    // None is accepted rather than refused, so callers get nullptr for an empty value and for a
    // destroyed object, while a string or number still throws.
    if (k == ValueKind::None) return nullptr;
    if (k != ValueKind::Object) WrongKind(ValueKind::Object);
    return std::get<Ref<Object>>(data_).Get();
}

// Copy on write. With two copies of a value the use count is 2: the first write clones the data
// and leaves the other copy as sole owner, so that one's later write happens in place. A pointer
// taken from StructData before this call may still refer to the old box.
void* Value::MutableStructData() {
    if (Kind() != ValueKind::Struct) WrongKind(ValueKind::Struct);
    auto& box = std::get<StructBox>(data_);
    if (box.p.use_count() > 1 && type_ && type_->clone_) box.p = type_->clone_(box.p.get());
    return box.p.get();
}

// Int32 and Float convert exactly. An Int64 beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
double Value::NumberAsDouble() const {
    switch (Kind()) {
    case ValueKind::Int32: return std::get<std::int32_t>(data_);
    case ValueKind::Int64: return static_cast<double>(std::get<std::int64_t>(data_));
    case ValueKind::Float: return std::get<float>(data_);
    case ValueKind::Double: return std::get<double>(data_);
    default: WrongKind(ValueKind::Double);
    }
}

void* Value::InstancePointer(const Type* target) const {
    if (!target) return nullptr;
    // An object handle is resolved once here: member reads and writes on scene objects come this way.
    if (const auto* ref = std::get_if<Ref<Object>>(&data_)) {
        Object* o = ref->Get();
        // A target of the general object kind takes the Object pointer as it is, while a concrete
        // class needs fromObject_ to turn it into a pointer of that class. The reflect:: prefix is
        // required because plain Kind names the member function here.
        if (!o || target->GetKind() == reflect::Kind::Object) return o;
        return target->fromObject_ ? target->fromObject_(o) : nullptr;
    }
    switch (Kind()) {
    case ValueKind::Record:
        return type_ ? type_->CastTo(std::get<RecordBox>(data_).p.get(), target) : nullptr;
    case ValueKind::Struct:
        return type_ ? type_->CastTo(std::get<StructBox>(data_).p.get(), target) : nullptr;
    case ValueKind::None:
        return nullptr;
    default: {
        const Type* own = GetType();
        // Built-in kinds have no base classes to cast to, so the target must be the exact type or
        // the general object type.
        if (own != target && target->GetKind() != reflect::Kind::Object) return nullptr;
        // Gives the address of the storage inside this value, valid only while the value lives and
        // keeps its kind. For a list or dictionary that is the address of the shared_ptr, not of
        // the container.
        return std::visit([](auto& x) -> void* { return const_cast<void*>(static_cast<const void*>(&x)); }, data_);
    }
    }
}

void* Value::MutableInstancePointer(const Type* target) {
    // Must come before the lookup: unsharing may replace the box, and a pointer fetched earlier
    // would lead to data still seen by other copies.
    if (std::holds_alternative<StructBox>(data_)) MutableStructData();
    return InstancePointer(target);
}

bool Value::operator==(const Value& o) const {
    const auto k = Kind();
    if (k != o.Kind()) return false;
    switch (k) {
    // Handles to two different destroyed objects both read as None and therefore compare equal, to
    // each other and to an empty value.
    case ValueKind::None: return true;
    case ValueKind::Float: {
        const float a = std::get<float>(data_), b = std::get<float>(o.data_);
        // NaN equals NaN here, unlike in plain C++, so that a NaN key can be found again in a
        // dictionary.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case ValueKind::Double: {
        const double a = std::get<double>(data_), b = std::get<double>(o.data_);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case ValueKind::Json: return JsonEquals(std::get<Json>(data_), std::get<Json>(o.data_));
    case ValueKind::Enum: return type_ == o.type_ && std::get<EnumBox>(data_) == std::get<EnumBox>(o.data_);
    // Compares handle ids, index and generation together, without touching the objects.
    case ValueKind::Object: return std::get<Ref<Object>>(data_).Id() == std::get<Ref<Object>>(o.data_).Id();
    case ValueKind::Record: {
        // The type's own equality is used only when both sides have the same type. Otherwise two
        // records are equal only if they share the same data.
        if (type_ && type_ == o.type_ && type_->equals_) return type_->equals_(*this, o);
        return std::get<RecordBox>(data_).p == std::get<RecordBox>(o.data_).p;
    }
    case ValueKind::Struct: {
        if (type_ != o.type_) return false;
        if (type_ && type_->equals_) return type_->equals_(*this, o);
        // A struct without its own equality compares by its registered fields.
        return std::get<StructBox>(data_).p == std::get<StructBox>(o.data_).p ||
               (type_ && JsonEquals(type_->ToJson(*this), type_->ToJson(o)));
    }
    case ValueKind::List: return std::get<std::shared_ptr<ValueList>>(data_) == std::get<std::shared_ptr<ValueList>>(o.data_);
    case ValueKind::Dictionary:
        return std::get<std::shared_ptr<ValueDictionary>>(data_) == std::get<std::shared_ptr<ValueDictionary>>(o.data_);
    case ValueKind::Event: return std::get<EventBox>(data_).event == std::get<EventBox>(o.data_).event;
    // The remaining kinds, such as text, integers, colours and vectors, use the equality of the
    // stored C++ type.
    default: return data_ == o.data_;
    }
}

namespace {
// Depends on argument order, so swapping x and y of a vector normally changes the hash.
std::size_t Mix(std::size_t a, std::size_t b) { return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2)); }
std::size_t HashJson(const Json& j) {
    // Consistent with JsonEquals: object keys in any order.
    switch (j.type()) {
    case Json::value_t::object: {
        std::size_t h = 7;
        // Adding is commutative, so the sum is the same whatever order the members are visited in.
        // Each key is mixed with its own value first, which keeps {"a":1,"b":2} apart from
        // {"a":2,"b":1}.
        for (auto it = j.begin(); it != j.end(); ++it) h += Mix(std::hash<std::string>{}(it.key()), HashJson(*it));
        return h;
    }
    case Json::value_t::array: {
        std::size_t h = 11;
        // Array elements are chained instead of summed, because their order matters to equality.
        for (auto& e : j) h = Mix(h, HashJson(e));
        return h;
    }
    default: return Mix(static_cast<std::size_t>(j.type()), std::hash<std::string>{}(j.dump()));
    }
}
} // namespace

std::size_t Value::Hash() const {
    const auto k = Kind();
    // The kind seeds the hash, so Int32 7 and Int64 7, which are unequal, also tend to hash
    // differently.
    std::size_t h = static_cast<std::size_t>(k);
    switch (k) {
    // A destroyed handle lands here too, so the hash of an object value changes when its object
    // dies. A stored hash must not be relied on past that point.
    case ValueKind::None: return 0;
    case ValueKind::Bool: return Mix(h, std::get<bool>(data_));
    case ValueKind::Char: return Mix(h, std::get<CharBox>(data_).c);
    case ValueKind::Int32: return Mix(h, std::hash<std::int32_t>{}(std::get<std::int32_t>(data_)));
    case ValueKind::Int64: return Mix(h, std::hash<std::int64_t>{}(std::get<std::int64_t>(data_)));
    case ValueKind::Float: {
        const float f = std::get<float>(data_);
        // NaN has many bit patterns that all compare equal in operator==, so they share one fixed
        // input.
        return Mix(h, std::isnan(f) ? 1 : std::hash<float>{}(f));
    }
    case ValueKind::Double: {
        const double d = std::get<double>(data_);
        return Mix(h, std::isnan(d) ? 1 : std::hash<double>{}(d));
    }
    case ValueKind::String: return Mix(h, std::hash<std::string>{}(std::get<std::string>(data_)));
    case ValueKind::Json: return Mix(h, HashJson(std::get<Json>(data_)));
    case ValueKind::Color: {
        auto c = std::get<Color>(data_);
        for (float f : {c.r, c.g, c.b, c.a}) h = Mix(h, std::hash<float>{}(f));
        return h;
    }
    case ValueKind::Vector2: {
        auto v = std::get<Vector2>(data_);
        return Mix(Mix(h, std::hash<float>{}(v.x)), std::hash<float>{}(v.y));
    }
    case ValueKind::Vector3: {
        auto v = std::get<Vector3>(data_);
        return Mix(Mix(Mix(h, std::hash<float>{}(v.x)), std::hash<float>{}(v.y)), std::hash<float>{}(v.z));
    }
    case ValueKind::Vector4: {
        auto v = std::get<Vector4>(data_);
        for (float f : {v.x, v.y, v.z, v.w}) h = Mix(h, std::hash<float>{}(f));
        return h;
    }
    case ValueKind::Guid: {
        for (auto b : std::get<Guid>(data_).bytes) h = Mix(h, b);
        return h;
    }
    case ValueKind::Enum: return Mix(Mix(h, std::hash<const void*>{}(type_)), std::hash<std::int64_t>{}(std::get<EnumBox>(data_).v));
    case ValueKind::Object: {
        auto id = std::get<Ref<Object>>(data_).Id();
        return Mix(Mix(h, id.index), id.generation);
    }
    case ValueKind::Record:
        if (type_ && type_->hash_) return type_->hash_(*this);
        // The type defines equality but no hash, so only the type is hashed. Values that are equal
        // then agree, at the price of all records of that type colliding; hashing the address
        // would break the agreement.
        if (type_ && type_->equals_) return Mix(h, std::hash<const void*>{}(type_));
        return Mix(h, std::hash<const void*>{}(std::get<RecordBox>(data_).p.get()));
    case ValueKind::Struct:
        if (type_ && type_->hash_) return type_->hash_(*this);
        if (type_ && type_->equals_) return Mix(h, std::hash<const void*>{}(type_));
        // Matches the field comparison in operator==: structs with equal JSON forms get equal
        // hashes even when their boxes differ.
        return type_ ? Mix(h, HashJson(type_->ToJson(*this))) : h;
    case ValueKind::List: return Mix(h, std::hash<const void*>{}(std::get<std::shared_ptr<ValueList>>(data_).get()));
    case ValueKind::Dictionary: return Mix(h, std::hash<const void*>{}(std::get<std::shared_ptr<ValueDictionary>>(data_).get()));
    case ValueKind::Event: return Mix(h, std::hash<const void*>{}(std::get<EventBox>(data_).event));
    }
    return h;
}

namespace {
// Encodes one code point as one to four bytes: a lead byte that shows the length, then six bits
// per following byte. U+20AC takes the three-byte branch: 0x20AC >> 12 is 2, giving E2, and the
// remaining bits give 82 and AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
// Joins the numbers as prefix(a, b, ...), for instance RGBA(r, g, b, a) for a colour and (x, y)
// for a Vector2.
std::string Floats(std::initializer_list<float> fs, const char* prefix) {
    std::string out = prefix;
    out += '(';
    bool first = true;
    for (float f : fs) {
        if (!first) out += ", ";
        out += FormatNumber(f, true);
        first = false;
    }
    return out + ')';
}
// Goes through the float's short text so that 0.1f is written as 0.1. Widening it directly to
// double would give 0.10000000149011612.
Json FloatJson(float f) {
    // Infinity and NaN leave here, because the line below dereferences the parse result without
    // testing it.
    if (!std::isfinite(f)) return NumberJson(f);
    return Json(*ParseDouble(FormatNumber(f, true)));
}
} // namespace

std::string Value::ToString() const {
    switch (Kind()) {
    case ValueKind::None: return {};
    case ValueKind::Bool: return std::get<bool>(data_) ? "True" : "False";
    case ValueKind::Char: {
        std::string s;
        AppendUtf8(s, std::get<CharBox>(data_).c);
        return s;
    }
    case ValueKind::Int32: return std::to_string(std::get<std::int32_t>(data_));
    case ValueKind::Int64: return std::to_string(std::get<std::int64_t>(data_));
    case ValueKind::Float: return FormatNumber(std::get<float>(data_), true);
    case ValueKind::Double: return FormatNumber(std::get<double>(data_));
    case ValueKind::String: return std::get<std::string>(data_);
    case ValueKind::Json: {
        auto& j = std::get<Json>(data_);
        // A JSON string gives its bare content without quotes, while other JSON is written as JSON
        // text.
        return j.is_string() ? j.get<std::string>() : j.dump();
    }
    case ValueKind::Color: {
        auto c = std::get<Color>(data_);
        return Floats({c.r, c.g, c.b, c.a}, "RGBA");
    }
    case ValueKind::Vector2: {
        auto v = std::get<Vector2>(data_);
        return Floats({v.x, v.y}, "");
    }
    case ValueKind::Vector3: {
        auto v = std::get<Vector3>(data_);
        return Floats({v.x, v.y, v.z}, "");
    }
    case ValueKind::Vector4: {
        auto v = std::get<Vector4>(data_);
        return Floats({v.x, v.y, v.z, v.w}, "");
    }
    case ValueKind::Guid: return std::get<Guid>(data_).ToString();
    case ValueKind::Enum: return type_ ? type_->EnumName(std::get<EnumBox>(data_).v) : std::to_string(std::get<EnumBox>(data_).v);
    case ValueKind::Object: {
        Object* o = std::get<Ref<Object>>(data_).Get();
        std::string name;
        // The handle is live at this point, since Kind() would have reported None otherwise. A
        // component has its owner's name printed, followed by the component's own type.
        if (auto* so = dynamic_cast<SceneObject*>(o)) name = so->Name();
        else if (auto* c = dynamic_cast<Component*>(o)) name = c->Owner()->Name();
        return name + " (" + (type_ ? type_->FullName() : std::string("Object")) + ")";
    }
    case ValueKind::Record:
    case ValueKind::Struct:
        if (type_ && type_->text_) return type_->text_(*this);
        return type_ ? type_->FullName() : std::string();
    // Lists, dictionaries and events print only their type name, never their contents.
    default: return type_ ? type_->FullName() : std::string();
    }
}

Json Value::ToJson() const {
    switch (Kind()) {
    case ValueKind::None: return nullptr;
    case ValueKind::Bool: return std::get<bool>(data_);
    case ValueKind::Char: return ToString();
    case ValueKind::Int32: return std::get<std::int32_t>(data_);
    case ValueKind::Int64: return std::get<std::int64_t>(data_);
    case ValueKind::Float: return FloatJson(std::get<float>(data_));
    case ValueKind::Double: {
        const double d = std::get<double>(data_);
        return NumberJson(d);
    }
    case ValueKind::String: return std::get<std::string>(data_);
    case ValueKind::Json: return std::get<Json>(data_);
    case ValueKind::Color: {
        auto c = std::get<Color>(data_);
        return Json{{"r", FloatJson(c.r)}, {"g", FloatJson(c.g)}, {"b", FloatJson(c.b)}, {"a", FloatJson(c.a)}};
    }
    case ValueKind::Vector2: {
        auto v = std::get<Vector2>(data_);
        return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}};
    }
    case ValueKind::Vector3: {
        auto v = std::get<Vector3>(data_);
        return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
    }
    case ValueKind::Vector4: {
        auto v = std::get<Vector4>(data_);
        return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}, {"w", FloatJson(v.w)}};
    }
    case ValueKind::Guid: return std::get<Guid>(data_).ToString();
    // Enums are written as their number, whereas ToString prefers the name.
    case ValueKind::Enum: return std::get<EnumBox>(data_).v;
    case ValueKind::Record:
    case ValueKind::Struct: return type_ ? type_->ToJson(*this) : Json();
    case ValueKind::List: {
        // Starting from an explicit array makes an empty list come out as [] instead of null; the
        // dictionary case does the same with {}.
        Json out = Json::array();
        for (auto& e : AsList().items) out.push_back(e.ToJson());
        return out;
    }
    case ValueKind::Dictionary: {
        Json out = Json::object();
        // JSON keys must be text, so keys go through ToString. Distinct keys with the same text,
        // such as Int32 1 and the string "1", end up as one member holding the later entry's
        // value.
        for (auto& [k, v] : AsDictionary().entries) out[k.ToString()] = v.ToJson();
        return out;
    }
    default: return nullptr; // objects and events have no JSON form of their own
    }
}

} // namespace engine::reflect
