// ReferenceSampleComponent1, ReferenceSampleComponent2, ReferenceSampleTansform: stored references only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

// Holds a reference to a whole scene object, and is itself the target type of ref1 in the class
// below.
class ReferenceSampleComponent1 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> go;
};

class ReferenceSampleComponent2 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> go;
    // Refers to a component rather than to its object, unlike go.
    engine::Ref<ReferenceSampleComponent1> ref1;
};

class ReferenceSampleTansform : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> t;
};
