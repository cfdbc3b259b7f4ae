// Scene and template files: round trip, references by id, problems reported with file and path, single-mode
// scene loading and templates by name.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/PersistentCall.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

enum class SceneProbeKind { Small, Large };

// Test component with fields of several kinds that scene files must carry: numbers, text, a
// vector, an enum, references to objects and components, a list and events. It also records its
// callbacks and listener calls for the tests to inspect.
class SceneProbe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    engine::Vector3 offset;
    SceneProbeKind kind = SceneProbeKind::Small;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<SceneProbe> peer;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    engine::SceneEvent<int> onValue;
    engine::SceneEvent<> onPing;

    // What Awake saw: the fields of the load are set before any Awake runs.
    int peerCountAtAwake = -1;
    int awakes = 0, enables = 0;
    // Static, so the count can still be read after the component itself is gone. It carries over
    // between tests, so set it to 0 before relying on it.
    static inline int destroyed = 0;
    // Keeps listener calls in the order they arrive, with their arguments, as in "SetCount 9".
    std::vector<std::string> calls;

    void Awake() override {
        ++awakes;
        // Without a peer the value stays -1, which is distinct from a peer whose count is 0.
        if (peer) peerCountAtAwake = peer->count;
    }
    void OnEnable() override { ++enables; }
    void OnDestroy() override { ++destroyed; }
    void SetCount(int c) { calls.push_back("SetCount " + std::to_string(c)); }
    void Add(int c) { calls.push_back("Add " + std::to_string(c)); }
    void Ping() { calls.push_back("Ping"); }
    // Throws so that a test can show one failing listener does not stop those after it.
    void Fail() { throw std::runtime_error("listener failed"); }
};

// Files write the enum by these names, as in "kind": "Large".
ZS_REFLECT(SceneProbeKind) { type.Enum("Small", SceneProbeKind::Small).Enum("Large", SceneProbeKind::Large); }
// Scene files find fields and listener methods by the names registered here, so a rename must be
// matched in the JSON texts below. The counters and the call list are left unregistered: they are
// not part of the saved data, and a clone starts with fresh ones.
ZS_REFLECT(SceneProbe) {
    type.Base<engine::Behaviour>()
        .Field("count", &SceneProbe::count)
        .Field("speed", &SceneProbe::speed)
        .Field("label", &SceneProbe::label)
        .Field("offset", &SceneProbe::offset)
        .Field("kind", &SceneProbe::kind)
        .Field("other", &SceneProbe::other)
        .Field("peer", &SceneProbe::peer)
        .Field("targets", &SceneProbe::targets)
        .Field("onValue", &SceneProbe::onValue)
        .Field("onPing", &SceneProbe::onPing)
        .Method("SetCount", &SceneProbe::SetCount)
        .Method("Add", &SceneProbe::Add)
        .Method("Ping", &SceneProbe::Ping)
        .Method("Fail", &SceneProbe::Fail);
}

// Asks the world for another scene, either from its first Update or, with atAwake set, while its
// own scene is still being loaded.
class SceneSwitcher : public engine::Behaviour {
public:
    std::string next;
    bool atAwake = false;
    void Awake() override {
        if (atAwake) Update();
    }
    void Update() override {
        // The exchange empties next before LoadScene runs, so the request is made once and a later
        // Update does not repeat it.
        if (!next.empty()) GetWorld()->LoadScene(std::exchange(next, {}));
    }
};
ZS_REFLECT(SceneSwitcher) {
    type.Base<engine::Behaviour>().Field("next", &SceneSwitcher::next).Field("atAwake", &SceneSwitcher::atAwake);
}

namespace {
using engine::Json;
using engine::SceneObject;
using testing_support::TestWorld;
namespace scene = engine::scene;

// Objects and components share one set of ids: 1 is Root, 2 its probe, 3 Child and 4 the child's
// probe. Root's fields refer to 3 and 4 before those entries appear, so references can be resolved
// only once the whole tree exists. The onPing entry stores its own argument, 9, since the event
// passes none.
constexpr const char* kDocument = R"({"objects": [
  {"id": 1, "name": "Root", "tag": "Player", "layer": 3,
   "components": [{"id": 2, "type": "SceneProbe", "fields": {
       "count": 4, "speed": 2.5, "label": "hello", "offset": {"x": 1, "y": 2, "z": 3}, "kind": "Large",
       "other": {"$ref": 3}, "peer": {"$ref": 4}, "targets": [{"$ref": 3}, {"$ref": 1}],
       "onValue": [{"target": {"$ref": 3}, "component": "SceneProbe", "method": "Add", "mode": "dynamic"}],
       "onPing": [{"target": {"$ref": 1}, "component": "SceneProbe", "method": "SetCount", "mode": "static",
                   "argumentType": "int", "argument": 9}]}}],
   "children": [
     {"id": 3, "name": "Child", "active": false,
      "components": [{"id": 4, "type": "SceneProbe", "enabled": false, "fields": {"count": 11}}]}]}]})";

