/*
 * Checks transform hierarchies and anchored rectangles against positions worked out by hand. Chain
 * builds three nested plain transforms and UiFixture a rectangle with one child; the tests change
 * a local value, a parent or an anchor and then read world poses back. Those reads must reflect
 * changes made higher up, so several tests read, change an ancestor and read again. Both helpers
 * hold plain pointers to components of the TestWorld passed in, which has to outlive them.
 */
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"

#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Near;
using testing_support::SameRect;
using testing_support::SameRotation;
using testing_support::TestWorld;

namespace {

// root (moved, turned about Y, scaled 2) > mid (moved, turned about Z, scaled unevenly) > leaf (moved).
struct Chain {
    // The uneven scale on mid sits below a turned root, so applying scale, turn and move in the
    // wrong order gives visibly different points.
    explicit Chain(TestWorld& w) {
        root = w.Create("root")->GetTransform();
        mid = w.Create("mid", root->Owner())->GetTransform();
        leaf = w.Create("leaf", mid->Owner())->GetTransform();
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        root->SetLocalScale({2, 2, 2});
        mid->SetLocalPosition({1, 0, 0});
        mid->SetLocalRotation(Quaternion::Euler(0, 0, 90));
        mid->SetLocalScale({1, 3, 1});
        leaf->SetLocalPosition({0, 1, 0});
    }
    Transform *root, *mid, *leaf;
};

} // namespace

TEST(Transform, EveryObjectHasOneThatCannotBeRemovedOrDoubled) {
    TestWorld w;
    auto* o = w.Create("o");
    ASSERT_NE(o->GetTransform(), nullptr);
    EXPECT_EQ(o->GetComponent<Transform>(), o->GetTransform());
    EXPECT_EQ(o->AddComponent<Transform>(), nullptr);
    // Tries both the deferred and the immediate way. The step gives the deferred one its chance to
    // act, and each attempt logs one error.
    w->Destroy(o->GetTransform());
    w->DestroyImmediate(o->GetTransform());
    w.Step();
    EXPECT_EQ(o->GetComponent<Transform>(), o->GetTransform());
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_EQ(w.CountLog(LogType::Error, "transform cannot be removed"), 2);
}

TEST(Transform, PointsThroughAScaledRotatedHierarchy) {
    TestWorld w;
    Chain c(w);
    // By hand: root maps p to (1,2,3) + RotY90(2p); mid maps p to (1,0,0) + RotZ90(scale(1,3,1) p).
    auto rootMap = [](Vector3 p) { return Vector3(1, 2, 3) + Quaternion::Euler(0, 90, 0) * (p * 2); };
    // Scale comes first, then the turn, then the move; swapping the first two would stretch the
    // wrong axis.
    auto midMap = [](Vector3 p) {
        return Vector3(1, 0, 0) + Quaternion::Euler(0, 0, 90) * Vector3::Scale(p, {1, 3, 1});
    };
    // Traced by hand: mid scales (0, 1, 0) to (0, 3, 0), turns it to (-3, 0, 0) and moves it to
    // (-2, 0, 0); root doubles that, turns it to (0, 0, 4) and moves it to (1, 2, 7).
    EXPECT_TRUE(Near(c.leaf->Position(), rootMap(midMap({0, 1, 0}))));
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, -2, 0.5f), Vector3(-3, 4, 7)}) {
        const Vector3 world = c.leaf->TransformPoint(p);
        // The leaf is only moved, so a point in its space is the same point plus (0, 1, 0) in
        // mid's space.
        EXPECT_TRUE(Near(world, rootMap(midMap(p + Vector3(0, 1, 0)))));
        EXPECT_TRUE(Near(c.leaf->InverseTransformPoint(world), p));
        EXPECT_TRUE(Near(c.mid->InverseTransformVector(c.mid->TransformVector(p)), p));
        EXPECT_TRUE(Near(c.mid->InverseTransformDirection(c.mid->TransformDirection(p)), p));
        // A direction is turned but not scaled, so its length survives mid's uneven scale; a
        // vector does take the scale.
        EXPECT_NEAR(c.mid->TransformDirection(p).Magnitude(), p.Magnitude(), 1e-4f);
    }
    EXPECT_TRUE(SameRotation(c.leaf->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90)));
    // Scales multiply down the chain: 2 * 1, 2 * 3, 2 * 1.
    EXPECT_TRUE(Near(c.leaf->LossyScale(), {2, 6, 2}));
    // A turn of 90 degrees about Y takes +Z to +X and +X to -Z.
    EXPECT_TRUE(Near(c.root->Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(c.root->Right(), Vector3::Back()));
}

