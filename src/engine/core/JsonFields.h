// Lenient reads of typed fields from JSON objects: a missing or mistyped field gives the fallback.
#pragma once

#include "engine/reflect/Json.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::json_fields {

using Json = nlohmann::ordered_json;

inline const Json* Field(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it != j.end() ? &*it : nullptr;
}
template <class T>
T Number(const Json& j, const char* key, T fallback) {
    auto* f = Field(j, key);
    return f && f->is_number() ? f->get<T>() : fallback;
}
inline bool Bool(const Json& j, const char* key, bool fallback) {
    auto* f = Field(j, key);
    return f && f->is_boolean() ? f->get<bool>() : fallback;
}
inline std::string Text(const Json& j, const char* key, std::string fallback = {}) {
    auto* f = Field(j, key);
    return f && f->is_string() ? f->get<std::string>() : fallback;
}
/// Parses text that must hold one object; false (and a discarded `out`) otherwise.
/// Text nested past the depth limit is refused with its own logged error; other faults are the caller's to report.
inline bool ParseObject(std::string_view text, Json& out, std::string_view source = "an asset") {
    std::string refused;
    out = engine::ParseOutsideJson(text, source, &refused);
    if (out.is_discarded() && engine::JsonTooDeepAt(text)) engine::detail::LogRefusal(refused);
    return !out.is_discarded() && out.is_object();
}
/// The asset's name: the one given, else the object's "name" field.
inline std::string NameOf(const Json& j, std::string given) { return given.empty() ? Text(j, "name") : given; }
/// The array at key, or an empty one.
inline const Json& Array(const Json& j, const char* key) {
    static const Json empty = Json::array();
    auto* f = Field(j, key);
    return f && f->is_array() ? *f : empty;
}

} // namespace engine::json_fields
