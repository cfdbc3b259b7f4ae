/*
 * Reads members of a service reply strictly: a missing or null member yields an empty value, while
 * one of the wrong kind throws. ParseObject comes first and supplies the object that the member
 * readers work on. BestFirst is the closing step, which turns scored phrases into a plain ranked
 * list.
 */
#include "speech/engines/ServiceReplies.h"

#include <algorithm>

namespace ZestLib::ServiceReplies {

engine::Json ParseObject(std::string_view text, std::string_view source) {
    std::string error;
    engine::Json json = engine::ParseOutsideJson(text, source, &error);
    // Broken syntax comes back as a discarded value with its message in error; the next check
    // catches valid JSON of another kind, such as a bare list.
    if (json.is_discarded()) throw WireFormatError(error);
    if (!json.is_object()) throw WireFormatError(std::string(source) + " is not a JSON object");
    return json;
}

// The pointer refers into the given object, so that object must outlive its use. Null means there
// is nothing to loop over.
const engine::Json* Array(const engine::Json& object, std::string_view name) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (v && !v->is_array()) WireJson::ThrowWrongKind(name, *v, "an array");
    return v;
}

std::string Text(const engine::Json& object, std::string_view name) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (!v) return {};
    if (!v->is_string()) WireJson::ThrowWrongKind(name, *v, "text");
    return v->get<std::string>();
}

double Number(const engine::Json& object, std::string_view name) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (!v) return 0;
    if (!v->is_number()) WireJson::ThrowWrongKind(name, *v, "a number");
    return v->get<double>();
}

// Numbers are not taken as flags: 0 or 1 throws.
bool Flag(const engine::Json& object, std::string_view name) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (!v) return false;
    if (!v->is_boolean()) WireJson::ThrowWrongKind(name, *v, "true or false");
    return v->get<bool>();
}

const engine::Json& Object(const engine::Json& element, std::string_view name) {
    if (!element.is_object()) WireJson::ThrowWrongKind(name, element, "an object");
    return element;
}

std::vector<std::string> BestFirst(std::vector<Scored> scored) {
    // The sort is stable so that ties keep the service's own order: a 0.4, b 0.9, c 0.4 gives b,
    // a, c.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.second > b.second; });
    std::vector<std::string> phrases;
    phrases.reserve(scored.size());
    for (auto& s : scored) phrases.push_back(std::move(s.first));
    return phrases;
}

} // namespace ZestLib::ServiceReplies