TEST(Transform, WorldCacheFollowsChangesAboveAndReparenting) {
    TestWorld w;
    Chain c(w);
    // This read happens before the change, so a world value stored now and not refreshed would
    // show up below.
    const Vector3 before = c.leaf->Position();
    c.root->SetLocalPosition({11, 2, 3});
    EXPECT_TRUE(Near(c.leaf->Position(), before + Vector3(10, 0, 0)));
    c.root->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(c.leaf->LossyScale(), {1, 3, 1}));
    // Reparenting through the object (local pose kept) also refreshes the cache.
    c.leaf->Owner()->SetParent(nullptr);
    // Without a parent the kept local position is the world position.
    EXPECT_TRUE(Near(c.leaf->Position(), {0, 1, 0}));
    c.leaf->Owner()->SetParent(c.mid->Owner());
    EXPECT_TRUE(Near(c.leaf->Position(), c.mid->TransformPoint({0, 1, 0})));
    // Setting the world position works under a moved parent.
    c.leaf->SetPosition({5, 5, 5});
    // The world position has to be converted through mid's uneven scale and the turned parents to
    // a local one, then come out again unchanged.
    EXPECT_TRUE(Near(c.leaf->Position(), {5, 5, 5}));
    c.leaf->SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(SameRotation(c.leaf->Rotation(), Quaternion::Euler(10, 20, 30)));
}

TEST(Transform, SetParentKeepsTheWorldPoseWhenAsked) {
    struct Case {
        const char* name;
        bool stays;
        bool toRoot;
    };
    for (const Case& k : {Case{"stays", true, false}, Case{"local", false, false}, Case{"to root", true, true}}) {
        SCOPED_TRACE(k.name);
        TestWorld w;
        Chain c(w);
        auto* other = w.Create("other")->GetTransform();
        // The new parent differs in position, rotation and scale, so a part left out of the
        // conversion would show.
        other->SetLocalPosition({-4, 0, 2});
        other->SetLocalRotation(Quaternion::Euler(30, 0, 45));
        other->SetLocalScale({0.5f, 0.5f, 0.5f});
        auto* t = c.leaf;
        t->SetLocalRotation(Quaternion::Euler(0, 0, 10));
        // The pose is recorded before the move because it cannot be read from the old parent
        // afterwards.
        const Vector3 pos = t->Position(), localPos = t->LocalPosition();
        const Quaternion rot = t->Rotation();
        const Vector3 scale = t->LossyScale();
        // With stays set, the local values are recomputed to keep the world pose; without it they
        // are left alone and the world pose follows the new parent.
        t->SetParent(k.toRoot ? nullptr : other, k.stays);
        EXPECT_EQ(t->Parent(), k.toRoot ? nullptr : other);
        if (k.stays) {
            EXPECT_TRUE(Near(t->Position(), pos));
            EXPECT_TRUE(SameRotation(t->Rotation(), rot));
            EXPECT_TRUE(Near(t->LossyScale(), scale, 1e-3f));
        } else {
            EXPECT_TRUE(Near(t->LocalPosition(), localPos));
            EXPECT_TRUE(Near(t->Position(), other->TransformPoint(localPos)));
        }
    }
}

