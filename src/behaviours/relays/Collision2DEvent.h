// Collision2DEvent: tells the scene when a named 2D collider, or one whose object's name holds a text,
// begins or ends touching this object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

#include <string>

namespace Tessel::Tidbits {

/// Trigger contacts with `otherCollider` are relayed even while disabled; every other match only while
/// enabled. Events are raised directly.
class Collision2DEvent : public engine::Behaviour, public engine::ITriggerHandler2D, public engine::ICollisionHandler2D {
public:
    engine::SceneEvent<> onEnter;
    engine::SceneEvent<> onExit;
    engine::Ref<engine::Collider2D> otherCollider;
    std::string otherName;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override { Trigger(other, true); }
    void OnTriggerExit2D(engine::Collider2D* other) override { Trigger(other, false); }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override { Collide(collision, true); }
    void OnCollisionExit2D(const engine::Collision2D& collision) override { Collide(collision, false); }
    bool TakesContactsWhileDisabled() const override { return true; }

private:
    bool IsOther(const engine::Collider2D* party) const { return party && otherCollider && otherCollider.Get() == party; }
    bool NameMatches(const engine::Collider2D* party) const;
    void Trigger(engine::Collider2D* party, bool enter);
    void Collide(const engine::Collision2D& collision, bool enter);

    engine::Ref<engine::Collider2D> myCollider_;
};

} // namespace Tessel::Tidbits
