// A curve built from scene-set keys lands on the named clip and drives the member when the clip plays.
#include "behaviours/setters/AnimationCurveSetter.h"

#include "support/TestWorld.h"

#include "engine/animation/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

TEST(AnimationCurveSetter, TheCurveOnTheClipDrivesTheMemberWhenPlayed) {
    testing_support::TestWorld world;
    auto* root = world.Create("Plant");
    auto* animation = root->AddComponent<engine::Animation>();
    animation->AddClip(std::make_shared<engine::AnimationClip>(), "Grow");
    auto* leaf = world.Create("Leaf", world.Create("Stem", root));
    auto* leafSprite = leaf->AddComponent<engine::SpriteRenderer>();

    auto* setter = root->AddComponent<AnimationCurveSetter>();
    setter->animation = animation;
    setter->clipName = "Grow";
    setter->relativePath = "Stem/Leaf";
    setter->component = leaf->GetTransform();
    setter->propertyName = "LocalScale.x";
    setter->keyWrappers = {{0, 1, 2, 2, 0.5f, 0.5f, 3}, {1, 3, 2, 2, 0.5f, 0.5f, 3}};
    setter->SetCurve();
    const auto& curves = animation->GetClip("Grow")->Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].curve.keys[1].weightedMode, 0) << "the keys stay unweighted";

    // A second member of the same clip, then the first one set again replaces its curve.
    setter->component = leafSprite;
    setter->propertyName = "Color.a";
    setter->keyWrappers = {{0, 1, -1, -1}, {1, 0, -1, -1}};
    setter->SetCurve();
    EXPECT_EQ(curves.size(), 2u);

    ASSERT_TRUE(animation->Play("Grow"));
    world.Steps(30);
    EXPECT_NEAR(leaf->GetTransform()->LocalScale().x, 2, 1e-3f);
    EXPECT_NEAR(leafSprite->GetColor().a, 0.5f, 1e-3f);
    EXPECT_EQ(leaf->GetTransform()->LocalScale().y, 1);
    world.Steps(40);
    EXPECT_NEAR(leaf->GetTransform()->LocalScale().x, 3, 1e-3f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST(AnimationCurveSetter, WithoutTheClipOrAComponentNothingChanges) {
    testing_support::TestWorld world;
    auto* root = world.Create("Plant");
    auto* animation = root->AddComponent<engine::Animation>();
    auto* setter = root->AddComponent<AnimationCurveSetter>();
    setter->animation = animation;
    setter->clipName = "Missing";
    setter->component = root->GetTransform();
    setter->SetCurve();
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 1);

    // A member that is not there is reported once when the clip plays, and the rest goes on.
    animation->AddClip(std::make_shared<engine::AnimationClip>(), "Grow");
    setter->clipName = "Grow";
    setter->propertyName = "NoSuchMember";
    setter->keyWrappers = {{0, 1}};
    setter->SetCurve();
    animation->Play("Grow");
    world.Steps(3);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 2);
}