TEST(Transform, SetParentRefusesCycles) {
    TestWorld w;
    Chain c(w);
    // First a descendant as parent, then the object itself. Both are refused with an error, and
    // the three links stay as they were.
    c.root->SetParent(c.leaf);
    c.mid->SetParent(c.mid);
    EXPECT_EQ(c.root->Parent(), nullptr);
    EXPECT_EQ(c.mid->Parent(), c.root);
    EXPECT_EQ(c.leaf->Parent(), c.mid);
    EXPECT_EQ(w.CountLog(LogType::Error, "cannot parent"), 2);
}

TEST(Transform, TranslateAndRotateInOwnOrWorldSpace) {
    TestWorld w;
    auto* parent = w.Create("p")->GetTransform();
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* t = w.Create("t", parent->Owner())->GetTransform();
    t->SetLocalRotation(Quaternion::Euler(0, 90, 0)); // faces -X in the world
    // Its own 90 degrees add to the parent's to make 180 about Y, so one unit along its own Z ends
    // at (0, 0, -1) in the world.
    t->Translate({0, 0, 1});
    EXPECT_TRUE(Near(t->Position(), {0, 0, -1}));
    t->Translate({1, 0, 0}, Space::World);
    EXPECT_TRUE(Near(t->Position(), {1, 0, -1}));

    t->SetRotation(Quaternion::Identity());
    t->Rotate({0, 0, 90}, Space::Self);
    t->Rotate({90, 0, 0}, Space::Self); // about its own X, which now points up
    // The first turn points its own X up, so the second swings forward from +Z to +X.
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    t->SetRotation(Quaternion::Identity());
    t->Rotate({0, 0, 90}, Space::World);
    t->Rotate({90, 0, 0}, Space::World); // about the world X
    // The turn about the world Z leaves forward at +Z; the one about the world X then tips it
    // down.
    EXPECT_TRUE(Near(t->Forward(), {0, -1, 0}));
    // World turns are applied after the existing rotation, which matches the Euler order of Z
    // before X.
    EXPECT_TRUE(SameRotation(t->Rotation(), Quaternion::Euler(90, 0, 90)));

    t->SetPosition({0, 0, 0});
    // Half a turn about the vertical line through x = 1 carries x = 0 to x = 2.
    t->RotateAround({1, 0, 0}, Vector3::Up(), 180);
    EXPECT_TRUE(Near(t->Position(), {2, 0, 0}));
    t->LookAt(Vector3(2, 0, 5));
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
}

TEST(RectTransform, TakesThePlaceOfThePlainTransform) {
    TestWorld w;
    auto* o = w.Create("ui");
    auto* child = w.Create("child", o);
    o->GetTransform()->SetLocalPosition({3, 4, 5});
    o->GetTransform()->SetLocalScale({2, 2, 2});
    // Replaces the plain transform instead of joining it, so a pointer to the old one must not be
    // kept; the test fetches it from the object again.
    auto* rt = o->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(o->GetTransform(), rt);
    EXPECT_EQ(o->GetComponent<Transform>(), rt);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_TRUE(Near(rt->LocalPosition(), {3, 4, 5}));
    EXPECT_TRUE(Near(rt->LocalScale(), {2, 2, 2}));
    // The child stays attached across the swap: with no offset of its own it sits at the adopted
    // position.
    EXPECT_TRUE(Near(child->GetTransform()->Position(), {3, 4, 5}));
    EXPECT_EQ(o->AddComponent<RectTransform>(), nullptr);
    EXPECT_EQ(o->AddComponent<Transform>(), nullptr);
}

namespace {

// A 200 x 100 parent rectangle centred on its origin.
struct UiFixture {
    explicit UiFixture(TestWorld& w) {
        // The parent spans (-100, -50) to (100, 50), the basis of the numbers in the tests below.
        parent = w.Create("canvas")->AddComponent<RectTransform>();
        parent->SetSizeDelta({200, 100});
        child = w.Create("child", parent->Owner())->AddComponent<RectTransform>();
    }
    RectTransform *parent, *child;
};

} // namespace

