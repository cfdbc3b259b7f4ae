/*
 * Checks that ManagerBehaviour::Instance finds or makes a manager for its type, and that
 * DestroyedWhenEmpty removes holder objects once nothing keeps them. Instance prefers an active
 * component already in the scene and otherwise creates one under ~/Manager; either way the objects
 * on the path to it carry a hidden marker. After a manager is destroyed, its emptied holder and
 * then the emptied root go during the following steps, so tests step the world before looking.
 * engine::Ref handles show whether an object is gone, which a raw pointer cannot tell.
 */
#include "foundation/managers/DestroyedWhenEmpty.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "support/TestWorld.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using ZestLib::DestroyedWhenEmpty;
using ZestLib::ManagerBehaviour;
using engine::SceneObject;
using testing_support::TestWorld;

namespace InfiniteMap {
// The namespace is part of the object's name: InfiniteMap and RoadMenuLogic are split at their
// capitals into "Infinite Map. Road Menu Logic".
class RoadMenuLogic : public ManagerBehaviour<RoadMenuLogic> {
public:
    int state = 0;
    bool awoken = false;
    void Awake() override { awoken = true; }
};
} // namespace InfiniteMap

// Outside any namespace, so its object is called just "Admin Access".
class AdminAccess : public ManagerBehaviour<AdminAccess> {};

namespace ZestLib {
template <class T>
class CacheManager : public ManagerBehaviour<CacheManager<T>> {
public:
    // Replaces the name of the template type, so the object's name shows no template argument.
    static constexpr std::string_view kFullTypeName = "ZestLib.CacheManagerOfItems";
};
} // namespace ZestLib

namespace {

using InfiniteMap::RoadMenuLogic;

/// Every object from o up to its root carries a hidden marker.
void ExpectMarkedPath(const SceneObject* o) {
    for (; o; o = o->Parent()) {
        auto* marker = o->GetComponent<DestroyedWhenEmpty>();
        // A missing marker ends this walk only: ASSERT returns from the helper, and the calling
        // test goes on.
        ASSERT_NE(marker, nullptr) << o->FullPath();
        EXPECT_TRUE(marker->HiddenInInspector()) << o->FullPath();
    }
}

/// Serves scene texts from memory while it lives.
class Scenes {
public:
    explicit Scenes(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {
        // The reader captures this, so the object must outlive the scene loads. The destructor
        // takes the reader away before texts_ is destroyed.
        engine::scene::SetSceneReader([this](std::string_view name) -> std::optional<std::string> {
            auto it = texts_.find(std::string(name));
            if (it == texts_.end()) return std::nullopt;
            return it->second;
        });
    }
    ~Scenes() { engine::scene::SetSceneReader({}); }

private:
    std::map<std::string, std::string> texts_;
};

} // namespace

TEST(ManagerInstance, MadeOnceUnderTheManagerRootAwakeAndMarked) {
    TestWorld w;
    RoadMenuLogic* a = RoadMenuLogic::Instance();
    ASSERT_NE(a, nullptr);
    // Awake must have run by the time Instance returns, without a step of the world.
    EXPECT_TRUE(a->awoken);
    EXPECT_EQ(RoadMenuLogic::Instance(), a);
    EXPECT_EQ(a->Owner()->FullPath(), "~/Manager/Infinite Map. Road Menu Logic");
    ExpectMarkedPath(a->Owner());

    // Further managers share the root; names come from the full type name or a template's own name.
    EXPECT_EQ(AdminAccess::Instance()->Owner()->FullPath(), "~/Manager/Admin Access");
    EXPECT_EQ(ZestLib::CacheManager<int>::Instance()->Owner()->FullPath(), "~/Manager/Zest Lib. Cache Manager Of Items");
    // One root for the three managers made above, and no stray object beside it.
    EXPECT_EQ(w->ActiveScene()->RootCount(), 1);
}

TEST(ManagerInstance, HoldersGoWithTheirManagerAndANewOneIsMadeAfterwards) {
    TestWorld w;
    RoadMenuLogic* first = RoadMenuLogic::Instance();
    // 7 marks this instance, since a newly made manager starts at 0.
    first->state = 7;
    AdminAccess* admin = AdminAccess::Instance();
    engine::Ref<SceneObject> road(first->Owner());

    w->Destroy(first);
    w.Steps(3);
    EXPECT_FALSE(road);                                 // its holder emptied and went away
    ASSERT_NE(w->FindObject("Manager"), nullptr);       // the root still holds the other manager
    EXPECT_EQ(AdminAccess::Instance(), admin);

    RoadMenuLogic* second = RoadMenuLogic::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->state, 0);
    EXPECT_EQ(second->Owner()->Parent(), w->FindObject("Manager"));

