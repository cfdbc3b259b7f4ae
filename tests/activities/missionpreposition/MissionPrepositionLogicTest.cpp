// Mission Preposition on a small scene made in code around the sample box scene: the position asked for,
// the marker and the free spot of the matching place, and the operations that need the picture.
#include "activities/missionpreposition/Marker.h"
#include "activities/missionpreposition/MissionPrepositionLogic.h"

#include "behaviours/setters/FitScaleToTarget.h"
#include "behaviours/spawning/Spawner.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Builds the objects MissionPrepositionLogic works on, without a launched activity. The tests run
// it in the order it needs: Init spawns the box scene under Stage, Picture then stands in for what
// the holder's spawner makes, and Init2 ties the two together. Place looks inside the spawned
// clone, so it is of use only after Init has found its resource.
struct Scene {
    testing_support::TestWorld w;
    MissionPrepositionLogic* logic = nullptr;

    // The defaults agree with each other: in the list "on" is the last position to come a second
    // time, and the drag parameters name "on" too.
    explicit Scene(const char* targetList = R"([{"position": "in"}, {"position": "on"}, {"position": "in"}, {"position": "on"}])",
                   const char* dragParams = R"({"position": "on"})") {
        logic = w.Create("Logic")->AddComponent<MissionPrepositionLogic>();
        auto* stage = w.Create("Stage");
        logic->Positions = stage->GetTransform();
        logic->SceneSpawner = stage->AddComponent<ZestLib::Spawner>();
        logic->Scene = w.Create("Scene")->AddComponent<ZestLib::TemplateValue>();
        logic->Scene->resource = "MissionPreposition/BoxScene";
        logic->TargetList = w.Create("TargetList")->AddComponent<ZestLib::ListValue>();
        logic->TargetList->LoadText(targetList);
        logic->DragParams = w.Create("DragParams")->AddComponent<ZestLib::TupleValue>();
        logic->DragParams->LoadText(dragParams);
        logic->CurrentTransform = w.Create("Holder")->GetTransform();
        auto* fit = w.Create("Fit");
        // Init2 hands this object's transform to the picture's tween as its target, so it stands
        // away from the origin.
        fit->GetTransform()->SetPosition({-3, -2, 0});
        logic->TargetImageScale = fit->AddComponent<Tessel::Tidbits::FitScaleToTarget>();
    }
    /// The picture as the holder's spawner makes it.
    engine::SceneObject* Picture() {
        // The inner Create runs first, giving holder, target, drag origin from the top down.
        auto* origin = w.Create(MissionPrepositionLogic::kDragOriginName, w.Create(MissionPrepositionLogic::kTargetName, logic->CurrentTransform->Owner()));
        // Starts disabled, so that the later check proves SetTargetDragable turned it on.
        origin->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
        origin->AddComponent<Tessel::Tidbits::TweenToTarget>();
        return origin;
    }
    // The path is relative to the spawned clone, for example "On/Spot 1".
    engine::SceneObject* Place(const std::string& path) const { return logic->Positions->Owner()->Find("BoxScene(Clone)/" + path); }
};

} // namespace

// What counts is where a repeat happens, not how often. In "on, in, on, in, under", "on" recurs at
// the third entry and "in" at the fourth, so "in" is asked for; the final "under" occurs once and
// is ignored. Without a repeat, or with an empty list, there is no position.
TEST(MissionPrepositionLogic, TheLastPositionRepeatedLaterIsAskedFor) {
    using V = std::vector<std::string>;
    struct Case {
        V positions;
        std::optional<std::string> asked;
    };
    for (const Case& c : {Case{{"in", "on", "in", "on"}, "on"}, Case{{"under", "on", "under"}, "under"}, Case{{"on", "in", "on", "in", "under"}, "in"},
                          Case{{"in", "on", "under"}, std::nullopt}, Case{{}, std::nullopt}})
        EXPECT_EQ(MissionPrepositionLogic::AskedPosition(c.positions), c.asked) << testing::PrintToString(c.positions);
}

