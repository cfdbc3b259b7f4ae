// The "Move" panel: the bee led by the held pointer round the spider, the firefly about its moving home,
// the car and its Rewind button, the balloon's exit, the musical star and the flick meter.
#include "GalleryFixture.h"

#include "behaviours/movement/BalloonSplineExit.h"
#include "behaviours/movement/Flick.h"
#include "behaviours/movement/SeekAndFlee.h"
#include "behaviours/movement/StraightLineMover.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/text/Text.h"

#include <algorithm>
#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;

// Steers, taps and flicks the objects of the Move panel and measures their motion over counted
// frames, 60 to a second. World objects are found under "Move stage" and pressed through the
// camera's projection, while buttons and readouts are UI objects under "Panels". Shown, Tap and
// TapWorld all advance the world, so a position used as a starting point has to be read after them
// or their frames count as movement.
class GalleryMove : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Move");
        world.Step();
    }
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Move stage");
        return stage ? stage->Find(path) : nullptr;
    }
    // Steps one frame first, so the text read is the one after the latest change.
    std::string Shown() {
        world.Step();
        auto* text = Find("Move/Message")->GetComponent<engine::Text>();
        return text ? text->GetText() : "";
    }
    // For a bare point in the world, where the fixture's ScreenPoint needs an object.
    Vector2 ScreenOf(Vector3 p) {
        const Vector3 s = engine::Camera::Main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // The fixture's Tap aims at a UI rectangle; this one presses where the camera shows a world
    // object.
    void TapWorld(engine::SceneObject* target) {
        world.PressPointer(ScreenPoint(target));
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
    static Vector3 At(engine::SceneObject* o) { return o->GetTransform()->Position(); }
    // Depth is left out, so only the distance across the screen plane counts.
    static float Apart(engine::SceneObject* a, engine::SceneObject* b) {
        const Vector3 d = At(a) - At(b);
        return Vector2{d.x, d.y}.Magnitude();
    }
};

} // namespace

TEST_F(GalleryMove, TheBeeFollowsTheHeldPointerRoundTheSpiderAndStopsWhenLetGo) {
    engine::SceneObject* bee = Stage("Bee");
    engine::SceneObject* spider = Stage("Spider");
    auto* steering = bee->GetComponent<Tessel::Tidbits::SeekAndFlee>();
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ(Shown(), "Hold the pointer down and the bee follows it");

    // The spider stands between the bee and the pointer.
    const Vector3 goal{1, 1, 0};
    world.PressPointer(ScreenOf(goal));
    // Both start far outside the expected range, so the first frame sets them.
    float nearest = 100, highest = -100;
    for (int i = 0; i < 60 * 5; ++i) {
        world.Step();
        nearest = std::min(nearest, Apart(bee, spider));
        // The distance from the line y = 1 to either side, so a detour above or below the spider
        // counts alike.
        highest = std::max(highest, std::abs(At(bee).y - 1));
    }
    EXPECT_LT((At(bee) - goal).Magnitude(), 0.05f);
    // At full speed its turn carries it a little inside the range before it flees out again.
    EXPECT_GT(nearest, 0.8f * steering->fleeRange);
    EXPECT_GT(highest, 0.8f); // it curved round the spider

    world.ReleasePointer();
    // Two seconds without the pointer, for the bee to slow to a stop.
    world.Steps(120);
    EXPECT_EQ(steering->currentSpeed, 0);
    const Vector3 rest = At(bee);
    world.Steps(10);
    // Compared exactly: at speed 0 there must be no drift at all.
    EXPECT_EQ(At(bee), rest);
}

TEST_F(GalleryMove, TheFireflyFliesAboutItsMovingHome) {
    engine::SceneObject* firefly = Stage("Firefly");
    // Looked up from the world's root by name, because it is expected to hang under the host and
    // so be carried along with it.
    engine::SceneObject* home = world.world().FindObject("FireflyHome");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetTransform()->Parent(), Stage("Firefly home host")->GetTransform());
    // Adds up the length of every frame's move, so circling counts as travel even when the firefly
    // ends near its start.
    float travelled = 0;
    Vector3 last = At(firefly);
    for (int i = 0; i < 60 * 4; ++i) {
        world.Step();
        travelled += (At(firefly) - last).Magnitude();
        last = At(firefly);
        // Measured against where the home is in that frame, not where it began. The first frame
        // out of range ends the test.
        ASSERT_LT(Apart(firefly, home), 2.0f) << i;
    }
    EXPECT_GT(travelled, 2.0f);
}

