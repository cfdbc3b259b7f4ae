// The water: its springs stepped by hand, the mesh and the collider made from them, and a body riding
// the moving collider without a new collision each frame.
#include "activities/surfingzize/EarClipping.h"
#include "activities/surfingzize/Waves.h"

#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::SceneObject;
using engine::Vector2;

namespace {

// Water with the three components it draws and collides with. They are added before Waves, which
// logs an error and stays still when it lacks them.
struct Water {
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Water");
    Waves* waves = nullptr;

    Water() {
        o->AddComponent<engine::MeshFilter>();
        o->AddComponent<engine::MeshRenderer>();
        o->AddComponent<engine::PolygonCollider2D>();
        waves = o->AddComponent<Waves>();
    }
};

// Positive for corners that run counter-clockwise and negative for clockwise: (0, 0), (1, 0), (0,
// 1) gives 0.5.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) { return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; }

} // namespace

// The offset is a share of the 256 springs: 0.6 gives 153.6 and so 154. Halves go to the even
// neighbour, 128.5 to 128 and 129.5 to 130, and 1 would give 256, which is held at the last
// spring, 255.
TEST(Waves, TheSourceSpringIsTheNearestToTheOffsetTiesEvenAndClamped) {
    const struct {
        float xOffset;
        int centre;
    } cases[] = {{0.6f, 154}, {0, 0}, {1, 255}, {-0.5f, 0}, {128.5f / 256, 128}, {129.5f / 256, 130}};
    for (const auto& c : cases) EXPECT_EQ(Waves::SourceCentre(c.xOffset), c.centre) << c.xOffset;
}

// The source reaches seven springs to each side of its centre, 154. Springs 146 and 162 lie next
// to it and still read 0, so a neighbour feels the source no earlier than the next step.
TEST(Waves, TheDefaultSourceMovesSprings147To161Only) {
    Water s;
    s.waves->gravity = 0; // else every spring sinks a little
    s.waves->SetLevel(0.5f);
    s.waves->Simulate(0.02f);
    const auto values = s.waves->Values();
    for (int i = 0; i < Waves::kSprings; ++i) {
        if (i >= 147 && i <= 161)
            EXPECT_NE(values[i], 0) << i;
        else
            EXPECT_EQ(values[i], 0) << i;
    }
    // The lift is strongest at the centre and weaker towards the edges.
    EXPECT_GT(values[154], values[150]);
}

TEST(Waves, OneStepOfTheSpringsWorkedByHand) {
    Water s;
    s.waves->xOffset = 0.5f; // the source, at rest, far from the springs looked at
    // Both are views of the water's own arrays: writing to them sets the springs, and after
    // Simulate they show the new state.
    auto values = s.waves->Values();
    auto velocities = s.waves->Velocities();
    const float v[] = {0.1f, -0.2f, 0, 0.3f, 0};
    const float u[] = {0.01f, 0, -0.02f, 0, 0};
    for (int i = 0; i < 5; ++i) {
        values[i] = v[i];
        velocities[i] = u[i];
    }
    // The last spring is far from rest, yet spring 0 must not feel it: the row does not close into
    // a ring.
    values[255] = 0.5f;
    velocities[255] = 0.1f;
    s.waves->Simulate(0.02f);

    // velocity = 0.99 (velocity + 0.9 ((left - v) + (right - v)) / 2 + sign(v) (-0.0001)), sign(0) = +1
    const float velocity[] = {-0.123849f, 0.222849f, 0.024651f, -0.267399f, 0.133551f, -0.000099f};
    // Each value is the old one plus the new velocity, worked out from the neighbours as they were
    // before the step. For spring 1 the pull is 0.9 (0.3 + 0.2) / 2 = 0.225, so the velocity is
    // 0.99 (0.225 + 0.0001) = 0.222849 and the value -0.2 + 0.222849 = 0.022849. Spring 0 has no
    // left neighbour, and that half of its pull is 0.
    const float value[] = {-0.023849f, 0.022849f, 0.024651f, 0.032601f, 0.133551f, -0.000099f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(velocities[i], velocity[i], 1e-6f) << i;
        EXPECT_NEAR(values[i], value[i], 1e-6f) << i;
    }
    EXPECT_EQ(values[255], 0.5f);
    EXPECT_EQ(velocities[255], 0.1f);
    EXPECT_GT(velocities[254], 0.2f); // pulled up by the last spring, which itself stays
}

// The drawn height stops at topY while the spring keeps its negative value. Spring 20 is pulled up
// by its neighbour at 0, and spring 19 is pulled down by it, so the hidden trough spreads like any
// other wave.
TEST(Waves, AWaveBelowTheSurfaceIsDrawnFlatButStillMoves) {
    Water s;
    s.waves->topY = 1.5f;
    auto values = s.waves->Values();
    for (int i = 20; i < 40; ++i) values[i] = -0.4f;
    s.waves->Rebuild();
    for (int i = 0; i < Waves::kSprings; ++i) EXPECT_EQ(s.waves->Vertices()[i].y, 1.5f) << i;
    s.waves->Simulate(0.02f);
    EXPECT_GT(values[20], -0.4f);
    EXPECT_LT(values[19], 0);
}

