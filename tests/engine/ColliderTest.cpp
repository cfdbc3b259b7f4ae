/*
 * Checks the 2D collider shapes, the point and ray queries over them, and the mouse messages sent
 * to the object under the pointer. Shapes are defined in local space and queried in world space,
 * so expected values include the object's position, rotation and scale. The mouse tests press,
 * move or release the pointer and then step the world, as messages go out during a step. Their
 * handlers write to one shared log that each test clears before it is used.
 */
#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::Near;
using testing_support::TestWorld;

// Lifts both sides to Vector3 so that 2D and 3D values share one check; a 2D value gets z 0. As a
// macro it reports a failure at the caller's line.
#define EXPECT_NEAR_V(a, b, tol) EXPECT_TRUE(Near(Vector3(a), Vector3(b), tol))

namespace {

// A U shape (concave, open at the top) whose base holds a square hole.
PolygonCollider2D* MakeU(TestWorld& w) {
    auto* c = w.Create("u")->AddComponent<PolygonCollider2D>();
    c->SetPath(0, {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 3}, {2, 3}, {2, 6}, {0, 6}});
    // Both paths run counter-clockwise, so the hole does not depend on opposite winding. A point
    // inside both outlines counts as outside.
    c->SetPath(1, {{2.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 1.5f}, {2.5f, 1.5f}});
    return c;
}

TEST(Collider, ConcavePolygonWithHoleOverlapAndBounds) {
    TestWorld w;
    auto* c = MakeU(w);
    EXPECT_EQ(c->PathCount(), 2);
    EXPECT_EQ(c->GetTotalPointCount(), 12);
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{1, 5}, true},    // left arm
        {{5, 5}, true},    // right arm
        {{3, 5}, false},   // the notch between the arms
        {{3, 1}, false},   // the hole
        {{1, 1}, true},    // base beside the hole
        {{3, 2.5f}, true}, // base above the hole
        {{7, 1}, false},
    };
    for (auto& k : cases)
        EXPECT_EQ(c->OverlapPoint(k.p), k.inside) << k.p.x << "," << k.p.y;
    const Bounds b = c->GetBounds();
    EXPECT_NEAR_V(b.Min(), Vector3(0, 0, 0), 1e-5f);
    EXPECT_NEAR_V(b.Max(), Vector3(6, 6, 0), 1e-5f);
    // The floor of the notch is 0.5 away and its walls 1, so the floor wins.
    EXPECT_NEAR_V(c->ClosestPoint({3, 3.5f}), Vector2(3, 3), 1e-5f);
    // From inside the hole the distances are 0.4 down, 0.5 to either side and 0.6 up. A point that
    // is already inside the shape, as below, comes back unchanged.
    EXPECT_NEAR_V(c->ClosestPoint({3, 0.9f}), Vector2(3, 0.5f), 1e-5f); // nearest edge of the hole
    EXPECT_NEAR_V(c->ClosestPoint({1, 1}), Vector2(1, 1), 1e-5f);
}

TEST(Collider, QueriesFollowTheTransformAndOffset) {
    TestWorld w;
    auto* o = w.Create("box");
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    // The offset is local, so it is scaled and turned along with the box.
    box->SetOffset({1, 0});
    o->GetTransform()->SetPosition({10, 0, 3});
    o->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    o->GetTransform()->SetLocalScale({2, 2, 1});
    // Local box [0,2]x[-0.5,0.5], scaled by 2 and turned a quarter: world [9,11]x[10,14].
    const Bounds b = box->GetBounds();
    // Local x 0 to 2 is doubled and turned on to world y 0 to 4; local y -0.5 to 0.5 becomes world
    // x 10 - 1 to 10 + 1. The z is the object's own.
    EXPECT_NEAR_V(b.Min(), Vector3(9, 0, 3), 1e-4f);
    EXPECT_NEAR_V(b.Max(), Vector3(11, 4, 3), 1e-4f);
    EXPECT_TRUE(box->OverlapPoint({10, 3.5f}));
    EXPECT_FALSE(box->OverlapPoint({12, 1}));
    EXPECT_NEAR_V(box->ClosestPoint({10, 6}), Vector2(10, 4), 1e-4f);
    box->SetEnabled(false);
    // The same point was inside a moment ago; a disabled collider contains nothing.
    EXPECT_FALSE(box->OverlapPoint({10, 3.5f}));
}

