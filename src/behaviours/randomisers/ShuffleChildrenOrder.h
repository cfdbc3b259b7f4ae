// ShuffleChildrenOrder: moves the first half of an object's children, one by one, to one drawn sibling place.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ShuffleChildrenOrder : public engine::Behaviour {
public:
    /// The object whose children are reordered.
    engine::Ref<engine::SceneObject> parentObject;

    /// Draws k from 0 to n - 2 once, then for i below n / 2 moves the child at place i to place k.
    /// Fewer than two children: nothing (there is no place to draw).
    void Shuffle();
};
