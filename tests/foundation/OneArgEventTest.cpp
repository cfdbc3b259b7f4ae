// One-argument scene events: listeners without argument, raising order, handles, named kinds in scene files.
#include "foundation/events/EventKinds.h"
#include "foundation/events/TextClickEvent.h"
#include "foundation/extensions/EventExtensions.h"
#include "support/TestWorld.h"

#include "engine/events/PointerEventData.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TestWorld;
using namespace ZestLib;

/// Raises named kinds and records what reaches it.
class EventProbe : public engine::Behaviour {
public:
    // The scene document in a test below fills these three events by their reflected names, so a
    // rename here needs the same change in ZS_REFLECT and in that JSON.
    SingleFloatEvent onLevel;
    SingleStringEvent onWord;
    TextClickEvent onTextClick;
    std::vector<std::string> calls;

    // The cast drops the fraction before formatting, so 7.0f is recorded as "level 7" and not as
    // "level 7.000000".
    void Level(float v) { calls.push_back("level " + std::to_string(static_cast<int>(v))); }
    void Word(std::string w) { calls.push_back("word " + w); }
    void Clicked(TextClickData d) { calls.push_back("click " + std::to_string(d.WordIndex())); }
    // Takes no parameter on purpose: added to an event that carries an int or a float, it shows
    // that such a listener is still called and the argument is dropped.
    void Ping() { calls.push_back("ping"); }
};

// Scene data names the type, its event fields and its methods by these strings. A method left out
// here could still be added from code, but the JSON entries that name it would have nothing to
// refer to.
ZS_REFLECT(EventProbe) {
    type.Base<engine::Behaviour>()
        .Field("onLevel", &EventProbe::onLevel)
        .Field("onWord", &EventProbe::onWord)
        .Field("onTextClick", &EventProbe::onTextClick)
        .Method("Level", &EventProbe::Level)
        .Method("Word", &EventProbe::Word)
        .Method("Clicked", &EventProbe::Clicked)
        .Method("Ping", &EventProbe::Ping);
}

namespace {

// A plain function cannot capture a local, so its calls are counted at namespace scope. The test
// that uses the counter sets it to zero first.
int freeCalls = 0;
void FreeListener() { ++freeCalls; }

TEST(OneArgEvents, SameListenerTwiceIsCalledTwiceAndEachRemovalTakesTheLatest) {
    TestWorld w;
    auto* probe = w.Create("Probe")->AddComponent<EventProbe>();
    SingleIntEvent e;
    // Adding the same receiver and method again makes a second entry and does not replace the
    // first, so one Invoke records two pings.
    e.AddListener(probe, &EventProbe::Ping);
    e.AddListener(probe, &EventProbe::Ping);
    e.Invoke(1);
    EXPECT_EQ(probe->calls.size(), 2u);

    // One removal takes one entry, not every match: the two calls of the first Invoke become one
    // here. The record is cleared so that only the next Invoke is counted.
    e.RemoveListener(probe, &EventProbe::Ping);
    probe->calls.clear();
    e.Invoke(2);
    EXPECT_EQ(probe->calls.size(), 1u);

    e.RemoveListener(probe, &EventProbe::Ping);
    e.RemoveListener(probe, &EventProbe::Ping); // nothing left: no effect
    probe->calls.clear();
    e.Invoke(3);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(e.ListenerCount(), 0u);

    freeCalls = 0;
    e.AddListener(&FreeListener);
    e.AddListener(probe, &EventProbe::Ping);
    // Removal must match the callable itself. Taking out the free function leaves the probe's Ping
    // in place, so freeCalls stays 0 and exactly one "ping" is recorded.
    e.RemoveListener(&FreeListener); // another callable with a listener of its own stays
    e.Invoke(4);
    EXPECT_EQ(freeCalls, 0);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"ping"});
}

TEST(OneArgEvents, DestroyedReceiverIsSkipped) {
    TestWorld w;
    auto* gone = w.Create("Gone")->AddComponent<EventProbe>();
    auto* kept = w.Create("Kept")->AddComponent<EventProbe>();
    SingleFloatEvent e;
    e.AddListener(gone, &EventProbe::Ping);
    e.AddListener(kept, &EventProbe::Ping);
    // The event still holds the listener of the destroyed object when Invoke runs; it has to be
    // passed over without stopping the one added after it. From here on only kept may be read,
    // since gone belonged to the destroyed object.
    w->DestroyImmediate(gone->Owner());
    e.Invoke(1.0f);
    EXPECT_EQ(kept->calls, std::vector<std::string>{"ping"});
}