TEST(MissionPrepositionLogic, Init2MarksTheAskedPlaceAndFindsTheFreeSpotOfTheMatchingOne) {
    Scene s;
    s.logic->Init();
    ASSERT_NE(s.Place("On"), nullptr);
    EXPECT_EQ(s.logic->PositionText(), "on");
    ASSERT_NE(s.logic->GetMarker(), nullptr);
    auto* taken = s.Place("On/Spot 1");
    // A child makes the spot taken, so Init2 has to pass over Spot 1 and settle on Spot 2.
    s.w.Create("Something", taken);
    // The picture must exist before Init2, which sets the target of its tween.
    auto* picture = s.Picture();
    s.logic->Init2();
    EXPECT_TRUE(s.Place("On/marker")->ActiveSelf());
    EXPECT_FALSE(s.Place("In/marker")->ActiveSelf());
    EXPECT_FALSE(s.Place("Under/marker")->ActiveSelf());
    EXPECT_EQ(s.Place("On/marker")->GetTransform()->LocalPosition(), s.Place("On/Spot 2")->GetTransform()->LocalPosition()) << "the first free spot";
    EXPECT_EQ(s.logic->CorrectPosition.Get(), s.Place("On/Spot 2")->GetTransform());
    EXPECT_EQ(picture->GetComponent<Tessel::Tidbits::TweenToTarget>()->target.Get(), s.logic->TargetImageScale->Owner()->GetTransform());

    s.logic->SetTargetDragable(true);
    EXPECT_TRUE(picture->GetComponent<engine::BoxCollider2D>()->Enabled());
    // The picture is reparented to the spot with a zero local position, so it sits exactly on it.
    s.logic->SetTargetToPosition(picture->GetTransform());
    EXPECT_EQ(picture->GetTransform()->Parent(), s.Place("On/Spot 2")->GetTransform());
    EXPECT_EQ(picture->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));

    s.logic->MarkersFadeOut();
    auto* animator = s.Place("On/marker")->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->Enabled());
    s.logic->MarkersShown();
    EXPECT_FALSE(animator->Enabled());
    // Checked on the marker of a place not asked for: the colour has to be white on inactive
    // markers as well.
    EXPECT_EQ(s.Place("In/marker")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color::White());

    // The picture already hangs under Spot 2, so what is left in the holder is its former parent,
    // and that has to go without a step of the world.
    s.logic->DestroyTarget();
    EXPECT_EQ(s.logic->CurrentTransform->ChildCount(), 0);
}

// Neither input leads anywhere: no position repeats, and "beside" is none of the three places.
// Init2 must then leave each marker hidden and CorrectPosition null, and placing the picture warns
// and keeps it under its old parent.
TEST(MissionPrepositionLogic, WithoutARepeatOrAMatchingPlaceNothingIsMarkedOrChosen) {
    Scene s(R"([{"position": "in"}, {"position": "on"}])", R"({"position": "beside"})");
    s.logic->Init();
    EXPECT_FALSE(s.logic->Position().has_value());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no position occurs twice"), 1);
    auto* picture = s.Picture();
    s.logic->Init2();
    for (const char* place : {"In", "On", "Under"}) EXPECT_FALSE(s.Place(std::string(place) + "/marker")->ActiveSelf()) << place;
    EXPECT_EQ(s.logic->CorrectPosition.Get(), nullptr);
    s.logic->SetTargetToPosition(picture->GetTransform());
    EXPECT_EQ(picture->GetTransform()->Parent()->Owner()->Name(), MissionPrepositionLogic::kTargetName) << "the picture stays";
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no CorrectPosition"), 1);
}

TEST(MissionPrepositionLogic, AMissingSceneOrPictureLogsAnErrorAndDoesNothing) {
    Scene s;
    // Replaced before Init, which reads the resource when it spawns.
    s.logic->Scene->resource = "MissionPreposition/NoSuchScene";
    s.logic->Init();
    EXPECT_EQ(s.logic->Positions->ChildCount(), 0);
    s.logic->Init2();
    s.logic->SetTargetDragable(true);
    // Init lacks its scene, and the two calls after it lack a picture: three errors in all, and
    // the scale target keeps its scale of one.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "MissionPrepositionLogic"), 3);
    EXPECT_EQ(s.logic->TargetImageScale->Owner()->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
}
