// Mission Preposition as a session plays it: the box scene spawned, the picture tweened into its tray, a
// drag to the wrong place that slides back, then a drag to the place asked for, until its task "Finished".
#include "activities/missionpreposition/MissionPrepositionLogic.h"

#include "support/ActivityHarness.h"

#include "foundation/values/BoolValue.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Play : testing_support::ActivityHarness {
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("MissionPreposition", unit)) return false;
        world().Steps(90); // spawned, tweened into the tray, draggable
        return Find("Holder/Target(Clone)/DragOrigin") != nullptr;
    }
    engine::SceneObject* Picture() const { return Find("Holder/Target(Clone)/DragOrigin"); }
    engine::SceneObject* Place(const std::string& name) const { return Find("Stage/BoxScene(Clone)/" + name); }
    bool Placed() const { return Find("Values/Placed")->GetComponent<ZestLib::BoolValue>()->value; }
};

} // namespace

TEST(MissionPrepositionPlay, TheCatDraggedOnTheBoxFinishes) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    auto* logic = p.Find("Logic")->GetComponent<MissionPrepositionLogic>();
    EXPECT_EQ(logic->PositionText(), "on");
    EXPECT_TRUE(p.Place("On/marker")->ActiveSelf());
    EXPECT_FALSE(p.Place("In/marker")->ActiveSelf());
    EXPECT_NEAR(p.Picture()->GetTransform()->Position().x, p.Find("Tray")->GetTransform()->Position().x, 1e-3) << "the picture sits in its tray";

    p.Drag(p.Picture(), p.Place("In")->GetTransform()->Position());
    p.world().Steps(10);
    EXPECT_FALSE(p.Placed()) << "the box's inside does not take a picture asked on it";
    ASSERT_NE(p.Picture(), nullptr);

    p.Drag(p.Picture(), p.Place("On")->GetTransform()->Position());
    p.world().Steps(2);
    EXPECT_TRUE(p.Placed());
    ASSERT_NE(p.Place("On/Spot 1/DragOrigin"), nullptr) << "the picture stays on the box";
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

TEST(MissionPrepositionPlay, UnitTwoAsksForTheDogUnderTheBox) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_TRUE(p.Place("Under/marker")->ActiveSelf());
    p.Drag(p.Picture(), p.Place("Under")->GetTransform()->Position());
    ASSERT_TRUE(p.StepUntilFinished());
}
