/*
 * Draws one factor between min and max at start and writes the object's local scale from it, once.
 * The base comes from currentXScale and currentYScale, so the x and y scale the object had before
 * is replaced.
 */
#include "hub/track/RandomStartScale.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void RandomStartScale::Start() {
    currentVisualize = engine::Random::Range(min, max);
    engine::Transform* t = Owner()->GetTransform();
    // One factor for both axes keeps the proportions: a base of 1 by 2 and a draw of 1.1 give 1.1
    // by 2.2.
    engine::Vector3 scale{currentXScale * currentVisualize, currentYScale * currentVisualize, t->LocalScale().z};
    if (randomlyFlipHorizontal && engine::Random::Value() < 0.5f) scale.x = -scale.x;
    t->SetLocalScale(scale);
}

ZS_REFLECT(RandomStartScale) {
    using T = RandomStartScale;
    type.Base<engine::Behaviour>()
        .Field("min", &T::min)
        .Field("max", &T::max)
        .Field("visualize", &T::visualize)
        .Field("currentVisualize", &T::currentVisualize)
        .Field("currentXScale", &T::currentXScale)
        .Field("currentYScale", &T::currentYScale)
        .Field("randomlyFlipHorizontal", &T::randomlyFlipHorizontal)
        .Property("effectiveVisualizeScale", &T::effectiveVisualizeScale);
}
