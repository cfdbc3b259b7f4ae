/*
 * Answers questions about a runtime type and converts values with it. Name and pointer questions
 * follow the links to element, base and interface types. Method lookups gather their candidates in
 * ForEachOverload, where a declaration nearer the derived type hides a base's version with the
 * same parameters. Creation, comparison, hashing, text and JSON try the function stored on the
 * type first and fall back to behaviour chosen by kind or to Value's own operation. FromJson
 * recurses through element and member types, recognises built-in types by their address in
 * Registry::Builtins, and reports a token that does not fit through Unfit as a ConversionError.
 */
#include "engine/reflect/Type.h"

#include "engine/core/Object.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace engine::reflect {

Value Member::Get(const Value& instance) const {
    if (!get) throw NotSupportedError(name + " cannot be read");
    return get(instance);
}

void Member::Set(Value& instance, const Value& value) const {
    if (!set) throw NotSupportedError(name + " cannot be written");
    set(instance, value);
}

Value Method::Invoke(Value& self, std::span<const Value> args) const {
    // An uninstantiated generic method has no invoke function; calling the empty std::function
    // would throw std::bad_function_call, without the method's name.
    if (!invoke) throw NotSupportedError(name + " is generic; instantiate it first");
    return invoke(self, args);
}

Value Method::Invoke(const Value& self, std::span<const Value> args) const {
    // The copy supplies the mutable lvalue that selects the other overload. Passing self on
    // directly would pick this overload again and recurse without end.
    Value copy = self;
    return Invoke(copy, args);
}

// Lists, dictionaries and events without a name of their own get a composed one. Other unnamed
// types return the empty fullName_.
const std::string& Type::FullName() const {
    if (!fullName_.empty() || (kind_ != Kind::List && kind_ != Kind::Dictionary && kind_ != Kind::Event)) return fullName_;
    // Composed on the first request and then kept, so the returned reference stays usable and a
    // later change to an element's name is not picked up. A null element, key or value type reads
    // as "object".
    if (composedName_.empty()) {
        auto n = [](const Type* t) { return t ? t->FullName() : std::string("object"); };
        if (kind_ == Kind::List) composedName_ = "List<" + n(element_) + ">";
        if (kind_ == Kind::Dictionary) composedName_ = "Dictionary<" + n(key_) + ", " + n(valueType_) + ">";
        if (kind_ == Kind::Event) composedName_ = element_ ? "SceneEvent<" + n(element_) + ">" : "SceneEvent";
    }
    return composedName_;
}

const std::string& Type::SimpleName() const {
    if (!simpleName_.empty()) return simpleName_;
    return FullName();
}

bool Type::IsObjectType() const { return object_; }

bool Type::IsValueType() const {
    if (kind_ == Kind::Basic) return this != Registry::Builtins().string;
    return kind_ == Kind::Enum || kind_ == Kind::Struct;
}

// Climbs from other towards this: its base is tried first, then its interfaces, recursively, so
// interfaces of a base count too. A null other is never assignable, not even to the root type.
bool Type::IsAssignableFrom(const Type* other) const {
    if (!other) return false;
    if (this == other || kind_ == Kind::Object) return true;
    if (other->base_.type && IsAssignableFrom(other->base_.type)) return true;
    for (auto& i : other->interfaces_)
        if (IsAssignableFrom(i.type)) return true;
    return false;
}

// Follows the same links as IsAssignableFrom but carries the pointer along. Upcast must run at
// each step because a base subobject may lie at another address than the derived object, so p
// cannot simply be reinterpreted. The first path that reaches target wins.
void* Type::CastTo(void* p, const Type* target) const {
    if (!p || !target) return nullptr;
    if (this == target || target->kind_ == Kind::Object) return p;
    if (base_.type)
        if (void* q = base_.type->CastTo(base_.upcast(p), target)) return q;
    for (auto& i : interfaces_)
        if (void* q = i.type->CastTo(i.upcast(p), target)) return q;
    return nullptr;
}

