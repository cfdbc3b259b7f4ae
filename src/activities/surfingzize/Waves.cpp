/*
 * Simulates the water's surface as a row of springs and turns it into a mesh and a collider path.
 * SetLevel only stores a wanted level; Simulate smooths it, blends it into the springs around the
 * source and lets the motion spread to their neighbours. Rebuild reads the spring heights without
 * changing them and makes one outline that serves both mesh and collider. Awake has to find its
 * three components before the engine callbacks run either step.
 */
#include "activities/surfingzize/Waves.h"

#include "activities/surfingzize/EarClipping.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;

int Waves::SourceCentre(float offset) {
    // The default offset of 0.6 gives 153.6, so spring 154. Offsets outside the row are clamped to
    // its end springs.
    const float nearest = std::nearbyint(offset * kSprings); // the default rounding keeps ties even
    return static_cast<int>(std::clamp(nearest, 0.0f, static_cast<float>(kSprings - 1)));
}

void Waves::Awake() {
    uvs_.resize(kVertices);
    for (int i = 0; i < kVertices; ++i) uvs_[i] = i % 2 == 0 ? Vector2{0, 0} : Vector2{1, 1};
    // An outline of n points needs n - 2 triangles, here 256 * 3 = 768 indices, which fits in the
    // reserved 774.
    indices_.reserve(3 * kVertices);
    remaining_.reserve(kVertices);

    filter_.Reset(GetComponent<engine::MeshFilter>());
    renderer_.Reset(GetComponent<engine::MeshRenderer>());
    collider_.Reset(GetComponent<engine::PolygonCollider2D>());
    if (!filter_ || !renderer_ || !collider_) {
        engine::Debug::LogError("Waves needs a mesh filter, a mesh renderer and a polygon collider on its object; "
                                "it stays still",
                                this);
        return;
    }
    // Rebuilt every step, so as one closed line rather than convex pieces.
    collider_->SetOutlineOnly(true);
    mesh_ = filter_->GetMesh();
    mesh_->SetName("Generated Mesh");
    ready_ = true;
}

void Waves::FixedUpdate() {
    if (ready_) Simulate(engine::Time::FixedDeltaTime());
}

void Waves::Update() {
    if (ready_) Rebuild();
}

void Waves::Simulate(float step) {
    dampedLevel_ = engine::Mathf::SmoothDamp(dampedLevel_, level_, dampedLevelVelocity_, dampTime, dampMaxSpeed, step);

    const int c = SourceCentre(xOffset);
    const int r = effectRadius;
    // The strength falls along a quarter sine: with a radius of 7 it is 1 at the centre and 0 at
    // distance 7, where the spring is left as it was.
    for (int k = 0; k <= r; ++k) {
        // A radius of 0 is the centre alone, at full strength.
        const float f = r == 0 ? 1.0f : std::sin(1.5707964f / static_cast<float>(r) * static_cast<float>(r - k));
        // At k = 0 both entries are the centre; at full strength the second pass writes the same
        // result again.
        for (const int e : {c + k, c - k}) {
            if (e < 0 || e >= kSprings) continue;
            values_[e] = f * dampedLevel_ + (1 - f) * values_[e];
            velocities_[e] = (1 - f) * velocities_[e];
        }
    }

    before_ = values_;
    // The last spring takes no part.
    for (int e = 0; e < kSprings - 1; ++e) {
        const float here = before_[e];
        // The first spring stands in for its missing left neighbour, so that side adds no pull.
        const float left = before_[e == 0 ? 0 : e - 1];
        const float right = before_[e + 1];
        const float sign = here >= 0 ? 1.0f : -1.0f;
        // Half the summed gaps to the neighbours pulls a spring towards their mean. At rest beside
        // one neighbour at 0.2, it gains 0.99 * (0.9 * 0.2 * 0.5 - 0.0001), about 0.089. A
        // negative gravity draws both crests and troughs back to 0. The step length plays no part
        // here, so the waves' speed depends on how often steps run.
        velocities_[e] = friction * (velocities_[e] + viscosity * ((left - here) + (right - here)) * 0.5f + sign * gravity);
    }
    // Heights change only after all velocities are done, so the result does not depend on the
    // order of the springs.
    for (int e = 0; e < kSprings - 1; ++e) values_[e] += velocities_[e];
}

void Waves::Rebuild() {
    if (appliedLayer_ != sortingLayerID) {
        const auto& layers = engine::SortingLayers::Names();
        if (sortingLayerID >= 0 && sortingLayerID < static_cast<int>(layers.size()))
            renderer_->SetSortingLayerName(layers[static_cast<std::size_t>(sortingLayerID)]);
        else
            engine::Debug::LogError("Waves: no sorting layer at " + std::to_string(sortingLayerID), this);
        // Recorded even when the index is out of range, so a bad value logs one error instead of
        // one per frame.
        appliedLayer_ = sortingLayerID;
    }
    renderer_->SetSortingOrder(sortingOrder);

    // With an extentX of 9 the points run from -9 to about 8.93, and the corner below closes the
    // gap to 9. Troughs are drawn flat at topY, though the springs keep their negative values.
    for (int i = 0; i < kSprings; ++i)
        vertices_[i] = {static_cast<float>(i) * 2 * extentX / kSprings - extentX, topY + std::max(0.0f, values_[i]) * scaling, 0};
    // Right corner first, then left: the outline goes along the top from left to right and returns
    // along the bottom without crossing itself.
    vertices_[kSprings] = {extentX, -extentY, 0};
    vertices_[kSprings + 1] = {-extentX, -extentY, 0};
    for (int i = 0; i < kVertices; ++i) colliderPoints_[i] = {vertices_[i].x, vertices_[i].y};

    surfing::EarClip(colliderPoints_, remaining_, indices_);

    // The triangles index into these vertices, so the vertices go in first; bounds and normals are
    // worked out from the finished mesh.
    mesh_->SetVertices(vertices_);
    mesh_->SetUvs(0, uvs_);
    mesh_->SetTriangles(indices_);
    mesh_->RecalculateBounds();
    mesh_->RecalculateNormals();
    collider_->CopyPath(0, colliderPoints_);
}

ZS_REFLECT(Waves) {
    using T = Waves;
    type.Base<engine::Behaviour>()
        .Field("sortingOrder", &T::sortingOrder)
        .Field("sortingLayerID", &T::sortingLayerID)
        .Field("extentX", &T::extentX)
        .Field("extentY", &T::extentY)
        .Field("topY", &T::topY)
        .Field("xOffset", &T::xOffset)
        .Field("scaling", &T::scaling)
        .Field("viscosity", &T::viscosity)
        .Field("gravity", &T::gravity)
        .Field("friction", &T::friction)
        .Field("dampTime", &T::dampTime)
        .Field("dampMaxSpeed", &T::dampMaxSpeed)
        .Field("effectRadius", &T::effectRadius)
        .Property("Level", &T::Level, &T::SetLevel)
        .Property("DampedLevel", &T::DampedLevel);
}
