// The gallery's "Relays" panel played as a child would: a counter up to three, a switch between two
// messages, the space key clicking a button, a blinking light, a train dragged past its station and a
// ball whose movement lights arrows.
#include "GalleryFixture.h"

#include "engine/input/KeyCode.h"
#include "engine/text/Text.h"

#include <string>

// Works the panel's small machines through taps, a key and two drags, and judges them by the shown
// texts and by which objects are active. SetUp opens the panel, and the helpers resolve paths
// below it. Most tests end in the shared message line, read through Said(), so the text a test
// starts from matters as much as the one it ends with. Said() and TextOf() step the world by a
// frame, which also counts as time for whatever is being dragged or held.
class GalleryRelays : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Relays");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Relays/" + std::string(path)); }
    std::string TextOf(std::string_view path) {
        world.Step(); // bindings copy values into the texts each frame
        engine::SceneObject* o = Panel(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    std::string Said() { return TextOf("Message"); }
    engine::Vector2 Centre(std::string_view path) {
        const engine::Vector3 p = Panel(path)->GetTransform()->Position();
        // The world position serves directly as a pointer position because the canvas's world
        // units are pixels.
        return {p.x, p.y};
    }
    bool Lit(std::string_view arrow) { return Panel(std::string(arrow) + " arrow")->ActiveSelf(); }
};

TEST_F(GalleryRelays, TheCounterCountsToThreeAndBackToZero) {
    EXPECT_EQ(TextOf("Counter"), "0");
    for (const char* expected : {"1", "2", "3"}) {
        Tap(Panel("Plus"));
        EXPECT_EQ(TextOf("Counter"), expected);
    }
    EXPECT_EQ(Said(), "The counter is full");
    // A fourth press at the maximum must leave 3 in place and log the error. The count of exactly
    // one also shows that the three presses before it logged none.
    Tap(Panel("Plus"));
    EXPECT_EQ(TextOf("Counter"), "3");
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Count is already at max value 3"), 1);
    for (int i = 0; i < 3; ++i) Tap(Panel("Minus"));
    EXPECT_EQ(TextOf("Counter"), "0");
    EXPECT_EQ(Said(), "The counter is empty");
}

TEST_F(GalleryRelays, TheSwitchTakesTurnsBetweenItsMessages) {
    EXPECT_EQ(Said(), "Press a button");
    std::string heard;
    // Two presses would show both messages; the third shows that the switch goes back to the
    // first.
    for (int i = 0; i < 3; ++i) {
        Tap(Panel("Switch"));
        heard += Said() + " ";
    }
    EXPECT_EQ(heard, "Hello! Goodbye! Hello! ");
}

TEST_F(GalleryRelays, TheSpaceKeyClicksItsButton) {
    world.PressKey(engine::KeyCode::Space);
    world.Step();
    // Holding the key down must not click yet; the message changes after the release.
    EXPECT_EQ(Said(), "Press a button");
    world.ReleaseKey(engine::KeyCode::Space);
    world.Step();
    EXPECT_EQ(Said(), "Space pressed");
}

TEST_F(GalleryRelays, TheRandomTimerBlinksTheLight) {
    engine::SceneObject* light = Panel("Light");
    ASSERT_NE(light, nullptr);
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        // Quarter-second steps sample each half-second phase about twice, and twelve of them cover
        // three seconds. Three equal samples in a row would mean that a switch was missed.
        world.Step(0.25);
        seen += light->ActiveSelf() ? "on " : "off ";
    }
    // Every half second the light switches.
    EXPECT_EQ(seen.find("on on on"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("off off off"), std::string::npos) << seen;
    EXPECT_NE(seen.find("off"), std::string::npos) << seen;
}

TEST_F(GalleryRelays, OnlyTheCabooseCrossingTheStationSendsTheTrainAway) {
    const engine::Vector2 start = Centre("Track");
    world.PressPointer(start);
    world.Step();
    std::string before;
    // Moves left in strides of 20 pixels with two frames at each stop, so the train passes through
    // the positions in between instead of jumping over the station. The drag stays held through
    // the check below and carries on from 300 to 400.
    for (int dx = 20; dx <= 300; dx += 20) {
        world.MovePointer({start.x - static_cast<float>(dx), start.y});
        world.Steps(2);
    }
    // The carriage has crossed the station by now, the caboose not yet.
    EXPECT_EQ(Said(), "Press a button");
    for (int dx = 320; dx <= 400; dx += 20) {
        world.MovePointer({start.x - static_cast<float>(dx), start.y});
        world.Steps(2);
    }
    world.ReleasePointer();
    world.Step();
    EXPECT_EQ(Said(), "The train is away!");
}

TEST_F(GalleryRelays, TheBallLightsTheArrowsOfItsMovement) {
    const engine::Vector2 start = Centre("Pitch");
    world.PressPointer(start);
    world.Step();
    world.MovePointer({start.x + 40, start.y});
    world.Step();
    world.MovePointer({start.x + 60, start.y});
    world.Step();
    EXPECT_TRUE(Lit("Right"));
    EXPECT_FALSE(Lit("Left") || Lit("Up") || Lit("Down"));
    // The pointer is still pressed but no longer moves, so it is standing still, not letting go,
    // that puts the arrow out and sends the message.
    world.Steps(2);
    EXPECT_FALSE(Lit("Right"));
    EXPECT_EQ(Said(), "The ball stopped");

    // Direction is taken from the last position, not from the start: going from 60 to 20 is 40 to
    // the left, although the ball is still right of where it began. The 30 upwards lights a second
    // arrow at the same time.
    world.MovePointer({start.x + 20, start.y + 30});
    world.Step();
    EXPECT_TRUE(Lit("Left"));
    EXPECT_TRUE(Lit("Up"));
    EXPECT_FALSE(Lit("Right") || Lit("Down"));
    world.ReleasePointer();
    world.Steps(3);
    EXPECT_FALSE(Lit("Left") || Lit("Up"));
}
