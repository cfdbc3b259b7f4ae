// Child management and drawing order: duplicates, activation on creation, switching components below,
// deferred destruction, and sorting orders in front of or behind the siblings.
#include "behaviours/children/BringToFront.h"
#include "behaviours/children/DuplicateChildren.h"
#include "behaviours/children/EnableComponentsInChildren.h"
#include "behaviours/children/SetChildrenActiveOnAwake.h"
#include "behaviours/children/SortBySiblingIndex.h"
#include "behaviours/children/TransformHelper.h"

#include "support/TestWorld.h"

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using engine::SpriteRenderer;

// The parent ends with a, off, b, a(Clone) and b(Clone). The inactive child is passed over, and
// the copies are not copied in their turn, which would give more than five.
TEST(DuplicateChildren, CopiesTheActiveChildrenAfterTheOthers) {
    testing_support::TestWorld world;
    SceneObject* parent = world.Create("Parent");
    world.Create("a", parent)->GetTransform()->SetLocalPosition({1, 2, 0});
    world.Create("off", parent)->SetActive(false);
    world.Create("b", parent);
    // The component sits on an object of its own and works on whatever parentObject names, so its
    // own place in the tree plays no part.
    auto* dup = world.Create("Dup")->AddComponent<DuplicateChildren>();
    dup->parentObject = parent;
    dup->Duplicate();
    ASSERT_EQ(parent->ChildCount(), 5);
    EXPECT_EQ(parent->GetChild(3)->Name(), "a(Clone)");
    EXPECT_EQ(parent->GetChild(4)->Name(), "b(Clone)");
    // The copy keeps the local position of its original instead of starting at the parent's
    // origin.
    EXPECT_EQ(parent->GetChild(3)->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 0));
}

// The document supplies the children and the field together, and no frame is stepped: both
// children must already be active when loading returns.
TEST(SetChildrenActiveOnAwake, SwitchesEveryChildAsTheSceneFileSays) {
    testing_support::TestWorld world;
    const auto report = engine::scene::LoadDocumentText(world.world(), R"({"objects": [
        {"id": 1, "name": "Host", "components": [{"id": 2, "type": "ZestLib.SetChildrenActiveOnAwake", "fields": {"active": true}}],
         "children": [{"id": 3, "name": "a", "active": false}, {"id": 4, "name": "b", "active": false}]}]})", "test");
    // A failed load has to end the test here, since roots[0] below needs a loaded root. The
    // message calls front() only on failure, when the list has an entry.
    ASSERT_TRUE(report.problems.empty()) << report.problems.front();
    for (auto& child : report.roots[0]->Children()) EXPECT_TRUE(child->ActiveSelf());
}

// The inactive object lies between the root and the deep renderer, so the search must go through
// it and not stop there. The sorting group and the switcher itself are of other types and stay
// enabled.
TEST(EnableComponentsInChildren, ReachesInactiveDescendantsOfThatTypeOnly) {
    testing_support::TestWorld world;
    SceneObject* root = world.Create("Root");
    SceneObject* hidden = world.Create("Hidden", root);
    hidden->SetActive(false);
    SceneObject* deep = world.Create("Deep", hidden);
    auto* a = root->AddComponent<SpriteRenderer>();
    auto* b = deep->AddComponent<SpriteRenderer>();
    auto* other = deep->AddComponent<engine::SortingGroup>();
    auto* switcher = root->AddComponent<EnableComponentsInChildren>();
    // The argument serves as a sample of the type to switch, not as the one component to switch:
    // passing a also disables b, two levels further down. The root's own components count as well.
    switcher->DisableComponents(a);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(other->Enabled());
    EXPECT_TRUE(switcher->Enabled());
    // A sample from deep in the tree works the same way: the switch still starts at the switcher's
    // object, so a comes back on along with b.
    switcher->EnableComponents(b);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    // Without a sample there is no type to look for, so nothing is switched.
    switcher->Enable(nullptr, false);
    EXPECT_TRUE(a->Enabled());
}