SceneProbe* ProbeOf(SceneObject* o) { return o->GetComponent<SceneProbe>(); }

TEST(SceneFile, LoadsFieldsReferencesAndWakesAfterTheWholeLoad) {
    TestWorld w;
    auto report = scene::LoadDocumentText(w.world(), kDocument, "Scenes/Test.json");
    EXPECT_TRUE(report.problems.empty());
    ASSERT_EQ(report.roots.size(), 1u);
    SceneObject* root = report.roots[0];
    SceneObject* child = root->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_FALSE(child->ActiveSelf());

    auto* p = ProbeOf(root);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p->kind, SceneProbeKind::Large);
    // The id 3 names an object and the id 4 below a component; each must arrive as the type its
    // field holds.
    EXPECT_EQ(p->other.Get(), child);
    EXPECT_EQ(p->peer.Get(), ProbeOf(child));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].Get(), root);
    EXPECT_EQ(p->awakes, 1);
    // Root's Awake already sees the child's count of 11, although the child is inactive and has
    // not been woken itself.
    EXPECT_EQ(p->peerCountAtAwake, 11);
    EXPECT_EQ(p->enables, 1);
    EXPECT_FALSE(ProbeOf(child)->Enabled());
    EXPECT_EQ(ProbeOf(child)->awakes, 0); // inactive object: no Awake yet
    // Counts the listeners read from the file, not ones added in code.
    EXPECT_EQ(p->onValue.PersistentCallCount(), 1u);
}

TEST(SceneFile, RoundTripGivesTheSameTree) {
    TestWorld w;
    auto first = scene::LoadDocumentText(w.world(), kDocument, "Scenes/Test.json");
    // Two saves are compared with each other, not with the hand-written text, whose layout need
    // not match what saving writes.
    const Json saved = scene::SaveDocument(first.roots);

    TestWorld w2;
    // A second world makes sure that nothing can be resolved through objects of the first.
    auto second = scene::LoadDocument(w2.world(), saved, "saved");
    EXPECT_TRUE(second.problems.empty());
    const Json again = scene::SaveDocument(second.roots);
    EXPECT_TRUE(engine::JsonEquals(saved, again)) << saved.dump(1) << "\n" << again.dump(1);

    // The reloaded tree keeps its inner references and listeners.
    auto* p = ProbeOf(second.roots[0]);
    // A reference lost by both saves would still compare equal, so references and listeners are
    // checked directly as well.
    EXPECT_EQ(p->peer.Get(), ProbeOf(second.roots[0]->Find("Child")));
    p->onPing.Invoke();
    EXPECT_EQ(p->calls, std::vector<std::string>{"SetCount 9"});
}

TEST(SceneFile, ProblemsAreReportedWithFileAndPathAndLoadingGoesOn) {
    TestWorld w;
    // Holds five separate faults among good data: an unknown type, an unknown field, a value of
    // the wrong type, a reference to a missing id and an entry that is a bare number.
    auto report = scene::LoadDocumentText(w.world(), R"({"objects": [
      {"name": "A", "components": [{"type": "NoSuchType"}, {"type": "SceneProbe", "fields": {"bogus": 1, "count": "x", "label": "kept"}}],
       "children": [{"name": "B", "components": [{"type": "SceneProbe", "fields": {"peer": {"$ref": 77}}}]}]},
      {"name": "C"}, 5]})",
                                            "Scenes/Bad.json");
    const std::vector<std::string> expected = {
        "Scenes/Bad.json: ~/A: unknown component type \"NoSuchType\"",
        "Scenes/Bad.json: ~/A: unknown field \"bogus\" on SceneProbe",
        "Scenes/Bad.json: ~/A: field \"count\" on SceneProbe: Cannot read \"x\" as int",
        "Scenes/Bad.json: ~/A/B: no object with the id 77",
        "Scenes/Bad.json: ~: an object entry that is not a JSON object",
    };
    // Both lists are sorted because the order in which problems are found is not part of the
    // check.
    std::vector<std::string> sorted = report.problems, want = expected;
    std::sort(sorted.begin(), sorted.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
    // A and C load, while the entry 5 creates no object.
    ASSERT_EQ(report.roots.size(), 2u);
    // The bad fields next to it do not stop the rest of the component from being read.
    EXPECT_EQ(ProbeOf(report.roots[0])->label, "kept");
    // Each problem is logged as an error as well as returned in the report.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Scenes/Bad.json"), 5);

    auto notJson = scene::LoadDocumentText(w.world(), "{nope", "Scenes/Broken.json");
    ASSERT_EQ(notJson.problems.size(), 1u);
    // Searching backwards from position 0 tests only the start of the text. What follows the
    // bracket is left open.
    EXPECT_EQ(notJson.problems[0].rfind("Scenes/Broken.json: ~: the text is not JSON (", 0), 0u) << notJson.problems[0];
}