TEST(RectTransform, AnchorTable) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;
        // The rectangle is measured from the child's own pivot and the local position from the
        // parent's; the offsets are distances from the anchor corners.
        Vector2 localPos, offsetMin, offsetMax;
    };
    // The size is the anchor span times the parent's size plus the size delta. For the wide strip
    // that is 200 - 40 = 160 by 0 + 30 = 30, and the pivot (0.5, 0) puts its corner at (-80, 0).
    // Its left offset is 0 + 0.5 * 40 = 20 and its right one 20 - 40 = -20.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {50, 20},
         {-25, -10, 50, 20}, {10, 5}, {-15, -5}, {35, 15}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10},
         {-90, -45, 180, 90}, {0, 0}, {10, 5}, {-10, -5}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 40}, {0, 0, 30, 40}, {-95, -45}, {5, 5}, {35, 45}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 40},
         {-30, -40, 30, 40}, {95, 45}, {-35, -45}, {-5, -5}},
        {"wide strip", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-40, 30},
         {-80, 0, 160, 30}, {0, 10}, {20, 10}, {-20, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        UiFixture ui(w);
        auto* r = ui.child;
        r->SetAnchorMin(c.anchorMin);
        r->SetAnchorMax(c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.anchored);
        r->SetSizeDelta(c.sizeDelta);
        EXPECT_TRUE(SameRect(r->GetRect(), c.rect));
        EXPECT_TRUE(Near(r->LocalPosition(), c.localPos));
        EXPECT_TRUE(Near(r->OffsetMin(), c.offsetMin));
        EXPECT_TRUE(Near(r->OffsetMax(), c.offsetMax));
        // Offsets written back reproduce the same layout.
        auto* twin = w.Create("twin", ui.parent->Owner())->AddComponent<RectTransform>();
        twin->SetAnchorMin(c.anchorMin);
        twin->SetAnchorMax(c.anchorMax);
        twin->SetPivot(c.pivot);
        // The offsets are measured from the anchors, so those are set first. Setting the second
        // offset must leave the first in place, or the size delta would come out wrong.
        twin->SetOffsetMin(c.offsetMin);
        twin->SetOffsetMax(c.offsetMax);
        EXPECT_TRUE(Near(twin->AnchoredPosition(), c.anchored));
        EXPECT_TRUE(Near(twin->SizeDelta(), c.sizeDelta));
        // Setting the local position moves the anchored position the same way.
        r->SetLocalPosition(Vector3(c.localPos) + Vector3(1, 2, 3));
        EXPECT_TRUE(Near(r->AnchoredPosition(), c.anchored + Vector2(1, 2)));
        // Depth has no counterpart in the two-part anchored position, so z is kept on the local
        // position alone.
        EXPECT_EQ(r->LocalPosition().z, 3);
    }
}

TEST(RectTransform, SetSizeWithCurrentAnchors) {
    struct Case {
        Vector2 anchorMin, anchorMax;
        RectTransform::Axis axis;
        float size, sizeDelta;
    };
    // The size delta is the wanted size less the anchor span: 150 - 200 = -50 across, 150 - 100 =
    // 50 upwards, and 30 - 0.5 * 100 = -20 for the half-height span.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, RectTransform::Axis::Horizontal, 150, 150},
        {{0, 0}, {1, 1}, RectTransform::Axis::Horizontal, 150, -50},
        {{0, 0}, {1, 1}, RectTransform::Axis::Vertical, 150, 50},
        {{0, 0.25f}, {1, 0.75f}, RectTransform::Axis::Vertical, 30, -20},
    };
    for (const auto& c : cases) {
        TestWorld w;
        UiFixture ui(w);
        auto* r = ui.child;
        r->SetAnchorMin(c.anchorMin);
        r->SetAnchorMax(c.anchorMax);
        r->SetAnchoredPosition({7, 8});
        r->SetSizeWithCurrentAnchors(c.axis, c.size);
        // The axis doubles as a vector index, so Horizontal must be 0 and Vertical 1.
        const int i = static_cast<int>(c.axis);
        EXPECT_FLOAT_EQ(r->SizeDelta()[i], c.sizeDelta);
        EXPECT_FLOAT_EQ(r->GetRect().Size()[i], c.size);
        EXPECT_EQ(r->AnchoredPosition(), Vector2(7, 8));
    }
}