TEST(Collider, RoundShapesAndEdges) {
    TestWorld w;
    auto* circle = w.Create("c")->AddComponent<CircleCollider2D>();
    circle->SetRadius(1);
    circle->Owner()->GetTransform()->SetLocalScale({3, 1, 1}); // radius grows by the larger scale
    // The scale along y is only 1, so this point would be outside if the circle were stretched
    // into an ellipse.
    EXPECT_TRUE(circle->OverlapPoint({0, 2.9f}));
    EXPECT_NEAR_V(circle->ClosestPoint({0, 5}), Vector2(0, 3), 1e-4f);

    auto* capsule = w.Create("cap")->AddComponent<CapsuleCollider2D>();
    // Width 1 gives end caps of radius 0.5, centred 1 above and below the middle. The point
    // (10.45, 1.45) is 0.45 off the upper centre on both axes, about 0.64 away and so outside,
    // while (10.45, 0) lies beside the straight part.
    capsule->SetSize({1, 3});
    capsule->Owner()->GetTransform()->SetPosition({10, 0, 0});
    EXPECT_TRUE(capsule->OverlapPoint({10, 1.45f}));
    EXPECT_FALSE(capsule->OverlapPoint({10.45f, 1.45f})); // outside the rounded end
    EXPECT_TRUE(capsule->OverlapPoint({10.45f, 0}));
    EXPECT_NEAR(capsule->GetBounds().Size().y, 3, 1e-4f);

    auto* edge = w.Create("e")->AddComponent<EdgeCollider2D>();
    edge->Owner()->GetTransform()->SetPosition({0, -10, 0});
    edge->SetPoints({{0, 0}, {4, 0}, {4, 4}});
    // Closing the three points into a triangle would put this point inside, so the result shows
    // that an edge stays open.
    EXPECT_FALSE(edge->OverlapPoint({3, -8})); // no inside
    EXPECT_NEAR_V(edge->ClosestPoint({5, -8}), Vector2(4, -8), 1e-4f);
    // A single point makes no edge: the call logs an error and the three earlier points stay.
    edge->SetPoints({{1, 1}});
    EXPECT_EQ(edge->PointCount(), 3);
    EXPECT_EQ(w.CountLog(LogType::Error, "two points"), 1);
}

TEST(Collider, PolygonTakesTheSpriteOutline) {
    TestWorld w;
    // 8x8 texture: an opaque ring of width 2 around a 4x4 transparent hole.
    auto tex = std::make_shared<Texture2D>(8, 8);
    tex->Fill(Color(1, 1, 1, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < 2 || x >= 6 || y < 2 || y >= 6) tex->SetPixel(x, y, Color::White());
    // At 8 pixels per unit the sprite is 1 x 1 unit around its centre. Local -0.4 is then pixel
    // 0.8, in the ring, and local 0 is pixel 4, in the hole.
    auto sprite = Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
    auto* ring = w.Create("ring");
    // The sprite must be in place before the collider is added, because the collider takes its
    // outline at that moment.
    ring->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    auto* c = ring->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(c->PathCount(), 2);
    EXPECT_TRUE(c->OverlapPoint({-0.4f, -0.4f}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    EXPECT_NEAR_V(c->GetBounds().Size(), Vector3(1, 1, 0), 1e-5f);

    // Nothing opaque: the sprite's rectangle. No sprite: a unit square.
    tex->Fill(Color::Clear());
    // The collider does not watch the texture, so the test asks for the shape again after the
    // pixels change. The centre then counts as inside because the hole is gone.
    c->ShapeFromSprite(sprite.get());
    ASSERT_EQ(c->PathCount(), 1);
    EXPECT_TRUE(c->OverlapPoint({0, 0}));
    auto* blank = w.Create("blank");
    blank->AddComponent<SpriteRenderer>();
    auto* bare = blank->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(bare->GetTotalPointCount(), 4);
    EXPECT_NEAR_V(bare->GetBounds().Size(), Vector3(1, 1, 0), 1e-5f);
}

TEST(Physics2D, OverlapPointAndRaycastHonourLayersAndTriggers) {
    TestWorld w;
    auto* near = w.Create("near");
    // Both colliders cover the origin, and the smaller z decides which one OverlapPoint returns.
    near->GetTransform()->SetPosition({0, 0, -1});
    near->AddComponent<CircleCollider2D>()->SetRadius(1);
    auto* far = w.Create("far");
    far->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    far->SetLayer(3);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->Owner(), near);
    // The mask has one bit for each layer, so 1 << 3 leaves only the far box.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3)->Owner(), far);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0})->Owner(), far);
    std::vector<Collider2D*> all;
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, all), 2);

    // A ray takes the first hit along its path whatever the z: the box's side at x -2 comes before
    // the circle's at -1. That is 8 units, and 8 / 20 = 0.4 of the length.
    const RaycastHit2D hit = Physics2D::Raycast({-10, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->Owner(), far);
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-4f);
    EXPECT_NEAR_V(hit.normal, Vector2(-1, 0), 1e-4f);
    // A length of 5 ends at x -5, short of both shapes.
    EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {1, 0}, 5));
    EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {1, 0}, 20, 1 << 5));

    far->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // With triggers left out the ray passes through the box and hits the circle behind its side.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({-10, 0}, {1, 0}, 20).collider->Owner(), near);
    // The setting is static, so it is put back for the tests that follow.
    Physics2D::SetQueriesHitTriggers(true);
}