// Points the content root at a fresh temporary folder for as long as the object lives, then puts
// the earlier root back and deletes the folder.
class TempContent {
public:
    TempContent() {
        // An array and not a pointer to the literal, because mkdtemp writes the final name over
        // the X characters.
        char pattern[] = "/tmp/zs-scene-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "Scenes");
        std::filesystem::create_directories(root_ / "Resources");
        // Read before the new root is set, or the earlier one would be lost.
        previous_ = scene::ContentRoot();
        scene::SetContentRoot(root_);
    }
    ~TempContent() {
        // The root is put back first, so it never names a folder that has been deleted.
        scene::SetContentRoot(previous_);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the call returns. It creates no folders; only Scenes and Resources exist.
        std::ofstream(root_ / relative) << text;
    }

private:
    std::filesystem::path root_, previous_;
};

TEST(SceneFile, LoadSceneByNameReplacesTheOldScene) {
    // Declared before the world, so it is destroyed after it and the files outlast everything
    // loaded from them.
    TempContent content;
    content.Write("Scenes/A.json", R"({"objects": [{"name": "Manager", "components": [{"type": "SceneProbe"}, {"type": "SceneSwitcher", "fields": {"next": "B"}}]}]})");
    content.Write("Scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    TestWorld w;
    auto* keeper = w.Create("Keeper");
    // Moves the object out of the active scene, so that the scene changes below do not destroy it.
    w->DontDestroyOnLoad(keeper);
    std::vector<std::string> loaded;
    w->SceneLoaded.Add([&](engine::Scene* s) { loaded.push_back(s->Name()); });

    // Called outside a step, so the change is immediate and the checks can follow without
    // stepping.
    ASSERT_TRUE(w->LoadScene("A"));
    EXPECT_EQ(w->ActiveScene()->Name(), "A");
    ASSERT_NE(w->FindObject("Manager"), nullptr);
    // Clears what earlier tests and loads counted, so the 1 expected below comes from the Manager
    // alone.
    SceneProbe::destroyed = 0;

    w.Step(); // the switcher asks for B during the frame; the change happens when the frame ends
    EXPECT_EQ(w->ActiveScene()->Name(), "B");
    EXPECT_EQ(w->FindObject("Manager"), nullptr);
    EXPECT_EQ(SceneProbe::destroyed, 1);
    EXPECT_NE(w->FindObject("InB"), nullptr);
    EXPECT_NE(w->FindObject("Keeper"), nullptr); // the persistent scene survives
    // The event fires once for each completed load, including the one that the switcher asked for.
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));

    // A scene whose Awake asks for the next one: that load follows once this one is done.
    content.Write("Scenes/Hop.json", R"({"objects": [{"name": "Hopper", "components": [{"type": "SceneSwitcher", "fields": {"next": "B", "atAwake": true}}]}]})");
    ASSERT_TRUE(w->LoadScene("Hop"));
    // B is active by the time LoadScene("Hop") returns, so a caller cannot count on the scene it
    // named being the current one. Both loads are announced, Hop first.
    EXPECT_EQ(w->ActiveScene()->Name(), "B");
    EXPECT_EQ(w->FindObject("Hopper"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "Hop", "B"}));

    EXPECT_FALSE(w->LoadScene("Missing"));
    // From inside the Scenes folder this path would lead to the existing B.json, so the failure
    // tests the name and not a missing file.
    EXPECT_FALSE(w->LoadScene("../Scenes/B"));
    EXPECT_FALSE(w->LoadScene("/etc/passwd"));
    EXPECT_EQ(w->ActiveScene()->Name(), "B"); // kept
}

