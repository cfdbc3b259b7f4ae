// ColorAnima pulsing a sprite or a vector image to its colour and back, once per enabling or in a loop.
#include "widgets/highlight/ColorAnima.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SvgImage.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

// The tests set no target colour on the component, so this has to equal the colour ColorAnima
// heads for by default.
constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// A fade over 60 frames moves a channel by at most 1/60, about 0.017, in a frame, and one over 30
// frames by about 0.033. A tolerance of 0.05 therefore forgives a start or end that is a frame
// off, but not a wrong phase.
void ExpectNear(Color actual, Color expected, float tolerance = 0.05f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(ColorAnimaTest, OnceWithBackGoesToYellowInASecondBackInHalfThenWaitsForTheNextEnabling) {
    testing_support::TestWorld w;
    auto* o = w.Create("Star");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* anima = o->AddComponent<ColorAnima>();
    anima->loop = false;
    w.Steps(30);
    ExpectNear(sprite->GetColor(), Color::Lerp(Color::White(), kYellow, 0.5f));
    w.Steps(30);
    ExpectNear(sprite->GetColor(), kYellow);
    // The way back takes 30 frames, so 15 of them leave the sprite halfway between yellow and
    // white.
    w.Steps(15);
    ExpectNear(sprite->GetColor(), Color::Lerp(kYellow, Color::White(), 0.5f));
    // Twenty frames outlast the 15 still to go. From here the comparison is exact, because the end
    // of the tween must land on white itself and not near it.
    w.Steps(20);
    EXPECT_EQ(sprite->GetColor(), Color::White());
    EXPECT_EQ(anima->_loopNUm, 1);
    // Two more seconds would hold a whole further pulse of 1.5 s if the cleared loop flag did not
    // stop it.
    w.Steps(120);
    EXPECT_EQ(sprite->GetColor(), Color::White());
    EXPECT_FALSE(anima->_tweening);

    anima->SetEnabled(false);
    anima->SetEnabled(true);
    w.Steps(60);
    ExpectNear(sprite->GetColor(), kYellow);
}

TEST(ColorAnimaTest, LoopingKeepsPulsingAndADisableFadesBackToTheStartingColour) {
    testing_support::TestWorld w;
    auto* o = w.Create("Border");
    auto* image = o->AddComponent<engine::SvgImage>();
    image->SetColor(Color::Blue());
    auto* anima = o->AddComponent<ColorAnima>();
    anima->back = false;
    w.Steps(65);
    EXPECT_GE(anima->_loopNUm, 1);
    w.Steps(60);
    EXPECT_GE(anima->_loopNUm, 2);
    // After 155 frames the third pass is about half done, so the disable below interrupts a
    // running tween.
    w.Steps(30);
    EXPECT_TRUE(anima->_tweening);
    // The flag drops in the call itself, while the fade to blue may take up to a second more and
    // is checked after 62 frames.
    anima->SetEnabled(false);
    EXPECT_FALSE(anima->_tweening);
    w.Steps(62);
    EXPECT_EQ(image->GetColor(), Color::Blue());
}

TEST(ColorAnimaTest, WithNeitherASpriteNorAnImageNothingHappens) {
    testing_support::TestWorld w;
    auto* anima = w.Create("Empty")->AddComponent<ColorAnima>();
    w.Steps(90);
    // The disable path starts a fade as well, so it too has to cope with having no target.
    anima->SetEnabled(false);
    w.Steps(2);
    EXPECT_FALSE(anima->_tweening);
    EXPECT_EQ(anima->_loopNUm, 0);
}

} // namespace
