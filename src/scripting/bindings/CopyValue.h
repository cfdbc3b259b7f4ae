// CopyValue: copies one public member, found by name, from one component to another.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

#include <string>

namespace ZestLib {

class CopyValue : public engine::Behaviour {
public:
    engine::Ref<engine::Component> source;
    std::string memberName;
    engine::Ref<engine::Component> target;
    bool synchronize = false;

    /// Field first, else property, on both sides; nothing unless both have one. No conversion: a value the
    /// target member does not take is an argument error for the caller.
    void Copy();

protected:
    void Update() override;

private:
    /// The lookups of one side, made again only when its object changes to one of another runtime type.
    struct Side {
        engine::ObjectId object;
        engine::reflect::Value value;
        const engine::reflect::Type* type = nullptr;
        const engine::reflect::Member* field = nullptr;
        const engine::reflect::Member* property = nullptr;
        const engine::reflect::Member* Member() const { return field ? field : property; }
    };
    void Look(const engine::Ref<engine::Component>& ref, Side& side) const;

    Side source_;
    Side target_;
};

/// A text shared by every KeyedString of the same key for the life of the process (never stored).
class KeyedString : public engine::Behaviour {
public:
    std::string key;

    /// None when the key is empty or holds nothing.
    engine::reflect::Value Value() const;
    /// Replaces the text under the key; none clears it; an empty key is an argument error.
    void SetValue(const engine::reflect::Value& text);
};

} // namespace ZestLib
