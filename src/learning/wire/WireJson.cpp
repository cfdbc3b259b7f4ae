/*
 * Looks up members of a parsed JSON object by name and turns their values into typed fields. The
 * typed readers take their value from ValueOf, which relies on FindMember and so on the shared
 * template Find, then check its kind and assign last, so a throw leaves the caller's field
 * untouched. The two readers that output raw JSON call FindMember directly and check no kind.
 * Nothing is kept between calls.
 */
#include "learning/wire/WireJson.h"

#include "learning/wire/WireText.h"

#include <cmath>
#include <limits>

namespace ZestLib {

namespace {

template <class J>
J* Find(J& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    // Exact names get a full pass of their own before the pass that ignores case, so the order of
    // members cannot let a near match win: in {"ID":1,"id":2} the name "id" finds 2, while "Id"
    // finds the first one, 1.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() == name) return &it.value();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (WireText::EqualsIgnoreCase(it.key(), name)) return &it.value();
    return nullptr;
}

const char* KindName(const engine::Json& v) {
    if (v.is_string()) return "text";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

} // namespace

const engine::Json* WireJson::FindMember(const engine::Json& object, std::string_view name) { return Find(object, name); }
engine::Json* WireJson::FindMember(engine::Json& object, std::string_view name) { return Find(object, name); }

void WireJson::ThrowWrongKind(std::string_view name, const engine::Json& value, std::string_view expected) {
    throw WireFormatError("'" + std::string(name) + "' holds " + KindName(value) + " where " + std::string(expected) +
                          " is expected");
}

void WireJson::Read(const engine::Json& object, std::string_view name, std::optional<std::string>& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_string()) ThrowWrongKind(name, *v, "text");
    out = v->get_ref<const std::string&>();
}

void WireJson::Read(engine::Json& object, std::string_view name, std::optional<std::string>& out) {
    engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_string()) ThrowWrongKind(name, *v, "text");
    // Leaves the member in the object with a moved-from string, so a member should be read once
    // through this overload.
    out = std::move(v->get_ref<std::string&>());
}

void WireJson::Read(const engine::Json& object, std::string_view name, int& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as 64-bit unsigned first, so a huge one cannot wrap to a
    // negative number on its way to the range test; 3000000000 exceeds 2147483647 and falls
    // through to the throw.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi)) {
            out = static_cast<int>(u);
            return;
        }
    } else if (v->is_number_integer()) {
        const auto n = v->get<std::int64_t>();
        if (n >= lo && n <= hi) {
            out = static_cast<int>(n);
            return;
        }
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. 3.0 is stored as 3, while 3.5 and 1e10 throw.
        if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) {
            out = static_cast<int>(d);
            return;
        }
    }
    ThrowWrongKind(name, *v, "a 32-bit whole number");
}

void WireJson::Read(const engine::Json& object, std::string_view name, float& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_number()) ThrowWrongKind(name, *v, "a number");
    out = v->get<float>();
}

void WireJson::Read(const engine::Json& object, std::string_view name, std::optional<float>& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_number()) ThrowWrongKind(name, *v, "a number");
    out = v->get<float>();
}

void WireJson::Read(const engine::Json& object, std::string_view name, bool& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_boolean()) ThrowWrongKind(name, *v, "a boolean");
    out = v->get<bool>();
}

void WireJson::Read(const engine::Json& object, std::string_view name, Guid& out) {
    const engine::Json* v = ValueOf(object, name);
    if (!v) return;
    if (!v->is_string()) ThrowWrongKind(name, *v, "GUID text");
    const auto guid = GuidUtility::TryParse(v->get_ref<const std::string&>());
    if (!guid) throw WireFormatError("'" + std::string(name) + "' holds text that is not a GUID");
    out = *guid;
}

void WireJson::Read(const engine::Json& object, std::string_view name, engine::Json& out) {
    // FindMember instead of ValueOf: a JSON null is copied into out.
    if (const engine::Json* v = FindMember(object, name)) out = *v;
}

void WireJson::Read(engine::Json& object, std::string_view name, engine::Json& out) {
    if (engine::Json* v = FindMember(object, name)) out = std::move(*v);
}

} // namespace ZestLib
