// Listen and Colour as a session plays it: unit 1 of the course launched and played by taps, the named
// colour and then the named object per turn, to "Finished".
#include "reading/painting/ListenAndColorLogic.h"
#include "reading/painting/ListenAndColorTargetObject.h"

#include "scripting/statemachine/StateMachine.h"
#include "support/ActivityHarness.h"

#include "behaviours/tweens/ColorHolder.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

using engine::SceneObject;

namespace {

// Helpers shared by every turn, which find objects by scene path at each call instead of keeping
// pointers. The flow pointer is null until the test has launched the activity and looked up the
// machine, and In() dereferences it, so it has to be set first.
struct Play : testing_support::ActivityHarness {
    ZestLib::StateMachine* flow = nullptr;

    SceneObject* Target(const std::string& name) { return Find("Room/ListenAndColor_Room(Clone)/Targets/" + name); }
    engine::Color Tint(const std::string& name) { return Target(name)->GetComponent<ListenAndColorTargetObject>()->image->GetColor(); }
    engine::Color Paint(const std::string& colour) { return Find("Pots/" + colour)->GetComponent<Tessel::Tidbits::ColorHolder>()->color; }
    // Steps the world until the machine is in the named state and returns false if the time limit
    // passes first. The predicate reads the state name afresh each time, so a state already active
    // counts at once.
    bool In(const std::string& state, double seconds = 15) {
        return world().StepUntil([&] { return flow->ActiveStateName() == state; }, seconds);
    }
};

} // namespace

TEST(ListenAndColorPlay, UnitOneIsColouredByTappingColourThenObject) {
    Play p;
    ASSERT_TRUE(p.Launch("ListenAndColor", 1));
    p.flow = p.Find("Flow")->GetComponent<ZestLib::StateMachine>();
    ASSERT_NE(p.flow, nullptr);
    ASSERT_TRUE(p.In("PickColour")) << p.flow->ActiveStateName();
    for (const char* hidden : {"Bed", "Teddy"}) EXPECT_FALSE(p.Target(hidden)->ActiveSelf()) << hidden;

    struct Turn {
        const char* colour;
        const char* object;
    };
    // Lamp comes up twice, Blue in turn one and Yellow in turn three, so the run also covers
    // painting over an object that is already coloured.
    const Turn turns[] = {{"Blue", "Lamp"}, {"Red", "Chair"}, {"Yellow", "Lamp"}, {"Green", "Ball"}};
    bool first = true;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.object);
        ASSERT_TRUE(p.In("PickColour")) << p.flow->ActiveStateName();
        if (first) { // a wrong colour and, after the right one, a wrong object change nothing
            p.Tap(p.Find("Pots/Purple"));
            ASSERT_TRUE(p.In("PickColour"));
        }
        p.Tap(p.Find(std::string("Pots/") + turn.colour));
        // A limit of 2 instead of the default 15 makes a slow reaction to the right colour fail
        // here.
        ASSERT_TRUE(p.In("PickObject", 2)) << p.flow->ActiveStateName();
        if (first) {
            // Copied by value before the tap, so the comparison below is against the old colour
            // and not the live one.
            const engine::Color before = p.Tint("Chair");
            p.Tap(p.Target("Chair"));
            EXPECT_EQ(p.flow->ActiveStateName(), "PickObject");
            EXPECT_EQ(p.Tint("Chair"), before);
        }
        p.Tap(p.Target(turn.object));
        // The test does no waiting of its own here: the object must have the pot's exact colour by
        // the time Tap returns.
        EXPECT_EQ(p.Tint(turn.object), p.Paint(turn.colour));
        EXPECT_TRUE(p.Target(turn.object)->GetComponent<ListenAndColorTargetObject>()->MarkedCorrect);
        first = false;
    }
    EXPECT_EQ(p.Tint("Lamp"), p.Paint("Yellow")); // the second colour replaced the first
    EXPECT_TRUE(p.StepUntilFinished());
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}
