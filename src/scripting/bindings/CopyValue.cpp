/*
 * Copies a named member between two components through reflection, and keeps texts shared by key.
 * A copy first brings the cached lookups of both sides up to date, then reads from one and writes
 * to the other, so a synchronized copy each frame repeats no name search while the objects stay
 * the same. The keyed texts live in one process-wide map that the Value property reads and writes.
 */
#include "scripting/bindings/CopyValue.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "foundation/helpers/Errors.h"

#include <optional>
#include <unordered_map>

namespace ZestLib {

using engine::reflect::Value;
using engine::reflect::ValueKind;

// ---- CopyValue

void CopyValue::Look(const engine::Ref<engine::Component>& ref, Side& side) const {
    engine::Component* component = ref.Get();
    if (!component) {
        // Clearing the whole side drops the cached type too, so the next object assigned gets a
        // fresh member lookup.
        side = {};
        return;
    }
    if (component->Id() == side.object) return;
    side.object = component->Id();
    side.value = Value::FromObject(component);
    const engine::reflect::Type* type = side.value.GetType();
    // Another object of the same type needs a new value but can keep the members already found.
    if (type == side.type) return;
    side.type = type;
    side.field = type ? type->FindField(memberName) : nullptr;
    side.property = type ? type->FindProperty(memberName) : nullptr;
}

void CopyValue::Copy() {
    Look(source, source_);
    Look(target, target_);
    const engine::reflect::Member* from = source_.Member();
    const engine::reflect::Member* to = target_.Member();
    if (!source_.type || !target_.type || !from || !to) return;
    to->Set(target_.value, from->Get(source_.value));
}

void CopyValue::Update() {
    if (synchronize) Copy();
}

// ---- KeyedString

namespace {
// Built on first use, so it doesn't depend on the initialization order of other statics.
std::unordered_map<std::string, std::optional<std::string>>& SharedTexts() {
    static std::unordered_map<std::string, std::optional<std::string>> texts;
    return texts;
}
} // namespace

Value KeyedString::Value() const {
    if (key.empty()) return {};
    const auto& texts = SharedTexts();
    const auto found = texts.find(key);
    // A key never set and a key cleared by SetValue, which keeps its entry without a text, both
    // read as none; an empty text is still a text.
    return found == texts.end() || !found->second ? engine::reflect::Value() : engine::reflect::Value(*found->second);
}

void KeyedString::SetValue(const engine::reflect::Value& text) {
    if (key.empty()) throw ArgumentNullError("key");
    // Bindings hand the member any value: it is kept as its invariant text.
    if (text.IsNone()) SharedTexts()[key].reset();
    else SharedTexts()[key] = text.Kind() == ValueKind::String ? text.AsString() : text.ToString();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CopyValue) {
    using C = ZestLib::CopyValue;
    type.Base<engine::Behaviour>()
        .Field("source", &C::source)
        .Field("memberName", &C::memberName)
        .Field("target", &C::target)
        .Field("synchronize", &C::synchronize)
        .Method("Copy", &C::Copy);
}
ZS_REFLECT(ZestLib::KeyedString) {
    using K = ZestLib::KeyedString;
    type.Base<engine::Behaviour>().Field("key", &K::key).Property("Value", &K::Value, &K::SetValue);
}
