// TupleValue: a record of named members (the value components on its direct children); TuneUpArgsValue.
#pragma once

#include "foundation/values/ValueBase.h"

namespace ZestLib {

class BoolValue;
class GuidValue;

/// JSON form: an object with one property per member, in sibling order, named by the member object's
/// exact name. Loading matches property names to member names trimmed and ignoring case (a warning when
/// they differ); a missing member is created (appended) when members may be added, else ignored with a
/// warning. Nested tuples always add missing members.
class TupleValue : public ValueBase {
public:
    /// Destroy every member before loading.
    bool clearBeforeLoading = false;

    /// Destroys every child object.
    void Clear();
    /// Loads the other tuple's JSON form, adding members, without load events.
    void LoadTuple(const TupleValue* valueToConsume);

    /// The AND of every active member's validity; every member is asked.
    bool IsValid(const std::string& context) override;
    Json Save() const override;
    /// This tuple, then each active member depth first.
    void Visit(const Visitor& visited) override;

protected:
    /// Two members with the same matching name fail the load (engine::reflect::ArgumentError) before any
    /// member is loaded.
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

} // namespace ZestLib

/// The arguments of the tune-up activity: the artifact GUID is required exactly when audio is recorded.
class TuneUpArgsValue : public ZestLib::TupleValue {
public:
    engine::Ref<ZestLib::BoolValue> recordAudio;
    engine::Ref<ZestLib::GuidValue> artifactID;

    bool IsValid(const std::string& context) override;
};