TEST(RectTransform, WorldCornersThroughAMovedTurnedScaledParent) {
    TestWorld w;
    UiFixture ui(w);
    ui.parent->SetLocalPosition({300, 200, 0});
    ui.parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ui.parent->SetLocalScale({2, 2, 2});
    ui.child->SetAnchoredPosition({10, 5});
    ui.child->SetSizeDelta({50, 20});
    const auto corners = ui.child->GetWorldCorners();
    // Corners run from bottom left to top left, top right and bottom right in the child's own
    // sense. The first is (-15, -5) in the parent: doubled to (-30, -10), turned to (10, -30),
    // then moved to (310, 170).
    const Vector3 want[4] = {{310, 170, 0}, {270, 170, 0}, {270, 270, 0}, {310, 270, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(corners[static_cast<std::size_t>(i)], want[i])) << i;
}

TEST(RectTransform, ResizingTheParentCarriesAnchoredChildren) {
    TestWorld w;
    UiFixture ui(w);
    auto* r = ui.child;
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1});
    r->SetPivot({1, 1});
    r->SetSizeDelta({20, 20});
    // Anchor and pivot are both the top right corner, so the pivot lies on the parent's corner at
    // (100, 50).
    EXPECT_TRUE(Near(r->Position(), {100, 50, 0}));
    // Added after its parent's layout: the adopted local position (0, 0, 0) is kept.
    auto* grand = w.Create("grand", r->Owner())->AddComponent<RectTransform>();
    EXPECT_TRUE(Near(grand->Position(), r->Position()));
    grand->SetAnchorMin({0, 0});
    grand->SetAnchorMax({1, 1});
    grand->SetSizeDelta({0, 0});
    grand->SetAnchoredPosition({0, 0});
    // Anchors from 0 to 1 with no size delta and no offset make it fill its parent, which spans
    // (80, 30) to (100, 50).
    EXPECT_TRUE(Near(grand->GetWorldCorners()[0], {80, 30, 0}));
    ui.parent->SetSizeDelta({400, 300}); // the corner follows; the stretched grandchild moves with it
    EXPECT_TRUE(Near(r->Position(), {200, 150, 0}));
    EXPECT_TRUE(Near(grand->GetWorldCorners()[2], {200, 150, 0}));
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
    // The pivot on the right edge stays put, so the left edge moves to 200 - 60 = 140; the bottom
    // is still 150 - 20 = 130.
    EXPECT_TRUE(Near(grand->GetWorldCorners()[0], {140, 130, 0}));

    // The left edge lands at -200 + 10 = -190. The vertical placement is untouched, so the bottom
    // stays at 130.
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
    EXPECT_TRUE(Near(r->GetWorldCorners()[0], {-190, 130, 0}));
    // The bottom lands at -150 + 5 = -145 and the top 40 higher at -105, while the width of 50
    // puts the right edge at -140.
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 40);
    EXPECT_TRUE(Near(r->GetWorldCorners()[0], {-190, -145, 0}));
    EXPECT_TRUE(Near(r->GetWorldCorners()[2], {-140, -105, 0}));
}

TEST(RectTransform, ReparentingKeepsTheWorldPlace) {
    TestWorld w;
    UiFixture ui(w);
    auto* other = w.Create("other")->AddComponent<RectTransform>();
    other->SetSizeDelta({50, 50});
    other->SetLocalPosition({40, -30, 0});
    ui.child->SetAnchoredPosition({12, 7});
    const Vector3 before = ui.child->Position();
    ui.child->SetParent(other);
    EXPECT_TRUE(Near(ui.child->Position(), before));
    // The world place (12, 7) seen from (40, -30) is (12 - 40, 7 + 30) = (-28, 37). The anchors
    // are centred, so the new parent's size plays no part.
    EXPECT_TRUE(Near(ui.child->AnchoredPosition(), {-28, 37}));
}
