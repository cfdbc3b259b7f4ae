/*
 * Checks ray hits against 3D colliders, first on single shapes and then through the world query.
 * The shapes take their position, rotation and scale from their objects, so the expected distances
 * and bounds are worked out in world space. The world query then has to choose among several
 * colliders by distance, layer mask and enabled state.
 */
#include "engine/physics/Collider3D.h"

#include "engine/math/Quaternion.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using engine::BoxCollider;
using engine::Bounds;
using engine::Ray;
using engine::SphereCollider;
using engine::Vector3;

TEST(Collider3D, RaysHitBoxesAndSpheresInTheirObjectsFrames) {
    testing_support::TestWorld w;
    auto* boxObject = w.Create("box");
    boxObject->GetTransform()->SetPosition({0, 0, 5});
    boxObject->GetTransform()->SetLocalScale({2, 2, 2}); // 2 × 2 × 2 in the world
    // Turned by 45 degrees, the square of side 2 reaches √2, about 1.41, along x, so a ray at x =
    // 1.3 hits it. The point (1, 1) was a corner before the turn and now lies outside, because 1 +
    // 1 is more than 1.41.
    boxObject->GetTransform()->SetRotation(engine::Quaternion::Euler({0, 0, 45}));
    auto* box = boxObject->AddComponent<BoxCollider>();
    auto* sphereObject = w.Create("sphere");
    sphereObject->GetTransform()->SetPosition({10, 0, 0});
    sphereObject->GetTransform()->SetLocalScale({1, 3, 1}); // the largest factor scales the radius
    auto* sphere = sphereObject->AddComponent<SphereCollider>();
    // With the largest scale factor 3 the radius becomes 3 in all directions. A ray from z = -10
    // thus meets the surface after 7, and one passing 3.5 above the centre misses.
    sphere->SetRadius(1);

    struct Case {
        engine::Collider* collider;
        Ray ray;
        // An empty distance means that the ray must miss.
        std::optional<float> distance;
        float maxDistance = engine::Physics3D::kInfinity;
    };
    const Case cases[] = {
        {box, Ray({0, 0, 0}, {0, 0, 1}), 4.0f},                 // front face
        {box, Ray({1.3f, 0, 0}, {0, 0, 1}), 4.0f},              // inside the turned corner, beyond the unturned box
        {box, Ray({1.0f, 1.0f, 0}, {0, 0, 1}), std::nullopt},   // outside the turned square
        {box, Ray({0, 0, 5}, {1, 0, 0}), 0.0f},                 // starts inside
        {box, Ray({0, 0, 0}, {0, 0, 1}), std::nullopt, 3.5f},   // too short to reach
        {sphere, Ray({10, 0, -10}, {0, 0, 1}), 7.0f},
        {sphere, Ray({10, 3.5f, -10}, {0, 0, 1}), std::nullopt},
        {sphere, Ray({10, 0, 10}, {0, 0, 1}), std::nullopt},    // sphere behind the ray
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto hit = c.collider->Raycast(c.ray, c.maxDistance);
        // Stops the test on a mismatch, so the expected distance below is read only when there is
        // one.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << "case " << i;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-4f) << "case " << i;
            EXPECT_EQ(hit->collider, c.collider);
        }
    }
    // The bounds follow the world axes, so the turned box is 2√2 wide, about 2.83. Its depth stays
    // 2, as the turn is about z.
    EXPECT_NEAR(box->GetBounds().Size().x, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(box->GetBounds().Size().z, 2, 1e-4f);
    EXPECT_EQ(sphere->GetBounds(), Bounds({10, 0, 0}, {6, 6, 6}));
}

TEST(Collider3D, TheWorldRaycastTakesTheNearestEnabledColliderOnTheMask) {
    testing_support::TestWorld w;
    auto make = [&](const char* name, float z, int layer) {
        auto* o = w.Create(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition({0, 0, z});
        return o->AddComponent<BoxCollider>();
    };
    // The far box is made first, so a query that merely took the first collider would fail here.
    auto* far = make("far", 8, 0);
    auto* near = make("near", 4, 3);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(engine::Physics3D::Raycast(ray).collider, near);
    // The mask has only the bit of layer 0 set, so the near box on layer 3 is passed over.
    EXPECT_EQ(engine::Physics3D::Raycast(ray, engine::Physics3D::kInfinity, 1 << 0).collider, far);
    std::vector<engine::RaycastHit> all;
    // The return value is the number of hits, and the list starts with the nearest.
    EXPECT_EQ(engine::Physics3D::RaycastAll(ray, all), 2);
    EXPECT_EQ(all[0].collider, near);
    // The disabled box stays in the world but is no longer hit. Once the far one is destroyed,
    // nothing is left for the ray.
    near->SetEnabled(false);
    EXPECT_EQ(engine::Physics3D::Raycast(ray).collider, far);
    w->DestroyImmediate(far->Owner());
    EXPECT_FALSE(engine::Physics3D::Raycast(ray));
}
