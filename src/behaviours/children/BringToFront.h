// BringToFront: gives the renderers of an object's siblings consecutive sorting orders and puts the
// object's own renderers above them all, or below them all.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

class BringToFront : public engine::Behaviour {
public:
    std::int32_t startingOrder = 0;

    void ToFront() { SetOrder(true); }
    void ToBack() { SetOrder(false); }
    /// Siblings in sibling order (renderers on each and its active descendants, hierarchy order) take
    /// startingOrder onwards, shifted by one when sending to the back; the object's renderers then take
    /// the next order (front) or startingOrder (back). Without a parent: a warning and nothing.
    void SetOrder(bool front);

private:
    std::vector<engine::Renderer*> scratch_;
};
