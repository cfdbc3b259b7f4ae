/*
 * Turns a Value of one reflected type into another by trying a fixed series of routes, where the
 * first one that applies decides the outcome. TryConvert does the work and reports failure as
 * nullopt; Convert wraps it and turns that nullopt into a log line and an exception. Basic pairs
 * go to BasicToBasic, which branches on the target type first and the source second, using the
 * small helpers for trimming, parsing and range checks. FindFieldConversion is a separate shortcut
 * past Value, handing out function pointers from a table that is built on first use and then only
 * read.
 */
#include "engine/reflect/Convert.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine::reflect {
namespace {

// Accepts null because a value's runtime type may be missing.
bool IsBasic(const Type* t) { return t && t->GetKind() == Kind::Basic; }

// The result is a view into the caller's text, so it must not outlive it. Text of nothing but
// these four characters becomes empty, which ParseDouble and ParseInteger refuse.
std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Folds only A to Z, whatever the locale; enough for the ASCII words it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

/// One code point from UTF-8 text that holds exactly one.
std::optional<char32_t> SingleCodePoint(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[0]);
    // The lead byte's high bits give the length: 110 means two bytes, 1110 three, 11110 four.
    // Anything else above 0x7F, such as a stray continuation byte, gives 0 and fails.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || s.size() != len) return std::nullopt;
    // Keeps the payload bits of the lead byte; each later byte adds six more. For the bytes C3 A9
    // the length is 2, c starts as 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b >> 6) != 2) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

/// A number that must become an integer in [lo, hi]: rounded half to even.
template <class I>
std::optional<I> ToInteger(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    // Rounding comes before the range check, so for int32 2147483647.4 becomes 2147483647 and
    // passes, while 2147483647.5 becomes 2147483648 and fails. 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d); // the default rounding mode: to nearest, halves to even
    // The upper bound is written as -min, a power of two that a double holds exactly. The int64
    // maximum has no exact double; it would round up to 2^63 and let that value through to an
    // overflowing cast.
    if (r < static_cast<double>(std::numeric_limits<I>::min()) || r >= -static_cast<double>(std::numeric_limits<I>::min()))
        return std::nullopt;
    return static_cast<I>(r);
}

// The common step towards integers and reals: nullopt means the text did not parse or the value is
// not numeric.
std::optional<double> AsNumber(const Value& v, const BuiltinTypes& b, const Type* from) {
    if (from == b.boolean) return v.AsBool() ? 1.0 : 0.0;
    if (from == b.string) return ParseDouble(TrimSpace(v.AsString()));
    if (v.IsNumber()) return v.NumberAsDouble();
    return std::nullopt;
}

// `from` must be the value's runtime type, as TryConvert passes it, because it selects which As...
// accessor is called.
std::optional<Value> BasicToBasic(const Value& v, const Type* from, const Type* to) {
    const auto& b = Registry::Builtins();
    if (to == b.string) return Value(v.ToString());
    if (to == b.boolean) {
        if (from == b.string) {
            // Text such as "1" or "yes" fails here, although the number 1 converts to true below.
            const auto s = TrimSpace(v.AsString());
            if (EqualsIgnoreCase(s, "True")) return Value(true);
            if (EqualsIgnoreCase(s, "False")) return Value(false);
            return std::nullopt;
        }
        if (v.IsNumber()) return Value(v.NumberAsDouble() != 0);
        return std::nullopt;
    }
    if (to == b.character) {
        if (from == b.string) {
            // The text is not trimmed, so a single space is a valid character, while "ab" and
            // empty text fail.
            if (auto c = SingleCodePoint(v.AsString())) return Value::Char(*c);
            return std::nullopt;
        }
        if (from == b.int32 || from == b.int64) {
            const auto n = from == b.int32 ? v.AsInt32() : v.AsInt64();
            // Integers reach only code points up to 0xFFFF; 65536 fails. Text has no such limit,
            // since a four-byte sequence passes SingleCodePoint.
            if (n < 0 || n > 0xFFFF) return std::nullopt;
            return Value::Char(static_cast<char32_t>(n));
        }
        return std::nullopt;
    }
    if (to == b.int32 || to == b.int64) {
        // A character becomes its code, so 'A' gives 65, not a parsed digit.
        if (from == b.character) {
            const auto c = static_cast<std::int64_t>(v.AsChar());
            return to == b.int32 ? Value(static_cast<std::int32_t>(c)) : Value(c);
        }
        if (from == b.string) {
            // Text must hold an integer; "2.5" is not one.
            auto n = ParseInteger(TrimSpace(v.AsString()));
            if (!n) return std::nullopt;
            if (to == b.int32) {
                if (*n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
                return Value(static_cast<std::int32_t>(*n));
            }
            return Value(static_cast<std::int64_t>(*n));
        }
        // Integer pairs stay in integer arithmetic. A detour through double would lose exactness
        // for int64 values beyond 2^53.
        if (from == b.int64 && to == b.int32) {
            const auto n = v.AsInt64();
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
            return Value(static_cast<std::int32_t>(n));
        }
        if (from == b.int32 && to == b.int64) return Value(static_cast<std::int64_t>(v.AsInt32()));
        // What remains is mainly booleans and reals: true gives 1, and reals are rounded by
        // ToInteger.
        auto d = AsNumber(v, b, from);
        if (!d) return std::nullopt;
        if (to == b.int32) {
            auto n = ToInteger<std::int32_t>(*d);
            return n ? std::optional<Value>(Value(*n)) : std::nullopt;
        }
        auto n = ToInteger<std::int64_t>(*d);
        return n ? std::optional<Value>(Value(*n)) : std::nullopt;
    }
    if (to == b.single || to == b.dbl) {
        if (from == b.character) return std::nullopt;
        auto d = AsNumber(v, b, from);
        if (!d) return std::nullopt;
        if (to == b.dbl) return Value(*d);
        // A finite number too large for float, such as 1e39, fails instead of turning into
        // infinity. NaN and the infinities skip this test and are kept as they are.
        if (std::isfinite(*d) && std::abs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
        return Value(static_cast<float>(*d));
    }
    return std::nullopt;
}

// Prefers an equal simple name over type compatibility: a later component with the right name
// beats an earlier one that is merely assignable. The first assignable component is the fallback,
// and null means neither was found.
const Component* ComponentByName(const SceneObject* o, const Type* to) {
    const Component* assignable = nullptr;
    for (auto& c : o->Components()) {
        const Type* t = Registry::RuntimeType(c.get());
        if (!t) continue;
        if (t->SimpleName() == to->SimpleName()) return c.get();
        if (!assignable && to->IsAssignableFrom(t)) assignable = c.get();
    }
    return assignable;
}

} // namespace

namespace {

// `Make` is a template argument, so each instance is an ordinary function whose address fits
// FieldConversion. Both pointers must refer to live objects of exactly these types, since the
// result is assigned and not constructed in place.
template <class From, class To, auto Make>
void ConvertField(void* to, const void* from) {
    *static_cast<To*>(to) = Make(*static_cast<const From*>(from));
}
template <class T>
void AssignField(void* to, const void* from) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

// The types are compared by address, so an entry matches only the very Type objects the registry
// gave.
struct FieldConversionEntry {
    const Type* from;
    const Type* to;
    FieldConversion convert;
};

// Each entry gives what rule 2 gives for the pair; Value's own text keeps number formats in one place.
std::vector<FieldConversionEntry> MakeFieldConversions() {
    const auto& b = Registry::Builtins();
    constexpr auto text = [](auto x) { return Value(x).ToString(); };
    // A pair belongs here only if no input can fail. Double to int32 is absent because of its
    // range check, and text to number because text may not parse.
    return {
        {b.boolean, b.boolean, &AssignField<bool>},
        {b.int32, b.int32, &AssignField<std::int32_t>},
        {b.int64, b.int64, &AssignField<std::int64_t>},
        {b.single, b.single, &AssignField<float>},
        {b.dbl, b.dbl, &AssignField<double>},
        {b.string, b.string, &AssignField<std::string>},
        {b.int32, b.string, &ConvertField<std::int32_t, std::string, text>},
        {b.int64, b.string, &ConvertField<std::int64_t, std::string, text>},
        {b.single, b.string, &ConvertField<float, std::string, text>},
        {b.dbl, b.string, &ConvertField<double, std::string, text>},
        {b.boolean, b.string, &ConvertField<bool, std::string, text>},
        {b.int32, b.boolean, &ConvertField<std::int32_t, bool, [](std::int32_t x) { return x != 0; }>},
        {b.int32, b.int64, &ConvertField<std::int32_t, std::int64_t, [](std::int32_t x) { return std::int64_t{x}; }>},
        {b.int32, b.single, &ConvertField<std::int32_t, float, [](std::int32_t x) { return static_cast<float>(static_cast<double>(x)); }>},
        {b.int32, b.dbl, &ConvertField<std::int32_t, double, [](std::int32_t x) { return static_cast<double>(x); }>},
        {b.single, b.dbl, &ConvertField<float, double, [](float x) { return static_cast<double>(x); }>},
    };
}

} // namespace

FieldConversion FindFieldConversion(const Type* from, const Type* to) {
    // The table copies the built-in Type pointers at the first call, so the registry's built-ins
    // must be ready by then.
    static const std::vector<FieldConversionEntry> table = MakeFieldConversions();
    for (const auto& e : table)
        if (e.from == from && e.to == to) return e.convert;
    return nullptr;
}

std::optional<Value> TryConvert(const Value& value, const Type* from, const Type* to) {
    if (!to) return std::nullopt;
    const Type* runtime = value.GetType();
    // The declared type counts only for the pass-through test; the later routes look at the
    // runtime type.
    if (!from) from = runtime;
    // 1. pass-through
    if (value.IsNone()) {
        // None is a legal value of a reference type but not of a value type, so none to an int32
        // fails instead of giving 0.
        if (!to->IsValueType()) return Value();
        return std::nullopt;
    }
    // Either type is enough: a value declared as a base type still passes when its actual object
    // fits `to`.
    if ((from && to->IsAssignableFrom(from)) || (runtime && to->IsAssignableFrom(runtime))) return value;
    // 2. basic conversions
    if (IsBasic(runtime) && IsBasic(to)) return BasicToBasic(value, runtime, to);
    // 3. scene object to one of its components
    if (runtime && runtime->GetKind() == Kind::SceneObject && to->GetKind() == Kind::Component) {
        // The cast relies on the SceneObject kind checked just above.
        const auto* o = static_cast<const SceneObject*>(value.AsObject());
        // An absent component is still a success: the optional is filled and holds a null object,
        // so Convert does not throw.
        return Value::FromObject(ComponentByName(o, to), to);
    }
    // 4. through JSON
    if (value.Kind() == ValueKind::Object || value.Kind() == ValueKind::Event || !runtime) return std::nullopt;
    // Reading or writing the JSON form may throw when the shapes do not fit; that counts as an
    // ordinary failed conversion.
    try {
        return to->FromJson(runtime->ToJson(value));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Value Convert(const Value& value, const Type* from, const Type* to, const Object* logContext) {
    if (auto v = TryConvert(value, from, to)) return std::move(*v);
    // The message names the declared type when there is one, else the runtime type, and "null"
    // when neither exists.
    const Type* shown = from ? from : value.GetType();
    const std::string text = "Unable to convert " + (shown ? shown->FullName() : std::string("null")) + " to " +
                             (to ? to->FullName() : std::string("null"));
    Debug::LogError(text, logContext);
    throw ConversionError(text);
}

} // namespace engine::reflect
