// MidgroundDecoration: scenery dropped onto the road that drifts with a parallax while near the view and
// removes itself once it has left it.
#pragma once

#include "hub/track/IFrequency.h"

#include "engine/core/Event.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class Parallax;

class MidgroundDecoration : public engine::Behaviour, public IFrequency {
public:
    static constexpr int kSortOrders = 1000;

    float frequency = 1;
    engine::SceneEvent<> onAppear;
    bool nearby = false;

    /// One counter for the whole run, so decorations made one after the other never share a sort order.
    static int distinctSortOrder;

    float Frequency() const override { return frequency; }
    void Place(engine::Vector3 position, engine::Quaternion rotation);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<Parallax> parallax_;
};
