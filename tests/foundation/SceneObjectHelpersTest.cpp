/*
 * Exercises the helpers that search, sort, switch and destroy scene objects, raise events without
 * letting a listener's exception escape, and convert small values. The scene tests build a tree in
 * a fresh TestWorld, call a helper and compare the returned pointers, names or active flags. Order
 * matters in many of them, so the trees are laid out to make a wrong search or sort order show up
 * as a different object.
 */
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/SceneObjectExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/extensions/VectorExtensions.h"
#include "foundation/helpers/Errors.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ZestLib;
using engine::LogType;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

// A child with a Behaviour gets a "*" after its name, so two children of the same name can be told
// apart in the expected list.
std::vector<std::string> ChildNames(const SceneObject* o) {
    std::vector<std::string> out;
    for (auto& c : o->Children()) out.push_back(c->Name() + (c->GetComponent<engine::Behaviour>() ? "*" : ""));
    return out;
}

} // namespace

TEST(Nodes, FullPathAndDepth) {
    TestWorld w;
    auto* main = w.Create("Main");
    auto* box = w.Create("Box", main);
    EXPECT_EQ(TransformExtensions::GetFullPath(main), "~/Main");
    EXPECT_EQ(TransformExtensions::GetFullPath(box), "~/Main/Box");
    // Depth counts the ancestors: Main has none, Box has one and Lid, created under Box, has two.
    EXPECT_EQ(TransformExtensions::HierarchyDepth(main), 0);
    EXPECT_EQ(TransformExtensions::HierarchyDepth(w.Create("Lid", box)), 2);
}

TEST(Nodes, FindDeepTestsEveryChildBeforeSearchingSubtreesInOrder) {
    TestWorld w;
    auto* root = w.Create("root");
    auto* a = w.Create("a", root);
    auto* b = w.Create("b", root);
    auto* aDeep = w.Create("X", w.Create("a1", a));  // grandchild under the earlier child
    auto* bX = w.Create("X", w.Create("b1", b));     // grandchild under the later child
    // No immediate child is called "X" yet, so the subtrees are searched in child order and the
    // match under a comes before the one under b.
    EXPECT_EQ(TransformExtensions::FindDeep(root, "X"), aDeep);
    auto* direct = w.Create("X", root);               // an immediate child wins over any grandchild
    EXPECT_EQ(TransformExtensions::FindDeep(root, "X"), direct);
    EXPECT_EQ(TransformExtensions::FindDeep(b, "X"), bX);
    // Names are compared with their case, so "x" does not find "X".
    EXPECT_EQ(TransformExtensions::FindDeep(root, "x"), nullptr);

    // A deeper match under an earlier child wins over a shallower one under a later child.
    auto* top = w.Create("top");
    // The first "Y" lies four levels below top, through first, n and m; the other only three,
    // through second and second-child. The first still wins because its whole branch is searched
    // before the next one.
    auto* first = w.Create("first", top);
    auto* deep = w.Create("Y", w.Create("m", w.Create("n", first)));
    w.Create("Y", w.Create("second-child", w.Create("second", top)));
    EXPECT_EQ(TransformExtensions::FindDeep(top, "Y"), deep);
}

TEST(Nodes, SortChildrenIgnoresCaseFirstPutsLowerFirstAndIsStable) {
    TestWorld w;
    auto* root = w.Create("root");
    // The names b, B and b are equal when case is ignored. Lower case goes first among them and
    // the two "b" keep their order, which gives "b*", "b", "B". Digits are compared as text, so
    // "10" comes before "2".
    for (const char* n : {"b", "Apple", "B", "apple", "b", "Cherry", "10", "2"}) w.Create(n, root);
    // Mark the first "b" so its place among the equal names shows.
    root->GetChild(0)->AddComponent<engine::Behaviour>();
    TransformExtensions::SortChildren(root);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"10", "2", "apple", "Apple", "b*", "b", "B", "Cherry"}));
    // A missing parent is accepted and nothing happens.
    TransformExtensions::SortChildren(nullptr);
}