TEST(SceneFile, TemplatesInstantiateByName) {
    TempContent content;
    content.Write("Resources/Ball.json", R"({"objects": [{"name": "Ball", "components": [{"type": "SceneProbe", "fields": {"count": 2}}]}]})");
    TestWorld w;
    auto* parent = w.Create("Parent");
    // The name is looked up under Resources without its extension, and the copy is placed below
    // the given parent.
    SceneObject* ball = scene::InstantiateTemplate(w.world(), "Ball", parent);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Name(), "Ball(Clone)");
    EXPECT_EQ(ball->Parent(), parent);
    EXPECT_EQ(ProbeOf(ball)->count, 2);
    // Awake has run by the time the call returns; no step is needed.
    EXPECT_EQ(ProbeOf(ball)->awakes, 1);
    // An unknown template gives null, so callers must check the result.
    EXPECT_EQ(scene::InstantiateTemplate(w.world(), "Nope"), nullptr);
}

TEST(SceneFile, InstantiateCopiesDeepAndRemapsInnerReferences) {
    TestWorld w;
    auto* outside = w.Create("Outside");
    auto report = scene::LoadDocumentText(w.world(), kDocument, "Scenes/Test.json");
    SceneObject* original = report.roots[0];
    // Adds a target outside the copied tree, making the list Child, Root, Outside. The first two
    // must be redirected to the clone's own objects and the third left alone.
    ProbeOf(original)->targets.push_back(outside);

    SceneObject* clone = engine::Instantiate(original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "Root(Clone)");
    SceneObject* child = clone->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    auto* p = ProbeOf(clone);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p->other.Get(), child); // into the clone, not the template
    EXPECT_EQ(p->peer.Get(), ProbeOf(child));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), child);
    EXPECT_EQ(p->targets[1].Get(), clone);
    EXPECT_EQ(p->targets[2].Get(), outside); // outside the subtree: kept
    EXPECT_EQ(p->awakes, 1);                  // at once
    EXPECT_EQ(p->enables, 1);
    EXPECT_EQ(p->peerCountAtAwake, 11);
    EXPECT_EQ(ProbeOf(child)->count, 11);
    // The child's disabled flag is copied too, separately from its inactive object.
    EXPECT_FALSE(ProbeOf(child)->Enabled());

    p->onPing.Invoke(); // the listener's target was remapped to the clone
    EXPECT_EQ(p->calls, std::vector<std::string>{"SetCount 9"});
    // Had the listener still pointed at the template, the call would have been recorded here.
    EXPECT_TRUE(ProbeOf(original)->calls.empty());
}

// Covers the listener forms in one event: one passing on the event's value, one that throws, one
// with a stored argument, one without arguments and one naming a method that does not exist.
TEST(ScenePersistentListeners, StaticDynamicOrderAndDestroyedTargets) {
    TestWorld w;
    auto report = scene::LoadDocumentText(w.world(), R"({"objects": [
      {"id": 1, "name": "Sender", "components": [{"type": "SceneProbe", "fields": {"onValue": [
          {"target": {"$ref": 2}, "component": "SceneProbe", "method": "Add", "mode": "dynamic"},
          {"target": {"$ref": 2}, "component": "SceneProbe", "method": "Fail"},
          {"target": {"$ref": 2}, "component": "SceneProbe", "method": "SetCount", "argument": 5},
          {"target": {"$ref": 3}, "component": "SceneProbe", "method": "Ping"},
          {"target": {"$ref": 2}, "component": "SceneProbe", "method": "NoSuchMethod"}]}}]},
      {"id": 2, "name": "Receiver", "components": [{"type": "SceneProbe"}]},
      {"id": 3, "name": "Doomed", "components": [{"type": "SceneProbe"}]}]})",
                                            "Scenes/Listeners.json");
    // The unknown method name is not a load problem. It is reported as an error when the event is
    // first invoked.
    ASSERT_TRUE(report.problems.empty());
    auto* sender = ProbeOf(report.roots[0]);
    auto* receiver = ProbeOf(report.roots[1]);
    auto* doomed = ProbeOf(report.roots[2]);
    // Added after the file's listeners, yet expected to run before them.
    sender->onValue.AddListener([&](int v) { receiver->calls.push_back("runtime " + std::to_string(v)); });

    sender->onValue.Invoke(7);
    // Fail sits between Add and SetCount in the file, so "SetCount 5" shows that its exception did
    // not end the loop. Add receives the event's 7, while SetCount gets its stored 5.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"runtime 7", "Add 7", "SetCount 5"}));
    EXPECT_EQ(doomed->calls, std::vector<std::string>{"Ping"});
    EXPECT_EQ(w.CountLog(engine::LogType::Exception, "listener failed"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "NoSuchMethod"), 1);

    // Destroyed at once, so the very next Invoke already meets a reference to a dead target.
    w->DestroyImmediate(doomed); // the component, not its object
    receiver->calls.clear();
    // Empties the log so that the counts below belong to the second Invoke only.
    w.ClearLog();
    sender->onValue.Invoke(8);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"runtime 8", "Add 8", "SetCount 5"}));
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0); // skipped quietly; the broken one is not retried
    // Fail is still called and throws again; unlike the missing method, a listener that throws
    // stays in use.
    EXPECT_EQ(w.CountLog(engine::LogType::Exception), 1);
}

} // namespace

