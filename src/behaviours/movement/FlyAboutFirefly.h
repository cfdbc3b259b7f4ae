// FlyAboutFirefly: gives its SeekAndFlee a home to keep returning to, made at start where the firefly is.
#pragma once

#include "behaviours/movement/SeekAndFlee.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

class FlyAboutFirefly : public engine::Behaviour {
public:
    /// The home's parent when set, so the home moves with it.
    engine::Ref<engine::Transform> FireflyHomeHost;

    static constexpr float kHomeScale = 0.25f;

    engine::SceneObject* Home() const { return home_.Get(); }

protected:
    void Start() override;

private:
    engine::Ref<engine::SceneObject> home_;
};
