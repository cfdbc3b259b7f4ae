// The gallery's "Wiggle and shatter" panel played as a child would: a swaying fish, a wiggling leaf that a
// toggle pauses, a glowing star, a rainbow cycling its hue, and a picture that a button shatters into
// pieces which then fall apart.
#include "GalleryFixture.h"

#include "behaviours/animation/SplitSprite.h"

#include "engine/ui/Toggle.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

// Samples the stage's pictures frame by frame, then works the pause toggle and the shatter button
// and compares poses before and after. Buttons are looked up under the panel with Find, while the
// pictures sit on a separate stage and are reached through Stage, Pose and Tint. Motion is judged
// twice: each frame must stay within limits, and the extremes of the run must lie far enough
// apart, so a picture that stands still fails too.
class GalleryWiggle : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Wiggle and shatter");
        world.Step();
    }
    engine::SceneObject* Stage(std::string_view name) { return StageObject("Wiggle and shatter", name); }
    engine::Transform* Pose(std::string_view name) {
        engine::SceneObject* o = Stage(name);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer. The failure names the missing object.
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetTransform() : nullptr;
    }
    engine::Color Tint(std::string_view name) { return Stage(name)->GetComponent<engine::SpriteRenderer>()->GetColor(); }
};

TEST_F(GalleryWiggle, TheStageShowsWithThePanelAndEveryPictureMovesWithinItsRange) {
    engine::SceneObject* stage = world.world().FindObject("Wiggle and shatter stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->ActiveInHierarchy());
    for (const char* name : {"Fish", "Leaf", "Star", "Rainbow", "Picture"}) {
        auto* renderer = Stage(name)->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer->GetSprite(), nullptr) << name;
        // The names are plain character pointers, so each is compared through std::string; == on
        // two pointers would compare addresses. "Picture" matches none of the cases and falls
        // through to "Apple".
        EXPECT_EQ(renderer->GetSprite()->Texture()->Name(), name == std::string("Fish")        ? "Wiggle_fish"
                                                           : name == std::string("Leaf")    ? "Scroll_leaf"
                                                           : name == std::string("Rainbow") ? "Page_rainbow"
                                                           : name == std::string("Star")    ? "Star"
                                                                                            : "Apple");
    }
    // Each minimum starts at the high end and each maximum at the low end, so the frames
    // themselves set the extremes.
    float fishMin = 99, fishMax = -99, leafMin = 360, leafMax = -360, alphaMin = 1, alphaMax = 0, hueMin = 1, hueMax = 0;
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
        const engine::Vector3 fish = Pose("Fish")->LocalPosition();
        // The fish keeps to a band 2 units wide, from -6.5 to -4.5. The 1e-4 only absorbs float
        // rounding.
        ASSERT_GE(fish.x, -6.5f - 1e-4f);
        ASSERT_LE(fish.x, -4.5f + 1e-4f);
        ASSERT_NEAR(fish.y, 2, 0.25f + 1e-4f);
        fishMin = std::min(fishMin, fish.x), fishMax = std::max(fishMax, fish.x);

        float leaf = Pose("Leaf")->LocalEulerAngles().z;
        // A lean to the negative side can read as an angle just under 360: 350 becomes -10.
        // Without this step such a lean would break the 30 degree limit.
        if (leaf > 180) leaf -= 360;
        ASSERT_GE(leaf, -30.01f);
        ASSERT_LE(leaf, 30.01f);
        leafMin = std::min(leafMin, leaf), leafMax = std::max(leafMax, leaf);

        const engine::Vector3 star = Pose("Star")->LocalScale();
        ASSERT_FLOAT_EQ(star.y, star.x); // one value for every axis
        ASSERT_GE(star.x, 1.3f - 1e-4f);
        ASSERT_LE(star.x, 1.7f + 1e-4f);
        const float alpha = Tint("Star").a;
        alphaMin = std::min(alphaMin, alpha), alphaMax = std::max(alphaMax, alpha);

        const engine::Color rainbow = Tint("Rainbow");
        ASSERT_FLOAT_EQ(rainbow.a, 1);
        float h, s, v;
        engine::Color::RGBToHSV(rainbow, h, s, v);
        hueMin = std::min(hueMin, h), hueMax = std::max(hueMax, h);
    }
    // The fish must cover more than half of its 2-unit band and the leaf more than 5 of its 60
    // degrees, while the star's alpha must drop below 0.4 and also rise above 0.9.
    EXPECT_GT(fishMax - fishMin, 1.0f);
    EXPECT_GT(leafMax - leafMin, 5.0f);
    EXPECT_LT(alphaMin, 0.4f);
    EXPECT_GT(alphaMax, 0.9f);
    EXPECT_GT(hueMax - hueMin, 0.5f);

    // The stage is not a child of the panel, so it is checked separately that it goes away when
    // another panel is shown.
    ShowOnly("Shapes");
    world.Step();
    EXPECT_FALSE(stage->ActiveInHierarchy());
}

