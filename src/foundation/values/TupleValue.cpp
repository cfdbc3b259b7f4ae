/*
 * Loads, saves and checks a record whose members are value components on the owner's direct
 * children, so the scene hierarchy is the storage and no separate member list is kept. Loading
 * indexes the children by normalised name, then walks the JSON properties, handing each to its
 * member's Load or building a new member through ValueBase::Create. Saving, checking and visiting
 * gather the children afresh. The tune-up record links two of its members before running the
 * common check.
 */
#include "foundation/values/TupleValue.h"

#include "foundation/extensions/JsonExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/SpecialValues.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"

#include <unordered_map>
#include <vector>

namespace ZestLib {

namespace {

// Both sides of a lookup must pass through here: a child named "Speed" and a property " speed "
// both become "speed" and so meet.
std::string MatchName(std::string_view name) { return Internal::ToLower(Internal::Trim(name)); }

/// Members in sibling order: the first value component of each direct child, inactive ones included.
std::vector<ValueBase*> Members(const engine::SceneObject* owner) {
    return TransformExtensions::GetComponentsInImmediateChildren<ValueBase>(owner);
}

} // namespace

void TupleValue::Clear() { TransformExtensions::DestroyChildren(Owner()); }

void TupleValue::LoadTuple(const TupleValue* valueToConsume) {
    if (valueToConsume) LoadInternal(valueToConsume->Save(), true);
}

void TupleValue::LoadInternal(const Json& token, bool addNonExisting) {
    // Clearing comes before the shape check, so a null token empties a tuple that has this flag
    // set and leaves any other tuple untouched.
    if (clearBeforeLoading) Clear();
    if (!token.is_object()) return;

    // The index is complete before the first member loads, so a name clash throws while the
    // existing members still hold their old values. Two value components on one child share its
    // name and clash as well.
    std::unordered_map<std::string, ValueBase*> byName;
    for (auto& child : Owner()->Children()) {
        std::vector<ValueBase*> values;
        child->GetComponents(values);
        for (ValueBase* value : values)
            if (!byName.emplace(MatchName(child->Name()), value).second)
                throw engine::reflect::ArgumentError("An item with the same key has already been added. Key: " + MatchName(child->Name()));
    }

    for (auto it = token.begin(); it != token.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        auto found = byName.find(MatchName(key));
        if (found != byName.end()) {
            ValueBase* member = found->second;
            const std::string& exact = member->Owner()->Name();
            if (key != exact)
                engine::Debug::LogWarning(exact + " was overriden with the value from " + key +
                                              " even though the names were not an exact match. Double check the casing and "
                                              "leading or trailing whitespace in the Value names.",
                                          this);
            // The flag is widened for a nested tuple only; other members get the caller's choice
            // unchanged.
            member->Load(v, addNonExisting || dynamic_cast<TupleValue*>(member) != nullptr);
        } else if (addNonExisting) {
            // A null result here means there is no world to create in. A token of unknown kind
            // still returns a component, which is handled below.
            ValueBase* created = GetWorld() ? ValueBase::Create(*GetWorld(), v, true, key) : nullptr;
            if (!created) {
                engine::Debug::LogError("Error creating \"" + key + ": " + (JTokenExtensions::IsNullOrEmpty(v) ? "null" : ValueJson::Text(v)) +
                                            "\" on " + TransformExtensions::GetFullPath(Owner()) + ".",
                                        this);
                continue;
            }
            // Create returns a root object, so it becomes a member only once it is parented here.
            // The full path in the message below depends on this having happened.
            created->Owner()->SetParent(Owner());
            if (dynamic_cast<UnknownValueType*>(created))
                engine::Debug::LogError("Couldn't determine ValueBase type for " + TransformExtensions::GetFullPath(created->Owner()) + ".",
                                        created);
        } else {
            engine::Debug::LogWarning(key + " with value " + ValueJson::Text(v) + " was ignored. " + TransformExtensions::GetFullPath(Owner()),
                                      this);
        }
    }
}

Json TupleValue::Save() const {
    Json out = Json::object();
    // Inactive members are written too, although IsValid and Visit pass over them.
    for (ValueBase* member : Members(Owner())) out[member->Owner()->Name()] = member->Save();
    return out;
}

bool TupleValue::IsValid(const std::string& context) {
    bool valid = true;
    // The member's check stands left of the && so that it runs even after an earlier failure,
    // letting each active member report its own problems.
    for (ValueBase* member : Members(Owner()))
        if (member->Owner()->ActiveInHierarchy()) valid = member->IsValid(context) && valid;
    return valid;
}

void TupleValue::Visit(const Visitor& visited) {
    if (visited) visited(this);
    for (ValueBase* member : Members(Owner()))
        if (member->Owner()->ActiveInHierarchy()) member->Visit(visited);
}

} // namespace ZestLib

bool TuneUpArgsValue::IsValid(const std::string& context) {
    // The requirement has to be set before the common check, which may ask artifactID itself.
    // Without both references the GUID keeps the setting it had.
    if (recordAudio && artifactID) artifactID->SetIsRequired(recordAudio->value);
    return TupleValue::IsValid(context);
}

ZS_REFLECT(ZestLib::TupleValue) {
    using ZestLib::TupleValue;
    type.Base<ZestLib::ValueBase>()
        .Field("clearBeforeLoading", &TupleValue::clearBeforeLoading)
        .Method("Clear", &TupleValue::Clear)
        .Method("Load", &TupleValue::LoadTuple);
}

ZS_REFLECT(TuneUpArgsValue) {
    type.Base<ZestLib::TupleValue>().Field("recordAudio", &TuneUpArgsValue::recordAudio).Field("artifactID", &TuneUpArgsValue::artifactID);
}
