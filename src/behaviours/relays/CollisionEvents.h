// CollisionEvents: tells the scene when a matching 2D or 3D collider begins or ends touching this object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Contacts3D.h"

#include <string>
#include <vector>

namespace Tessel::Tidbits {

/// A party matches by any collider, by the named collider, or by its object's tag (exact). Events are
/// raised directly, and whether this component is enabled does not matter.
class CollisionEvents : public engine::Behaviour,
                        public engine::ITriggerHandler2D,
                        public engine::ICollisionHandler2D,
                        public engine::ITriggerHandler3D,
                        public engine::ICollisionHandler3D {
public:
    engine::SceneEvent<> onEnter;
    engine::SceneEvent<> onExit;
    engine::Ref<engine::Collider2D> otherCollider;
    engine::Ref<engine::Collider> otherCollider3D;
    bool triggerWithAnyCollider = false;
    std::vector<std::string> otherColliderTags;

    void Start() override;

    void OnTriggerEnter2D(engine::Collider2D* other) override { Relay(Matches(other), true); }
    void OnTriggerExit2D(engine::Collider2D* other) override { Relay(Matches(other), false); }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter(engine::Collider* other) override { Relay(Matches(other), true); }
    void OnTriggerExit(engine::Collider* other) override { Relay(Matches(other), false); }
    void OnCollisionEnter(const engine::Collision& collision) override { Relay(Matches(collision.collider), true); }
    void OnCollisionExit(const engine::Collision& collision) override { Relay(Matches(collision.collider), false); }
    bool TakesContactsWhileDisabled() const override { return true; }

private:
    bool HasTag(const engine::Component* party) const;
    bool Matches(const engine::Collider2D* party) const;
    bool Matches(const engine::Collider* party) const;
    void Relay(bool matched, bool enter);

    engine::Ref<engine::Collider2D> myCollider_;
    engine::Ref<engine::Collider> myCollider3D_;
};

} // namespace Tessel::Tidbits