TEST(Nodes, ChildrenOperations) {
    TestWorld w;
    auto* root = w.Create("root");
    auto* c1 = w.Create("c", root);
    auto* c2 = w.Create("d", root);
    auto* c3 = w.Create("c", root);
    // Every immediate child of that name is returned, in child order, and not just the first.
    EXPECT_EQ(SceneObjectExtensions::FindChildrenWithName(root, "c"), (std::vector<SceneObject*>{c1, c3}));

    TransformExtensions::DisableChildren(root);
    EXPECT_FALSE(c1->ActiveSelf() || c2->ActiveSelf() || c3->ActiveSelf());
    // Which child is shown is random, so the test only counts that exactly one of the three is
    // active.
    TransformExtensions::ShowRandomChild(root);
    EXPECT_EQ(int(c1->ActiveSelf()) + int(c2->ActiveSelf()) + int(c3->ActiveSelf()), 1);

    // With the parent off, a child's own flag is not enough: the helper has to switch on the
    // ancestors as well as c2, whichever child was shown before.
    root->SetActive(false);
    TransformExtensions::EnsureActiveInHierarchy(c2);
    EXPECT_TRUE(c2->ActiveInHierarchy());

    TransformExtensions::DestroyChildren(root);
    // The children are gone at once, without a step of the world, so c1, c2 and c3 may not be used
    // after this.
    EXPECT_EQ(root->ChildCount(), 0);
    TransformExtensions::DestroyChildren(nullptr);
}

TEST(Nodes, SiblingSearches) {
    TestWorld w;
    auto* root = w.Create("root");
    auto* s0 = w.Create("s0", root);
    auto* s1 = w.Create("s1", root);
    auto* s2 = w.Create("s2", root);
    auto* s3 = w.Create("s3", root);
    // The components are added in the order s0, s3, s2, so the expected list b0, b2, b3 can only
    // come from child order, not from the order of creation.
    auto* b0 = s0->AddComponent<engine::Behaviour>();
    auto* b3 = s3->AddComponent<engine::Behaviour>();
    auto* b2 = s2->AddComponent<engine::Behaviour>();
    // Both s2 and s3 follow s1 and carry the component; the nearer one is returned. Looking back
    // from s2 passes over s1, which has none, and reaches s0.
    EXPECT_EQ(TransformExtensions::GetComponentInLaterSiblings<engine::Behaviour>(s1), b2);
    EXPECT_EQ(TransformExtensions::GetComponentInPriorSiblings<engine::Behaviour>(s2), b0);
    EXPECT_EQ(TransformExtensions::GetComponentInLaterSiblings<engine::Behaviour>(s3), nullptr);
    // An object without a parent has no siblings to search, so the result is null.
    EXPECT_EQ(TransformExtensions::GetComponentInPriorSiblings<engine::Behaviour>(root), nullptr);
    EXPECT_EQ(TransformExtensions::GetComponentsInImmediateChildren<engine::Behaviour>(root),
              (std::vector<engine::Behaviour*>{b0, b2, b3}));
}

TEST(SceneObjects, GetOrAddSceneObjectBuildsThePathOnce) {
    TestWorld w;
    // The empty name in the middle is skipped, so the path has two levels and not three.
    const std::vector<std::string> names{"Manager", "", "Toast Manager"};
    auto* toast = SceneObjectUtility::GetOrAddSceneObject(w.world(), names);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->FullPath(), "~/Manager/Toast Manager");
    // A second call finds the existing objects: it returns the same pointer, and the scene still
    // has a single root.
    EXPECT_EQ(SceneObjectUtility::GetOrAddSceneObject(w.world(), names), toast);
    EXPECT_EQ(w->ActiveScene()->RootCount(), 1);
    const std::vector<std::string> empty{"", ""};
    // When no usable name is left there is nothing to build, and the call throws instead of
    // returning null.
    EXPECT_THROW(SceneObjectUtility::GetOrAddSceneObject(w.world(), empty), ArgumentError);
}

TEST(SceneObjects, SetActiveAndLogAndGetOrAdd) {
    TestWorld w;
    auto* o = w.Create("Panel", w.Create("Main"));
    SceneObjectExtensions::SetActiveAndLog(o, false);
    EXPECT_FALSE(o->ActiveSelf());
    // The message carries the full path and spells the flag "False" with a capital, so anything
    // that searches the log has to match that form.
    EXPECT_EQ(w.CountLog(LogType::Log, "Setting ~/Main/Panel active to False."), 1);
    auto* b = SceneObjectExtensions::GetOrAddComponent<engine::Behaviour>(o);
    EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<engine::Behaviour>(o), b);
}