    // With both managers gone the root loses its last children. It gets one step more than the
    // holder above, as it can go only after its holders.
    w->Destroy(second);
    w->Destroy(admin);
    w.Steps(4);
    EXPECT_EQ(w->FindObject("Manager"), nullptr);
}

TEST(ManagerInstance, ASceneChangeGivesAFreshManagerInTheNewScene) {
    // Declared before the world, so the reader stays in place until the world has been destroyed.
    Scenes scenes({{"A", R"({"objects": [{"name": "InA"}]})"}, {"B", R"({"objects": [{"name": "InB"}]})"}});
    TestWorld w;
    ASSERT_TRUE(w->LoadScene("A"));
    RoadMenuLogic* inA = RoadMenuLogic::Instance();
    inA->state = 3;
    engine::Ref<RoadMenuLogic> old(inA);

    ASSERT_TRUE(w->LoadScene("B"));
    // The manager went with its scene, so the next Instance call must not hand out the earlier
    // object.
    EXPECT_FALSE(old);
    RoadMenuLogic* inB = RoadMenuLogic::Instance();
    ASSERT_NE(inB, nullptr);
    EXPECT_EQ(inB->state, 0);
    EXPECT_EQ(inB->Owner()->GetScene()->Name(), "B");
}

TEST(ManagerInstance, AManagerPlacedByHandIsUsedAndItsPathMarked) {
    TestWorld w;
    SceneObject* main = w.Create("Main");
    SceneObject* services = w.Create("Services", main);
    SceneObject* parked = w.Create("Parked", main);
    parked->AddComponent<AdminAccess>();
    parked->SetActive(false); // inactive ones are not found
    auto* placed = services->AddComponent<RoadMenuLogic>();

    EXPECT_EQ(RoadMenuLogic::Instance(), placed);
    ExpectMarkedPath(services);
    // Using the placed component means that no manager root is created.
    EXPECT_EQ(w->FindObject("Manager"), nullptr);

    AdminAccess* made = AdminAccess::Instance();
    // The parked component is passed over, so a second AdminAccess is made under the root.
    EXPECT_NE(made->Owner(), parked);
    EXPECT_EQ(made->Owner()->Parent()->Name(), "Manager");
}

TEST(DestroyedWhenEmpty, RemovesEmptyHoldersUpTheChainAndKeepsThoseStillHoldingAScript) {
    TestWorld w;
    SceneObject* root = w.Create("Root");
    SceneObject* onlyRenderer = w.Create("OnlyRenderer", root);
    SceneObject* busy = w.Create("Busy", root);
    // The holders are marked and filled before the first step, so none is judged while still being
    // set up.
    for (SceneObject* o : {root, onlyRenderer, busy}) o->AddComponent<DestroyedWhenEmpty>();
    onlyRenderer->AddComponent<engine::SpriteRenderer>(); // not a script: does not keep the object
    auto* script = busy->AddComponent<AdminAccess>();
    engine::Ref<SceneObject> rootRef(root), rendererRef(onlyRenderer), busyRef(busy);

    w.Step();
    EXPECT_FALSE(rendererRef);
    EXPECT_TRUE(busyRef);
    w.Steps(3);
    EXPECT_TRUE(busyRef);
    EXPECT_TRUE(rootRef); // it still has a child

    // Without its script Busy keeps nothing but the marker and goes; Root, now childless, follows
    // within the same three steps.
    w->Destroy(script);
    w.Steps(3);
    EXPECT_FALSE(busyRef);
    EXPECT_FALSE(rootRef);
}