TEST_F(GalleryMove, TheCarDrivesOnAndRewindsBackAtSixTimesItsSpeed) {
    engine::SceneObject* car = Stage("Car");
    auto* mover = car->GetComponent<Tessel::Tidbits::StraightLineMover>();
    const float x0 = At(car).x;
    world.Steps(60);
    // Half a unit in 60 frames, so the car starts at 0.5 units a second.
    EXPECT_NEAR(At(car).x - x0, 0.5f, 0.02f);

    Tap(Find("Move/Rewind"));
    // Each Rewind multiplies the current speed by -6: 0.5 becomes -3, and the next tap turns -3
    // into 18.
    EXPECT_EQ(mover->baseSpeed, -3);
    // Read after the tap, so its two frames are left out; 30 frames at -3 then give -1.5.
    const float x1 = At(car).x;
    world.Steps(30);
    EXPECT_NEAR(At(car).x - x1, -1.5f, 0.01f);
    Tap(Find("Move/Rewind"));
    EXPECT_EQ(mover->baseSpeed, 18); // 36 times, forwards again
    Tap(Find("Move/Reset"));
    // One frame at 18 units a second adds 0.3 to the start at -5, which shows that the reset moves
    // the car but keeps its speed.
    EXPECT_NEAR(At(car).x, -5 + 18.0f / 60, 0.01f); // back at the start, still driving
    EXPECT_EQ(At(car).y, -2.5f);
}

TEST_F(GalleryMove, ThePressedBalloonFliesOffAlongItsSplineWithItsSound) {
    engine::SceneObject* balloon = Stage("Balloon");
    auto* exit = balloon->GetComponent<BalloonSplineExit>();
    TapWorld(balloon);
    auto* audio = balloon->GetComponent<engine::AudioSource>();
    ASSERT_NE(audio->Clip(), nullptr);
    EXPECT_EQ(audio->Clip()->Name(), "Sfx_Whoosh");
    EXPECT_EQ(exit->sfxIndex, 1);
    ASSERT_EQ(exit->Path().size(), 10u);
    const Vector3 end = exit->Path().back();
    // The message must not appear early; it belongs to the end of the flight, checked 40 frames
    // later.
    EXPECT_NE(Shown(), "The balloon flew away");
    world.Steps(40);
    EXPECT_EQ(Shown(), "The balloon flew away");
    EXPECT_LT((At(balloon) - end).Magnitude(), 1e-3f);
    // The path ends exactly on one of the lines x = ±13 or y = ±10.
    EXPECT_TRUE(std::abs(end.x) == 13 || std::abs(end.y) == 10);
}

TEST_F(GalleryMove, TheStarSingsWhenTapped) {
    engine::SceneObject* star = Stage("Star");
    TapWorld(star);
    EXPECT_EQ(Shown(), "The star sang");
    // Still playing after the extra frame that Shown ran.
    EXPECT_TRUE(star->GetComponent<engine::AudioSource>()->IsPlaying());
}

TEST_F(GalleryMove, AFlickOnTheBallShowsItsSpeedAndASlowDragDoesNot) {
    engine::SceneObject* ball = Stage("Flick ball");
    auto* speed = Find("Move/Flick meter")->GetComponent<ZestLib::FloatValue>();
    const Vector2 from = ScreenPoint(ball);
    DragFrom(from, {from + Vector2{200, 100}}); // 300 pixels in five frames
    const float scale = Flick::ReferenceScale(engine::Screen::Width(), engine::Screen::Height());
    // The 300 pixels are 200 + 100, both axes added, not the straight line of about 224. Over five
    // frames that is 3600 pixels a second, times the scale for the screen size.
    EXPECT_NEAR(speed->value, scale * 300 / (5.0f / 60), 5);
    world.Step();
    // Only the first two characters are compared, so the number of decimals shown does not matter.
    EXPECT_EQ(Find("Move/Flick meter")->GetComponent<engine::Text>()->GetText().substr(0, 2),
              std::to_string(speed->value).substr(0, 2));

    const float shown = speed->value;
    // Five pixels in the same five frames are 60 a second before scaling, against 3600 for the
    // flick, so the meter keeps its old value.
    DragFrom(ScreenPoint(ball), {ScreenPoint(ball) + Vector2{-5, 0}});
    EXPECT_EQ(speed->value, shown);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}