TEST(Events, SafeInvokeLogsAndSkipsTheListenersAfterAFailingOne) {
    TestWorld w;
    engine::SceneEvent<int> e;
    std::vector<int> calls;
    e.AddListener([&](int v) { calls.push_back(v); });
    // The exception ends this round of calls: the first listener has recorded 1, and the third,
    // which would record 101, is not reached. The caller sees no exception, only one log entry of
    // type Exception.
    e.AddListener([&](int) { throw std::runtime_error("listener broke"); });
    e.AddListener([&](int v) { calls.push_back(100 + v); });
    EXPECT_NO_THROW(EventExtensions::SafeInvoke(e, 1));
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(w.CountLog(LogType::Exception, "listener broke"), 1);

    // The event stays usable, and a missing event is ignored.
    EventExtensions::SafeInvoke(e, 2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The cast is needed because a bare nullptr does not tell the compiler which event type is
    // meant.
    EventExtensions::SafeInvoke(static_cast<engine::SceneEvent<int>*>(nullptr), 3);

    engine::SceneEvent<> plain;
    int n = 0;
    plain.AddListener([&] { ++n; });
    EventExtensions::SafeInvoke(plain);
    EXPECT_EQ(n, 1);
}

TEST(Vectors, SmallConversions) {
    EXPECT_FLOAT_EQ(MathfExtensions::ConvertRange(5, 0, 10, 0, 1), 0.5f);
    // The result is not clamped to the target range: 20 is twice the width of 0 to 10, so it
    // becomes 2.0.
    EXPECT_FLOAT_EQ(MathfExtensions::ConvertRange(20, 0, 10, 0, 1), 2.0f);
    using engine::Vector3;
    EXPECT_EQ(Vector3Extensions::GetProjectionOnLine({1, 5, 0}, {0, 0, 0}, {4, 0, 0}), Vector3(1, 0, 0));
    // When both points of the line are the same it has no direction to project on, and that point
    // is returned.
    EXPECT_EQ(Vector3Extensions::GetProjectionOnLine({1, 5, 0}, {2, 2, 2}, {2, 2, 2}), Vector3(2, 2, 2));
    // An accented letter, the curly apostrophe and a digit count as parts of a word, while a dot
    // and an underscore do not. IsLetter is narrower and refuses the accented letter.
    EXPECT_TRUE(CharExtensions::IsWordCharacter(U'é'));
    EXPECT_TRUE(CharExtensions::IsWordCharacter(U'\u2019'));
    EXPECT_TRUE(CharExtensions::IsWordCharacter(U'7'));
    EXPECT_FALSE(CharExtensions::IsWordCharacter(U'.'));
    EXPECT_FALSE(CharExtensions::IsWordCharacter(U'_'));
    EXPECT_FALSE(CharExtensions::IsLetter(U'é'));
}

TEST(Nodes, PositionSettersWorkInWorldSpace) {
    TestWorld w;
    auto* parent = w.Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    auto* t = w.Create("child", parent)->GetTransform();
    TransformExtensions::SetPositionX(t, 1);
    TransformExtensions::SetPositionY(t, 2);
    TransformExtensions::SetPositionZ(t, 3);
    EXPECT_EQ(t->Position(), engine::Vector3(1, 2, 3));
    // The setters take world coordinates: with the parent at x = 10, a world x of 1 is stored as
    // the local value 1 - 10 = -9.
    EXPECT_EQ(t->LocalPosition(), engine::Vector3(-9, 2, 3));
    // Only x and y are taken from the vector; its 99 is ignored and z stays 3. Without a vector
    // the position does not change.
    TransformExtensions::SetPositionXAndY(t, engine::Vector3(5, 6, 99));
    EXPECT_EQ(t->Position(), engine::Vector3(5, 6, 3));
    TransformExtensions::SetPositionXAndY(t, std::nullopt);
    EXPECT_EQ(t->Position(), engine::Vector3(5, 6, 3));
}