TEST(OneArgEvents, SceneListenersRunFirstThenCodeListenersInOrderAdded) {
    TestWorld w;
    // The reference 1 points back at the object with id 1, so the probe listens to its own events.
    // Entries with mode "dynamic" name methods that receive the event's argument; the Ping entry
    // has no mode and its method takes none.
    auto report = engine::scene::LoadDocumentText(w.world(), R"({"objects": [
      {"id": 1, "name": "Probe", "components": [{"type": "EventProbe", "fields": {
          "onLevel": [{"target": {"$ref": 1}, "component": "EventProbe", "method": "Level", "mode": "dynamic"},
                      {"target": {"$ref": 1}, "component": "EventProbe", "method": "Ping"}],
          "onWord": [{"target": {"$ref": 1}, "component": "EventProbe", "method": "Word", "mode": "dynamic"}],
          "onTextClick": [{"target": {"$ref": 1}, "component": "EventProbe", "method": "Clicked", "mode": "dynamic"}]}}]}]})",
                                                  "Scenes/Events.json");
    // Stops the test here on a loading problem, because the next line reads the first root without
    // a check of its own.
    ASSERT_TRUE(report.problems.empty());
    auto* probe = report.roots[0]->GetComponent<EventProbe>();
    // The three code listeners cover a lambda with the argument, a member function without it and
    // a lambda without it. All are added after loading, so the scene entries are already in the
    // event.
    probe->onLevel.AddListener([&](float v) { probe->calls.push_back("code " + std::to_string(static_cast<int>(v))); });
    probe->onLevel.AddListener(probe, &EventProbe::Ping);
    probe->onLevel.AddListener([&] { probe->calls.push_back("code without argument"); });

    // With 7.0f the two scene entries record "level 7" and "ping" first; then the code listeners
    // follow in the order they were added.
    EventExtensions::SafeInvoke(probe->onLevel, 7.0f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"level 7", "ping", "code 7", "ping", "code without argument"}));

    probe->calls.clear();
    probe->onWord.Invoke("cat");
    // A plain scene event keeps the engine's order: code listeners, then scene data.
    probe->onTextClick.AddListener([&](const TextClickData&) { probe->calls.push_back("code click"); });
    // Only the word index is checked: 3 comes back as "click 3" through the scene entry, after the
    // code listener has run. The bounds just complete the constructor call.
    probe->onTextClick.Invoke(TextClickData(3, engine::Bounds({1, 2, 0}, {2, 2, 0})));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"word cat", "code click", "click 3"}));
    // A default click carries index -1, which cannot be mistaken for the first word at index 0.
    EXPECT_EQ(TextClickData().WordIndex(), -1);
}

TEST(OneArgEvents, NamedKindsAreTypesOfTheirOwnCarryingTheirArgument) {
    using engine::reflect::TypeOf;
    struct Case {
        const engine::reflect::Type* kind;
        const char* name;
        const engine::reflect::Type* argument;
    };
    // Each row ties an event type to its registered name and to the reflected type of its
    // argument. For the body, texture and scene object kinds that is the class itself. A new named
    // kind needs a row here to be covered.
    const Case cases[] = {
        {TypeOf<SingleFloatEvent>(), "ZestLib.SingleFloatEvent", TypeOf<float>()},
        {TypeOf<SingleIntEvent>(), "ZestLib.SingleIntEvent", TypeOf<std::int32_t>()},
        {TypeOf<SingleStringEvent>(), "ZestLib.SingleStringEvent", TypeOf<std::string>()},
        {TypeOf<MultiStringEvent>(), "ZestLib.MultiStringEvent", TypeOf<std::vector<std::string>>()},
        {TypeOf<PointerEvent>(), "ZestLib.PointerEvent", TypeOf<engine::PointerEventData>()},
        {TypeOf<Rigidbody2DEvent>(), "ZestLib.Rigidbody2DEvent", TypeOf<engine::Rigidbody2D>()},
        {TypeOf<SpeechSuccessEvent>(), "ZestLib.SpeechSuccessEvent", TypeOf<std::vector<float>>()},
        {TypeOf<Texture2DEvent>(), "ZestLib.Texture2DEvent", TypeOf<engine::Texture2D>()},
        {TypeOf<BytesEvent>(), "ZestLib.BytesEvent", TypeOf<std::vector<std::uint8_t>>()},
        {TypeOf<SceneObjectEvent>(), "ZestLib.SceneObjectEvent", TypeOf<engine::SceneObject>()},
        {TypeOf<TextClickEvent>(), "ZestLib.TextClickEvent", TypeOf<TextClickData>()},
    };
    // Types are compared by address, so looking a name up in the registry has to return the very
    // same Type object that TypeOf gives, not an equal copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind->FullName(), c.name);
        EXPECT_EQ(c.kind->GetKind(), engine::reflect::Kind::Event);
        EXPECT_EQ(c.kind->Element(), c.argument);
        EXPECT_EQ(engine::reflect::Registry::Find(c.name), c.kind);
    }
    const float level = 2.5f;
    // The argument is passed by address, so the pointer must refer to a value of the event's own
    // argument type, here a float; 2.5f comes back as a reflected value.
    EXPECT_EQ(TypeOf<SingleFloatEvent>()->BoxEventArgument(&level), engine::reflect::Value(2.5f));
}

} // namespace