TEST(SceneFile, TransformPoseSurvivesInstantiateAndSave) {
    TestWorld w;
    auto* original = w.Create("Posed");
    original->GetTransform()->SetLocalPosition({1, 2, 3});
    original->GetTransform()->SetLocalScale({2, 2, 2});
    // Placed below the posed object, so the rectangle is checked on a child and not just on the
    // root of the copy.
    auto* ui = w.Create("Panel", original);
    auto* rect = ui->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({40, 20});
    rect->SetAnchoredPosition({5, 6});

    auto* clone = engine::Instantiate(original);
    EXPECT_EQ(clone->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(clone->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    auto* cloneRect = clone->Find("Panel")->GetComponent<engine::RectTransform>();
    // Stops the test here if the component was not copied, before the pointer is used.
    ASSERT_NE(cloneRect, nullptr);
    EXPECT_EQ(cloneRect->SizeDelta(), engine::Vector2(40, 20));
    EXPECT_EQ(cloneRect->AnchoredPosition(), engine::Vector2(5, 6));
}

// Templates are copied with Instantiate: a copy that came back white, unsized and empty would show
// nothing of the template it was made from.
TEST(SceneFile, DrawingSettingsSurviveInstantiate) {
    TestWorld w;
    auto* original = w.Create("Card");
    original->AddComponent<engine::RectTransform>();
    auto* group = original->AddComponent<engine::CanvasGroup>();
    // The alpha, colours and fill amount are distinctive values, so a setting that is not copied
    // shows up as a mismatch.
    group->SetAlpha(0.5f);
    auto* label = w.Create("Label", original);
    label->AddComponent<engine::RectTransform>();
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("cat");
    text->SetFontSize(40);
    text->SetColor(engine::Color(1, 0, 0, 1));
    auto* picture = w.Create("Picture", original);
    picture->AddComponent<engine::RectTransform>();
    auto* image = picture->AddComponent<engine::Image>();
    image->SetColor(engine::Color(0, 0, 1, 0.5f));
    image->SetFillAmount(0.25f);

    auto* clone = engine::Instantiate(original);
    EXPECT_FLOAT_EQ(clone->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);
    // Text and image sit on children, so their settings must be copied at depth along with the
    // component itself.
    auto* cloneText = clone->Find("Label")->GetComponent<engine::Text>();
    EXPECT_EQ(cloneText->GetText(), "cat");
    EXPECT_EQ(cloneText->FontSize(), 40);
    EXPECT_EQ(cloneText->GetColor(), engine::Color(1, 0, 0, 1));
    auto* cloneImage = clone->Find("Picture")->GetComponent<engine::Image>();
    EXPECT_EQ(cloneImage->GetColor(), engine::Color(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(cloneImage->FillAmount(), 0.25f);
}

TEST(SceneFile, BodySettingsAndAnimatorControllersSurviveInstantiate) {
    TestWorld w;
    auto* original = w.Create("Whale");
    auto* body = original->AddComponent<engine::Rigidbody2D>();
    // Each body setting gets its own number, so two settings swapped in the copy would be noticed.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetMass(10);
    body->SetDrag(1);
    body->SetAngularDrag(2);
    body->SetGravityScale(0.5f);
    // Built in code and not loaded from a file, so the copy has no asset name through which to
    // find it again.
    auto controller = std::make_shared<engine::AnimatorController>();
    original->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);

    auto* clone = engine::Instantiate(original);
    auto* cloneBody = clone->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(cloneBody->BodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(cloneBody->Mass(), 10);
    EXPECT_FLOAT_EQ(cloneBody->Drag(), 1);
    EXPECT_FLOAT_EQ(cloneBody->AngularDrag(), 2);
    EXPECT_FLOAT_EQ(cloneBody->GravityScale(), 0.5f);
    // Compares pointers: the clone must share this very controller, and an equal copy would fail.
    EXPECT_EQ(clone->GetComponent<engine::Animator>()->RuntimeAnimatorController(), controller);
}