TEST_F(GalleryWiggle, ThePauseToggleHoldsTheLeafAndReleasesItWhereItStopped) {
    world.Steps(20);
    EXPECT_FALSE(Find("Wiggle and shatter/Pause leaf")->GetComponent<engine::Toggle>()->IsOn());
    Tap(Find("Wiggle and shatter/Pause leaf"));
    EXPECT_TRUE(Find("Wiggle and shatter/Pause leaf")->GetComponent<engine::Toggle>()->IsOn());
    const engine::Quaternion held = Pose("Leaf")->LocalRotation();
    world.Steps(60);
    // The angle between the two rotations is measured, not their components, because a quaternion
    // and its negative stand for the same rotation.
    EXPECT_NEAR(engine::Quaternion::Angle(Pose("Leaf")->LocalRotation(), held), 0, 1e-3);
    Tap(Find("Wiggle and shatter/Pause leaf"));
    // The first frame after resuming is one frame along, not the second of pause later.
    EXPECT_LT(engine::Quaternion::Angle(Pose("Leaf")->LocalRotation(), held), 3.0f);
    world.Steps(60);
    // The bound is low because a sway can swing back towards the angle at which it was held.
    EXPECT_GT(engine::Quaternion::Angle(Pose("Leaf")->LocalRotation(), held), 0.5f);
}

TEST_F(GalleryWiggle, TheShatterButtonSplitsThePictureIntoPiecesThatFallApart) {
    engine::SceneObject* picture = Stage("Picture");
    auto* split = picture->GetComponent<Tessel::Tidbits::SplitSprite>();
    ASSERT_NE(split, nullptr);
    // With no children at the start, the child count after the tap is the number of pieces.
    EXPECT_EQ(picture->ChildCount(), 0);
    Tap(Find("Wiggle and shatter/Shatter"));
    EXPECT_EQ(split->SplitState(), Tessel::Tidbits::SpriteSplitState::Finished);
    // Only the renderer is switched off. The picture object has to stay active, since the pieces
    // are its children and would be hidden with it.
    EXPECT_FALSE(picture->GetComponent<engine::SpriteRenderer>()->Enabled());
    const int pieces = picture->ChildCount();
    // The number of pieces is not fixed, so the loops below use the count found here.
    EXPECT_GE(pieces, 5);
    EXPECT_LE(pieces, 14);

    float spreadBefore = 0;
    std::vector<engine::Vector3> before;
    // Piece names count from 1 and the vector from 0, so piece k is kept at index k - 1.
    for (int k = 1; k <= pieces; ++k) {
        engine::SceneObject* slice = picture->Find("Sprite Slice: " + std::to_string(k));
        ASSERT_NE(slice, nullptr) << k;
        EXPECT_TRUE(slice->ActiveInHierarchy());
        ASSERT_NE(slice->Find("Sprite Slice Child: " + std::to_string(k)), nullptr);
        const engine::Vector3 p = slice->GetTransform()->LocalPosition();
        // Each piece starts inside the picture (0.72 units across at 100 pixels a unit), half a unit in front.
        EXPECT_LE(std::abs(p.x), 0.37f);
        // Half of 0.72 is 0.36, and the remaining 0.01 is slack.
        EXPECT_LE(std::abs(p.y), 0.37f);
        EXPECT_FLOAT_EQ(p.z, -0.5f);
        spreadBefore += std::hypot(p.x, p.y);
        before.push_back(p);
    }
    world.Steps(60);
    float spreadAfter = 0;
    for (int k = 1; k <= pieces; ++k) {
        const engine::Vector3 p = picture->Find("Sprite Slice: " + std::to_string(k))->GetTransform()->LocalPosition();
        spreadAfter += std::hypot(p.x, p.y);
        // This is a ceiling and not a required drop: after 60 frames a piece may still be above
        // its start, but by less than 1.5 units.
        EXPECT_LT(p.y, before[static_cast<std::size_t>(k - 1)].y + 1.5f);
    }
    // On average a piece must end more than half a unit further from the centre. With 8 pieces the
    // sum has to grow by more than 4.
    EXPECT_GT(spreadAfter, spreadBefore + pieces * 0.5f);
}
