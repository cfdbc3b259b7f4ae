/*
 * Checks when components are woken, started, updated, disabled and destroyed, and how the object
 * tree, time and world subsystems behave around that. Recorder components append tagged notes to
 * one shared list, and the tests compare that list with the exact order expected. Frames advance
 * only through Step, so a test decides which calls have happened before each check. Direct calls
 * such as SetActive can add notes without a frame, while Destroy waits for the next Step.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Shared by all recorders and slots, and not tied to a world. A test that compares it must start
// from an empty list: the fixture clears it in SetUp, and tests outside the fixture do so
// themselves.
std::vector<std::string> calls;

// Notes its lifecycle calls as "tag:call". Update is noted only the first time and FixedUpdate not
// at all, so long runs stay readable; the counters hold the full numbers.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override {
        // Registered before Awake: a search from Awake finds this very component.
        found = GetComponent<Recorder>() != nullptr;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (updates == 1) Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { calls.push_back(tag_ + ":" + what); }
    std::string tag_;
    int updates = 0;
    int fixedUpdates = 0;
    bool found = false;
};

// The constant is read from the type, so AddComponent can refuse a second instance without any
// code in the component.
class Single : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

} // namespace

class Lifecycle : public ::testing::Test {
protected:
    // Notes written while the previous test's world was torn down are still in the list, so it is
    // emptied before each body.
    void SetUp() override { calls.clear(); }
    TestWorld w;
};

TEST_F(Lifecycle, ObjectsPresentAtLoadAwakeTogetherThenStartBeforeAnyUpdate) {
    w->BeginDeferredAwake();
    auto* a = w.Create("a");
    auto* b = w.Create("b", a);
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    EXPECT_TRUE(calls.empty()) << "nothing wakes while the load is open";
    // Closing the load wakes objects parent first, each with Awake and OnEnable together. The Step
    // then runs both Start calls before the first Update.
    w->EndDeferredAwake();
    w.Step();
    const std::vector<std::string> expected{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                            "a:Start", "b:Start",    "a:Update", "b:Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, ComponentAddedLaterAwakesAtOnceAndStartsNextFrame) {
    auto* o = w.Create("o");
    // This step puts the world into normal running, so the component added next is woken inside
    // AddComponent and not by a load.
    w.Step();
    auto* r = o->AddComponent<Recorder>("r");
    EXPECT_TRUE(r->found);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    EXPECT_FALSE(r->HasStarted());
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(Lifecycle, ActivationChangesFireOnEnableAndOnDisableOnceEach) {
    auto* parent = w.Create("p");
    auto* child = w.Create("c", parent);
    child->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty()) << "an inactive object's component does not wake";

    parent->SetActive(false);
    child->SetActive(true); // still inactive in the hierarchy
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    // Only now are both the parent and the child active, so Awake runs here for the first time.
    // The repeated call changes nothing and adds no note.
    parent->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(false);
    auto* r = child->GetComponent<Recorder>();
    r->SetEnabled(false); // already disabled by the parent: no second OnDisable
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable"}));
    // The parent is still inactive, so enabling the component has no effect yet. The next line
    // makes it active in the hierarchy and gives the second OnEnable.
    r->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(calls.back(), "c:OnEnable");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:OnEnable"), 2);
}

TEST_F(Lifecycle, HandleReadsEmptyOnlyAfterEndOfFrameDestroy) {
    auto* o = w.Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    Ref<SceneObject> obj(o);
    Ref<Recorder> comp(r);
    w.Step();
    // Destroy only marks the object; both handles stay valid until the Step below finishes the
    // frame.
    w->Destroy(o);
    EXPECT_TRUE(obj) << "still there until the end of the frame";
    EXPECT_TRUE(comp);
    w.Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(calls.back(), "r:OnDestroy");
    auto* reuse = w.Create("reuse"); // a slot may be reused, but never by the old handle
    EXPECT_FALSE(obj);
    EXPECT_NE(obj.Id(), Ref<SceneObject>(reuse).Id());
}

TEST_F(Lifecycle, DestroyChildrenDetachesAtOnceAndFreesAtEndOfFrame) {
    auto* p = w.Create("p");
    Ref<SceneObject> c1(w.Create("c1", p));
    w.Create("c2", p)->AddComponent<Recorder>("c2");
    w->DestroyChildren(p);
    EXPECT_EQ(p->ChildCount(), 0);
    // The children leave the tree and the name lookup at once, but the objects live on, so a
    // handle held elsewhere still reads them during this frame.
    EXPECT_TRUE(c1);
    EXPECT_EQ(w->FindObject("c1"), nullptr);
    w.Step();
    EXPECT_FALSE(c1);
    EXPECT_EQ(calls.back(), "c2:OnDestroy");
}

TEST_F(Lifecycle, DestroyImmediateRunsDisableThenDestroyForTheSubtree) {
    auto* p = w.Create("p");
    p->AddComponent<Recorder>("p");
    w.Create("c", p)->AddComponent<Recorder>("c");
    // Drops the Awake and OnEnable notes, leaving only those of the destruction.
    calls.clear();
    w->DestroyImmediate(p);
    // The whole subtree is disabled before anything in it is destroyed, and parents come before
    // children in both passes.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(w->ActiveScene()->RootCount(), 0);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedWithPathAndOthersStillUpdate) {
    auto* a = w.Create("a");
    w.Create("b", a)->AddComponent<Thrower>();
    auto* r = w.Create("c")->AddComponent<Recorder>("c");
    w.Steps(2);
    EXPECT_EQ(r->updates, 2);
    auto log = w.Log();
    // One exception per frame: the throwing component is not switched off after its first failure,
    // and the recorder still gets both updates.
    ASSERT_EQ(w.CountLog(LogType::Exception, "boom"), 2);
    EXPECT_EQ(log.front().context, "~/a/b");
}

TEST_F(Lifecycle, SecondInstanceOfSingleTypeIsRefused) {
    auto* o = w.Create("o");
    EXPECT_NE(o->AddComponent<Single>(), nullptr);
    // The second add returns null and logs a warning, so callers must not use the result
    // unchecked.
    EXPECT_EQ(o->AddComponent<Single>(), nullptr);
    EXPECT_EQ(o->GetComponents<Single>().size(), 1u);
    EXPECT_EQ(w.CountLog(LogType::Warning), 1);
}

TEST_F(Lifecycle, FixedStepsFollowTheScaledAccumulator) {
    struct Case {
        float scale;
        int expected;
    };
    // The expected counts imply a fixed step of 0.02 s. At scale 1, even with the first step's
    // 1/60 s added, 61 / 60 / 0.02 is about 50.8, so 50 whole steps run. At scale 2 it is (1 / 60
    // + 2) / 0.02, about 100.8, so 100 run.
    for (Case c : {Case{0.f, 0}, Case{1.f, 50}, Case{2.f, 100}}) {
        TestWorld tw;
        auto* r = tw.Create("o")->AddComponent<Recorder>("r");
        tw.Step(); // Start
        Time::SetTimeScale(c.scale);
        tw.Steps(60); // one real second at 60 frames a second
        EXPECT_EQ(r->fixedUpdates, c.expected) << "time scale " << c.scale;
        // Update runs once per frame at each scale, even 0: one frame for Start and sixty after
        // it.
        EXPECT_EQ(r->updates, 61);
    }
}

TEST_F(Lifecycle, TimeStandsStillAtScaleZeroButRealTimeRuns) {
    w.Step();
    Time::SetTimeScale(0);
    const double t0 = Time::TimeSinceStart();
    w.Steps(30);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), t0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 60, 1e-6);
    // One step before the pause and thirty during it make 31 / 60 s of real time.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 31.0 / 60, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 31u);
}

TEST(SceneObjectTree, SiblingOrderPathsAndLookups) {
    TestWorld w;
    auto* root = w.Create("root");
    auto* a = w.Create("a", root);
    auto* b = w.Create("b", root);
    auto* c = w.Create("c", root);
    // The order becomes c, a, b, which puts a at index 1. Moving a to the end then gives c, b, a.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    b->SetParent(a);
    EXPECT_EQ(b->FullPath(), "~/root/a/b");
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(b->Root(), root);
    // A null parent makes b a root of the scene, so the scene now has two.
    b->SetParent(nullptr);
    EXPECT_EQ(b->FullPath(), "~/b");
    EXPECT_EQ(w->ActiveScene()->RootCount(), 2);

    b->SetParent(root);
    // With b inactive, searches find only c's recorder unless they are passed true to include
    // inactive objects.
    b->SetActive(false);
    auto* rb = b->AddComponent<Recorder>("b");
    auto* rc = c->AddComponent<Recorder>("c");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInImmediateChildren<Recorder>().size(), 1u);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), rc);
    EXPECT_EQ(w->FindObjectsOfType<Recorder>(true).size(), 2u);
    // The search upwards starts at the component's own object, so it finds itself first.
    EXPECT_EQ(rb->GetComponentInParent<Recorder>(true), rb);
    EXPECT_EQ(w->FindObject("b"), nullptr) << "inactive objects are not found by name";
}

namespace {
// A subsystem that notes when it goes, for the slots' teardown order.
struct NotedSlot {
    explicit NotedSlot(World&) {}
    ~NotedSlot() { calls.push_back("slot gone"); }
};
// A second subsystem type, needed to make the order of teardown visible.
struct OtherSlot {
    explicit OtherSlot(World&) {}
    ~OtherSlot() { calls.push_back("other gone"); }
};
} // namespace

TEST(WorldSubsystems, MadeOnceAndDestroyedAfterTheScenesNewestFirst) {
    calls.clear();
    {
        World world(std::make_unique<ManualClock>());
        // FindSubsystem only looks and returns null; Subsystem creates the object on first use and
        // returns the same one afterwards.
        EXPECT_EQ(world.FindSubsystem<NotedSlot>(), nullptr);
        NotedSlot& slot = world.Subsystem<NotedSlot>();
        EXPECT_EQ(&world.Subsystem<NotedSlot>(), &slot);
        EXPECT_EQ(world.FindSubsystem<NotedSlot>(), &slot);
        world.Subsystem<OtherSlot>();
        world.CreateObject("o")->AddComponent<Recorder>("o");
        // Leaves only what the world's destructor does at the closing brace. The scene goes first,
        // while its components could still use the subsystems, and then the subsystems go in
        // reverse order of creation.
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"o:OnDisable", "o:OnDestroy", "other gone", "slot gone"}));
}