TEST(TransformHelper, ParentsPosesAndDestructionOnTheNextFrame) {
    testing_support::TestWorld world;
    SceneObject* host = world.Create("Host");
    host->GetTransform()->SetPosition({5, 0, 0});
    auto* helper = host->AddComponent<TransformHelper>();
    SceneObject* stray = world.Create("Stray");
    stray->GetTransform()->SetPosition({1, 1, 0});
    helper->AdoptChild(stray);
    EXPECT_EQ(stray->Parent(), host);
    // Adoption keeps the world position. Under a host at x = 5 the child's local x becomes -4, and
    // its world x stays 1.
    EXPECT_NEAR(stray->GetTransform()->Position().x, 1, 1e-4f);
    ASSERT_EQ(helper->GetChildren().size(), 1u);

    SceneObject* other = world.Create("Other");
    other->GetTransform()->SetPosition({-2, 0, 0});
    // Each of these setters touches one part only: x of the position, the angle about z in
    // degrees, and x of the scale. The y and z scale must still read 1 afterwards.
    helper->MatchPositionX(other->GetTransform());
    helper->SetRotation(90);
    helper->SetScaleX(3);
    EXPECT_NEAR(host->GetTransform()->Position().x, -2, 1e-4f);
    EXPECT_NEAR(host->GetTransform()->EulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(host->GetTransform()->LocalScale(), engine::Vector3(3, 1, 1));

    world.Step();
    // The call only books the destruction. The child is still counted right after it and is gone
    // once the next frame has run.
    helper->DestroyChildrenNextFrame();
    EXPECT_EQ(host->ChildCount(), 1);
    world.Step();
    EXPECT_EQ(host->ChildCount(), 0);
    // The object is looked up by name because stray points to a destroyed object by now. Finding
    // nothing shows it was destroyed and not just detached.
    EXPECT_EQ(world->FindObject("Stray"), nullptr);
}

// The siblings' renderers are numbered from 0 in tree order, with A's child counted straight after
// A, and the object itself takes the number after the last. It ends at 3 although it stands
// between A and B.
TEST(BringToFront, OrdersSiblingsAndPutsTheObjectInFrontOrBehind) {
    testing_support::TestWorld world;
    SceneObject* parent = world.Create("Parent");
    SceneObject* a = world.Create("A", parent);
    auto* a1 = a->AddComponent<SpriteRenderer>();
    auto* a2 = world.Create("A2", a)->AddComponent<SpriteRenderer>();
    SceneObject* self = world.Create("Self", parent);
    auto* own = self->AddComponent<SpriteRenderer>();
    auto* b = world.Create("B", parent)->AddComponent<SpriteRenderer>();
    auto* front = self->AddComponent<BringToFront>();

    front->ToFront();
    EXPECT_EQ((std::vector<int>{a1->SortingOrder(), a2->SortingOrder(), b->SortingOrder(), own->SortingOrder()}),
              (std::vector<int>{0, 1, 2, 3}));
    // To go behind, the object takes 0 and the others move up by one, keeping their order among
    // themselves. The numbers start afresh and do not build on those ToFront left.
    front->ToBack();
    EXPECT_EQ((std::vector<int>{a1->SortingOrder(), a2->SortingOrder(), b->SortingOrder(), own->SortingOrder()}),
              (std::vector<int>{1, 2, 3, 0}));

    // Without a parent there are no siblings to order against, so the call logs a warning naming
    // the object's path and does no more.
    auto* lonely = world.Create("Lonely")->AddComponent<BringToFront>();
    lonely->ToFront();
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "~/Lonely has no parent"), 1);
}

TEST(SortBySiblingIndex, TheGroupFollowsTheSiblingIndex) {
    testing_support::TestWorld world;
    SceneObject* parent = world.Create("Parent");
    // This sibling comes first so that the card starts at index 1, a value that a group left at
    // order 0 could not match by chance.
    world.Create("first", parent);
    SceneObject* card = world.Create("Card", parent);
    card->AddComponent<SortBySiblingIndex>();
    world.Step();
    // The card was given no sorting group here, so finding one shows that the component brings its
    // own.
    auto* group = card->GetComponent<engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->SortingOrder(), 1);
    card->SetAsFirstSibling();
    // The order is brought up to date during a frame, so a change of sibling index shows in the
    // group after the next step.
    world.Step();
    EXPECT_EQ(group->SortingOrder(), 0);
}