TEST(Waves, TheMeshCoversTheOutlineAndTheColliderFollowsIt) {
    Water s;
    engine::Random::InitState(7);
    struct Case {
        const char* name;
        bool random;
    };
    for (const Case c : {Case{"calm", false}, Case{"random", true}}) {
        auto values = s.waves->Values();
        // The range goes below 0 as well, so the jagged outline also has flat stretches where the
        // surface is held at topY.
        for (float& v : values) v = c.random ? engine::Random::Range(-0.3f, 0.5f) : 0;
        s.waves->Rebuild();

        const auto vertices = s.waves->Vertices();
        std::vector<Vector2> outline;
        for (const auto& p : vertices) outline.push_back({p.x, p.y});
        const auto& indices = s.waves->Indices();
        // A simple outline of n corners is cut into n - 2 triangles of three indices each; fewer
        // would mean the cutting stopped early.
        ASSERT_EQ(indices.size(), 3u * (Waves::kVertices - 2)) << c.name;
        double sum = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const float a = TriangleArea(outline[indices[t]], outline[indices[t + 1]], outline[indices[t + 2]]);
            EXPECT_LT(a, 0) << c.name << " triangle " << t / 3 << ": " << indices[t] << " " << indices[t + 1] << " " << indices[t + 2]; // clockwise once the list is reversed
            sum += a;
        }
        // All triangles turn the same way, so their areas cannot cancel out. A sum equal to the
        // area of the outline then rules out gaps and overlaps.
        EXPECT_NEAR(std::fabs(sum), std::fabs(surfing::SignedArea(outline)), 1e-3) << c.name;

        const auto* collider = s.o->GetComponent<engine::PolygonCollider2D>();
        ASSERT_EQ(collider->Points().size(), static_cast<std::size_t>(Waves::kVertices));
        for (int i = 0; i < Waves::kVertices; ++i) EXPECT_EQ(collider->Points()[i], outline[i]) << i;
        const auto mesh = s.o->GetComponent<engine::MeshFilter>()->SharedMesh();
        EXPECT_EQ(mesh->Name(), "Generated Mesh");
        EXPECT_EQ(mesh->Triangles(), indices);
        EXPECT_EQ(mesh->Uv(0)[3], Vector2(1, 1));
        EXPECT_EQ(mesh->Uv(0)[4], Vector2(0, 0));
    }
}

// A failed cut returns false and leaves just the triangles found so far, none for a straight line.
// The same scratch list then serves the second outline, so a failure must not spoil the next call.
TEST(Waves, EarClippingGivesUpOnAnOutlineWithoutEarsAndKeepsWhatItFound) {
    // Every corner is collinear: nothing can be cut.
    const Vector2 line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    std::vector<int> scratch, indices;
    EXPECT_FALSE(surfing::EarClip(line, scratch, indices));
    EXPECT_TRUE(indices.empty());
    // A concave outline, clockwise: the notch is not an ear.
    const Vector2 notch[] = {{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}};
    ASSERT_TRUE(surfing::EarClip(notch, scratch, indices));
    double sum = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) sum += TriangleArea(notch[indices[t]], notch[indices[t + 1]], notch[indices[t + 2]]);
    // A square of area 4 less a notch of 1 leaves 3. The sums are compared with their signs, so
    // the triangles must also turn the way the outline does.
    EXPECT_NEAR(sum, surfing::SignedArea(notch), 1e-6);
}

// Spring 154 is the centre of the default source, so it would be the first to move if the level
// had any effect.
TEST(Waves, WithoutItsPartsItLogsOnceAndStaysStill) {
    testing_support::TestWorld w;
    auto* waves = w.Create("Bare")->AddComponent<Waves>();
    waves->SetLevel(1);
    w.Steps(10);
    EXPECT_FALSE(waves->Ready());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Waves needs"), 1);
    EXPECT_EQ(waves->Values()[154], 0);
}

namespace {

// Counts the touches that begin and end for the object it sits on.
struct Touches : engine::Behaviour, engine::ICollisionHandler2D {
    int enters = 0, exits = 0;
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++enters; }
    void OnCollisionExit2D(const engine::Collision2D&) override { ++exits; }
};

} // namespace

// The collider gets a new path in each frame of the swell. If that counted as a new collider, the
// resting board would report an exit and an enter again and again.
TEST(Waves, ABodyRidingTheMovingWaterKeepsOneTouch) {
    Water s;
    SceneObject* board = s.w.Create("Board");
    board->GetTransform()->SetPosition({0, 0.6f, 0});
    board->AddComponent<engine::Rigidbody2D>();
    board->AddComponent<engine::BoxCollider2D>()->SetSize({1.5f, 0.3f});
    auto* touches = board->AddComponent<Touches>();
    s.w.Steps(60); // settles on calm water
    ASSERT_EQ(touches->enters, 1);
    // A slow swell under it: the path changes every frame.
    for (int frame = 0; frame < 120; ++frame) {
        // The level moves between 0 and 0.06, and 120 frames make 6 radians, nearly one whole
        // swing.
        s.waves->SetLevel(0.03f * std::sin(frame / 20.0f) + 0.03f);
        s.w.Step();
    }
    EXPECT_EQ(touches->enters, 1);
    EXPECT_EQ(touches->exits, 0);
    // The touch count alone would not show a board that had sunk into the water, so its height is
    // checked too.
    EXPECT_GT(board->GetTransform()->Position().y, 0);
}
