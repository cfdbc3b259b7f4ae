// The gallery's "Tweens" panel played as a child would: the ball there and back with the ease changed,
// the star faded and shown again, the bee flown along its four points.
#include "GalleryFixture.h"

#include "behaviours/tweens/MoveAlongPoints.h"
#include "behaviours/tweens/TweenAlpha.h"
#include "behaviours/tweens/TweenToPoint.h"

#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"

#include <string>
#include <vector>

using Tessel::Tidbits::MoveAlongPoints;
using Tessel::Tidbits::TweenToPoint;

namespace {

// Runs the ball, star and bee for counted numbers of frames and checks the values they pass
// through, where they end and the order of their events. Listeners are attached before the tap
// that starts a movement, so its first event is not missed. Positions are compared axis by axis
// with a small tolerance, since eased values need not land on a marker to the last bit.
bool Near(engine::Vector3 a, engine::Vector3 b, float eps = 0.01f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

} // namespace

class GalleryTweens : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Tweens");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Tweens/" + std::string(path)); }
    void Press(std::string_view button) { Tap(Panel(button)); }
    // Adding 0.5 before the cast rounds to the nearest frame at 60 a second: 0.3 s gives 18.5 and
    // so 18 frames, 1.1 s gives 66. Without it, a product just under a whole number would lose a
    // frame.
    void Seconds(double s) { world.Steps(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(GalleryTweens, TheBallGoesToTheFarMarkerAndBackWithItsEventsInOrder) {
    engine::SceneObject* ball = Panel("Ball");
    ASSERT_NE(ball, nullptr);
    auto* tween = ball->GetComponent<TweenToPoint>();
    ASSERT_NE(tween, nullptr);
    const engine::Vector3 a = Panel("Marker A")->GetTransform()->Position();
    const engine::Vector3 b = Panel("Marker B")->GetTransform()->Position();
    EXPECT_TRUE(Near(ball->GetTransform()->Position(), a));
    std::vector<std::string> events;
    tween->onTweenStarted.AddListener([&] { events.push_back("started"); });
    tween->onNormalizedKeyFrameReached.AddListener([&] { events.push_back("key"); });
    tween->onTweenToEndCompleted.AddListener([&] {
        events.push_back("at B");
        // Checked inside the listener because the ball turns back after reaching B, and is at A
        // again when the waits are over.
        EXPECT_TRUE(Near(ball->GetTransform()->Position(), b));
    });
    tween->onTweenToStartCompleted.AddListener([&] { events.push_back("at A"); });

    Press("Go");
    Seconds(0.3);
    // After 18 frames the ball must be strictly between the markers, so it has set off but has not
    // jumped to the end. This needs marker A to lie left of marker B.
    const float x = ball->GetTransform()->Position().x;
    EXPECT_GT(x, a.x);
    EXPECT_LT(x, b.x);
    Seconds(2);
    // One tap plays both legs, and each leg reports its start and its key moment before its own
    // arrival event.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "key", "at B", "started", "key", "at A"}));
    EXPECT_TRUE(Near(ball->GetTransform()->Position(), a));
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryTweens, NextEaseChangesTheBallsEaseAndShowsItsName) {
    auto* tween = Panel("Ball")->GetComponent<TweenToPoint>();
    auto* label = Panel("Ease name")->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "QuadInOut");
    Press("Next ease");
    EXPECT_EQ(tween->tweenType, engine::TweenEase::CubicIn);
    EXPECT_EQ(label->GetText(), "CubicIn");
    // An overshooting ease still ends on the marker.
    for (int i = 0; i < 22; ++i) Press("Next ease");
    // One tap led from QuadInOut to CubicIn, and 22 more must lead to BackOut. The count depends
    // on the order of the eases, so adding or moving one between these two breaks it.
    EXPECT_EQ(label->GetText(), "BackOut");
    engine::Vector3 arrived;
    // Takes the position at the moment of arrival, since the ball may be on its way back to A when
    // the wait ends.
    tween->onTweenToEndCompleted.AddListener([&] { arrived = Panel("Ball")->GetTransform()->Position(); });
    Press("Go");
    Seconds(1.1);
    EXPECT_TRUE(Near(arrived, Panel("Marker B")->GetTransform()->Position()));
}

TEST_F(GalleryTweens, TheStarFadesAndComesBack) {
    engine::SceneObject* star = Panel("Star");
    ASSERT_NE(star, nullptr);
    int completed = 0;
    star->GetComponent<Tessel::Tidbits::TweenAlpha>()->onTweenComplete.AddListener([&] { ++completed; });
    Press("Fade");
    // Fetched after the tap, so the test does not require the star to have the component before
    // its first fade.
    auto* group = star->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // After 12 frames the fade must be under way, and after 24 more it must rest at 0.1: faint,
    // not invisible.
    Seconds(0.2);
    EXPECT_GT(group->Alpha(), 0.1f);
    EXPECT_LT(group->Alpha(), 1);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.1f);
    Press("Show");
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // One completion for the fade out and one for the fade back in.
    EXPECT_EQ(completed, 2);
}

TEST_F(GalleryTweens, TheBeeFliesThroughItsFourPoints) {
    engine::SceneObject* bee = Panel("Bee");
    ASSERT_NE(bee, nullptr);
    auto* path = bee->GetComponent<MoveAlongPoints>();
    ASSERT_EQ(path->movementPoints.size(), 4u);
    EXPECT_TRUE(Near(bee->GetTransform()->Position(), path->movementPoints[0]));
    std::vector<std::string> events;
    path->onMovementStarted.AddListener([&] { events.push_back("started"); });
    path->onMovementComplete.AddListener([&] { events.push_back("complete"); });
    Press("Fly");
    // The flight must still be going on after 24 frames and be over within the next 60, so its
    // length has to stay between about 0.4 and 1.4 seconds.
    Seconds(0.4);
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    Seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "complete"}));
    EXPECT_TRUE(Near(bee->GetTransform()->Position(), path->movementPoints[3]));
}