// Outlives every test, so each one clears it before the messages it wants to check.
std::vector<std::string> mouseLog;

class MouseProbe : public Behaviour, public IMouseHandler {
public:
    void OnMouseDown() override { mouseLog.push_back(Owner()->Name() + ":down"); }
    void OnMouseDrag() override { mouseLog.push_back(Owner()->Name() + ":drag"); }
    void OnMouseUp() override { mouseLog.push_back(Owner()->Name() + ":up"); }
    void OnMouseUpAsButton() override { mouseLog.push_back(Owner()->Name() + ":upbutton"); }
};

TEST(Physics2D, MouseMessagesGoToThePressedCollider) {
    TestWorld w;
    mouseLog.clear();
    for (float x : {0.0f, 10.0f}) {
        auto* o = w.Create(x == 0 ? "a" : "b");
        o->GetTransform()->SetPosition({x, 0, 0});
        o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        o->AddComponent<MouseProbe>();
    }
    // Press and release over the same box: down in the first step, drag while held, then up
    // followed by upbutton.
    w.PressPointer({0, 0});
    w.Step();
    w.Step();
    w.ReleasePointer();
    w.Step();
    w.PressPointer({0, 0});
    w.Step();
    // The move and the release fall into one step. The pressed box still gets its up, but no
    // upbutton because the pointer has left it, and box b gets nothing.
    w.MovePointer({10, 0});
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(mouseLog,
              (std::vector<std::string>{"a:down", "a:drag", "a:up", "a:upbutton", "a:down", "a:up"}));
}

class SelfDestroyer : public Behaviour, public IMouseHandler {
public:
    void OnMouseDown() override { GetWorld()->DestroyImmediate(Owner()); }
};

// The object goes away in the middle of its own down message, and the release then has no
// receiver. The second object shows that messages still arrive once a collider exists again.
TEST(Physics2D, TheLastColliderMayDestroyItselfInAMouseMessage) {
    TestWorld w;
    auto* o = w.Create("only");
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<SelfDestroyer>();
    w.PressPointer({0, 0});
    w.Step();
    w.ReleasePointer();
    w.Step();
    auto* again = w.Create("again");
    again->AddComponent<BoxCollider2D>();
    again->AddComponent<MouseProbe>();
    mouseLog.clear();
    w.PressPointer({0, 0});
    w.Step();
    EXPECT_EQ(mouseLog, (std::vector<std::string>{"again:down"}));
}

// A handler may destroy a sibling handler, or its whole object on release: the messages skip what is gone.
class SiblingRemover : public Behaviour, public IMouseHandler {
public:
    void OnMouseDown() override {
        // The probe may already be gone, so the lookup is checked before use.
        if (auto* probe = Owner()->GetComponent<MouseProbe>()) GetWorld()->DestroyImmediate(probe);
    }
    void OnMouseUp() override { GetWorld()->DestroyImmediate(Owner()); }
};

TEST(Physics2D, MouseMessagesSkipHandlersDestroyedOnTheWay) {
    TestWorld w;
    auto* o = w.Create("o");
    o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    // Added before the probe, so it handles the down message first and the probe is gone before
    // its turn.
    o->AddComponent<SiblingRemover>();
    o->AddComponent<MouseProbe>();
    mouseLog.clear();
    w.PressPointer({0, 0});
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_TRUE(mouseLog.empty());
    // The object was removed from within its own up message, and the step still ran to its end.
    EXPECT_EQ(w.world().FindObject("o"), nullptr);
}

} // namespace