const Member* Type::FindField(std::string_view name) const {
    // Starting at the most derived type makes its field hide a base field of the same name.
    for (const Type* t = this; t; t = t->base_.type)
        for (auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const Member* Type::FindProperty(std::string_view name) const {
    for (const Type* t = this; t; t = t->base_.type)
        for (auto& p : t->properties_)
            if (p.name == name) return &p;
    // Interfaces are consulted only after the whole base chain, so a property declared on a class
    // wins over one its interface declares.
    for (auto& i : interfaces_)
        if (auto* p = i.type->FindProperty(name)) return p;
    return nullptr;
}

// Calls f for the visible methods of that name, derived type first, then its bases, then this
// type's own interfaces. The order matters, because an earlier method hides a later one.
void Type::ForEachOverload(std::string_view name, const std::function<void(const Method&)>& f) const {
    std::vector<const Method*> seen;
    auto visit = [&](const Type* t) {
        for (auto& m : t->methods_) {
            if (m.name != name) continue;
            bool hidden = false;
            // An override and the base method it replaces have equal parameter lists; reporting
            // both would make FindMethod see a tie. A generic method does not hide an ordinary
            // one, nor the reverse.
            for (const Method* s : seen)
                if (s->parameters == m.parameters && s->IsGeneric() == m.IsGeneric()) hidden = true;
            if (hidden) continue;
            seen.push_back(&m);
            f(m);
        }
    };
    for (const Type* t = this; t; t = t->base_.type) visit(t);
    for (auto& i : interfaces_) visit(i.type);
}

namespace {
// a at least as specific as b: every parameter of a is accepted by b's.
bool AtLeastAsSpecific(const Method& a, const Method& b) {
    // Both methods must have the same number of parameters, since b is indexed by a's count.
    // FindMethod ensures this by dropping overloads of another length first.
    for (std::size_t i = 0; i < a.parameters.size(); ++i)
        if (!b.parameters[i]->IsAssignableFrom(a.parameters[i])) return false;
    return true;
}
bool Accepts(const Type* parameter, const Type* argument) {
    if (!argument) return !parameter->IsValueType(); // a null argument fits any reference parameter
    return parameter->IsAssignableFrom(argument);
}
} // namespace

// Collects the overloads that accept the arguments, picks a candidate in one pass and checks it
// against the others in a second. A null entry in argumentTypes stands for a null argument. The
// result points into a Type's method list and is not owned by the caller.
const Method* Type::FindMethod(std::string_view name, std::span<const Type* const> argumentTypes) const {
    std::vector<const Method*> fits;
    ForEachOverload(name, [&](const Method& m) {
        if (m.parameters.size() != argumentTypes.size()) return;
        for (std::size_t i = 0; i < argumentTypes.size(); ++i)
            if (!Accepts(m.parameters[i], argumentTypes[i])) return;
        fits.push_back(&m);
    });
    if (fits.empty()) return nullptr;
    const Method* best = fits[0];
    // With f(Base) and f(Derived) and a Derived argument, both fit. If best starts as f(Base),
    // f(Derived) replaces it because Base accepts Derived.
    for (const Method* m : fits)
        if (m != best && AtLeastAsSpecific(*m, *best)) best = m;
    // The first pass compares only with the current best, so it cannot notice unrelated overloads.
    // For two int arguments, f(int, object) and f(object, int) both fit but neither is more
    // specific, and this pass throws.
    for (const Method* m : fits)
        if (m != best && !(AtLeastAsSpecific(*best, *m) && !AtLeastAsSpecific(*m, *best)))
            throw AmbiguityError("Ambiguous match found for " + FullName() + "." + std::string(name));
    return best;
}

const Method* Type::FindMethodWithParameter(std::string_view name, const Type* parameterType) const {
    const Type* args[] = {parameterType};
    return FindMethod(name, args);
}

const Method* Type::FindMethodWithoutParameters(std::string_view name) const { return FindMethod(name, {}); }

const Method* Type::FindMethodByName(std::string_view name) const {
    const Method* found = nullptr;
    int count = 0;
    ForEachOverload(name, [&](const Method& m) {
        if (!found) found = &m;
        // Hidden base versions are not reported by ForEachOverload, so an overridden method still
        // counts once.
        ++count;
    });
    if (count > 1) throw AmbiguityError("Ambiguous match found for " + FullName() + "." + std::string(name));
    return found;
}

std::optional<std::int64_t> Type::ParseEnum(std::string_view text) const {
    for (auto& e : enumEntries_)
        if (e.name == text) return e.value;
    // Names are tried before numbers. A number is accepted without an entry for it, which lets the
    // digits EnumName writes for an unnamed value be read back.
    if (auto n = ParseInteger(text)) return *n;
    return std::nullopt;
}

std::string Type::EnumName(std::int64_t value) const {
    for (auto& e : enumEntries_)
        if (e.value == value) return e.name;
    return std::to_string(value);
}

Value Type::Create() const {
    // A stored factory takes precedence, even for containers. Without one, lists and dictionaries
    // are built from their element, key and value types, and other kinds give None.
    if (factory_) return factory_();
    if (kind_ == Kind::List) return Value::NewList(element_);
    if (kind_ == Kind::Dictionary) {
        auto d = std::make_shared<ValueDictionary>();
        d->keyType = key_;
        d->valueType = valueType_;
        return Value::Dictionary(std::move(d));
    }
    return {};
}

Value Type::BoxEventArgument(const void* argument) const {
    return argument && boxArgument_ ? boxArgument_(argument) : Value();
}

std::unique_ptr<Object> Type::CreateObject() const { return objectFactory_ ? objectFactory_() : nullptr; }

bool Type::Equals(const Value& a, const Value& b) const { return equals_ ? equals_(a, b) : a == b; }

std::size_t Type::Hash(const Value& v) const { return hash_ ? hash_(v) : v.Hash(); }

std::string Type::Text(const Value& v) const { return text_ ? text_(v) : v.ToString(); }

namespace {

[[noreturn]] void Unfit(const Json& token, const Type& t) {
    // The replace handler matters because dump throws on invalid UTF-8 by default, which would
    // hide the ConversionError being built here.
    throw ConversionError("Cannot read " + Excerpt(token.dump(-1, ' ', false, Json::error_handler_t::replace)) + " as " + t.FullName());
}

double Number(const Json& j, const Type& t) {
    if (j.is_number()) return j.get<double>();
    // JSON has no number for NaN and the infinities: they are stored as these texts.
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN" || text == "Infinity" || text == "-Infinity") return *ParseDouble(text);
    }
    Unfit(j, t);
}

template <class I>
I Integer(const Json& j, const Type& t) {
    if (j.is_number_integer()) {
        // The JSON library keeps large positive integers as unsigned. Reading them as int64 first
        // could wrap them to negative numbers, so they are compared as uint64; for int32,
        // 2147483648 exceeds 2147483647 and is refused.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) Unfit(j, t);
            return static_cast<I>(u);
        }
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) Unfit(j, t);
        return static_cast<I>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Whole floats such as 3.0 are accepted, while 3.5 and NaN fail the floor test. The upper
        // bound is written as minus the minimum, 2147483648.0 for int32, because that power of two
        // is exact as a double. The int64 maximum would round up to 2^63 and let that value
        // through.
        if (std::floor(d) != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<I>::min()))
            Unfit(j, t);
        return static_cast<I>(d);
    }
    Unfit(j, t);
}

float Channel(const Json& j, const char* key, float fallback, const Type& t) {
    auto it = j.find(key);
    // Only an absent key gives the fallback. A key that is present with an unsuitable token still
    // fails in Number.
    return it == j.end() ? fallback : static_cast<float>(Number(*it, t));
}

} // namespace

Json Type::ToJson(const Value& v) const {
    if (toJson_) return toJson_(v);
    // The field walk needs both a struct or class type and a boxed struct or record in the value.
    // Anything else is left to Value's own conversion.
    if ((kind_ == Kind::Struct || kind_ == Kind::Class) && (v.Kind() == ValueKind::Struct || v.Kind() == ValueKind::Record)) {
        Json out = Json::object();
        // Includes the fields of base types. Properties are not written, although FromJson accepts
        // them as keys.
        for (const Type* t = this; t; t = t->base_.type)
            for (auto& f : t->fields_)
                if (!f.isStatic && f.CanRead() && !f.event) out[f.name] = f.Get(v).ToJson();
        return out;
    }
    return v.ToJson();
}

Value Type::FromJson(const Json& j) const {
    if (fromJson_) return fromJson_(j);
    const auto& b = Registry::Builtins();
    // Must come before the null test: these two kinds hold the token itself, so a null token is
    // wrapped here instead of becoming None.
    if (kind_ == Kind::Json || kind_ == Kind::Object) return Value(j);
    if (j.is_null() && !IsValueType()) return {};
    if (this == b.boolean) {
        if (!j.is_boolean()) Unfit(j, *this);
        return Value(j.get<bool>());
    }
    if (this == b.int32) return Value(Integer<std::int32_t>(j, *this));
    if (this == b.int64) return Value(Integer<std::int64_t>(j, *this));
    if (this == b.single) {
        const double d = Number(j, *this);
        // Rejects finite doubles beyond float's range, such as 1e300, which would otherwise not
        // survive the narrowing. NaN and the infinities pass, since float can hold them.
        if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max()) Unfit(j, *this);
        return Value(static_cast<float>(d));
    }
    if (this == b.dbl) return Value(Number(j, *this));
    if (this == b.string) {
        if (!j.is_string()) Unfit(j, *this);
        return Value(j.get<std::string>());
    }
    if (this == b.character) {
        if (!j.is_string() || j.get_ref<const std::string&>().size() != 1) Unfit(j, *this);
        // The cast through unsigned char keeps bytes above 127 positive; where char is signed,
        // they would otherwise widen to huge code points.
        return Value::Char(static_cast<unsigned char>(j.get_ref<const std::string&>()[0]));
    }
    if (this == b.guid) {
        if (j.is_null()) return Value(Guid{});
        if (!j.is_string()) Unfit(j, *this);
        auto g = Guid::Parse(j.get_ref<const std::string&>());
        if (!g) Unfit(j, *this);
        return Value(*g);
    }
    if (this == b.color) {
        if (!j.is_object()) Unfit(j, *this);
        // Absent colour channels are 0 but absent alpha is 1, so {"r": 1} reads as opaque red.
        return Value(Color(Channel(j, "r", 0, *this), Channel(j, "g", 0, *this), Channel(j, "b", 0, *this), Channel(j, "a", 1, *this)));
    }
    if (this == b.vector2 || this == b.vector3 || this == b.vector4) {
        if (!j.is_object()) Unfit(j, *this);
        // All four channels are read before the size is considered, so a "w" that is not a number
        // makes even a Vector2 fail.
        const float x = Channel(j, "x", 0, *this), y = Channel(j, "y", 0, *this), z = Channel(j, "z", 0, *this), w = Channel(j, "w", 0, *this);
        if (this == b.vector2) return Value(Vector2(x, y));
        if (this == b.vector3) return Value(Vector3(x, y, z));
        return Value(Vector4(x, y, z, w));
    }
    if (kind_ == Kind::Enum) {
        if (j.is_number_integer()) return Value::Enum(this, j.get<std::int64_t>());
        if (j.is_string())
            if (auto n = ParseEnum(j.get_ref<const std::string&>())) return Value::Enum(this, *n);
        Unfit(j, *this);
    }
    if (kind_ == Kind::List) {
        if (!j.is_array()) Unfit(j, *this);
        std::vector<Value> items;
        // Without an element type the raw JSON tokens become the items.
        for (auto& e : j) items.push_back(element_ ? element_->FromJson(e) : Value(e));
        return Value::NewList(element_, std::move(items));
    }
    if (kind_ == Kind::Dictionary) {
        if (!j.is_object()) Unfit(j, *this);
        Value d = Create();
        for (auto it = j.begin(); it != j.end(); ++it)
            d.AsDictionary().Set(Value(it.key()), valueType_ ? valueType_->FromJson(*it) : Value(*it));
        return d;
    }
    // Engine objects are excluded because CanCreate also counts the object factory, which Create
    // does not use. Members absent from the token keep the defaults that Create gave them.
    if ((kind_ == Kind::Struct || kind_ == Kind::Class) && !object_ && CanCreate()) {
        if (!j.is_object()) Unfit(j, *this);
        Value out = Create();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Member* m = FindField(it.key());
            if (!m) m = FindProperty(it.key());
            // Unknown keys and members that are read-only or static are skipped without an error,
            // so a token with extra keys still loads.
            if (!m || !m->CanWrite() || m->isStatic) continue;
            m->Set(out, m->type->FromJson(*it));
        }
        return out;
    }
    Unfit(j, *this);
}

} // namespace engine::reflect
