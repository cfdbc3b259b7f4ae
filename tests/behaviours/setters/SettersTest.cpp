// The colour, image, text and transform setters: the colour table and its targets, the picture fallback
// chain, fitting in the next frame, the alpha round trip, the case options, the inset rectangle.
#include "behaviours/setters/ColorSetter.h"
#include "behaviours/setters/FitScaleToTarget.h"
#include "behaviours/setters/ImageSetter.h"
#include "behaviours/setters/SetRectTransform.h"
#include "behaviours/setters/SetTransform.h"
#include "behaviours/setters/TextSetter.h"

#include "PictureFiles.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/Text.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::Color;
using Tessel::Tidbits::ColorHolder;
using Tessel::Tidbits::ColorSetter;
using Tessel::Tidbits::ImageSetter;

namespace {

// The tolerance of 0.001 absorbs float rounding but is smaller than one step of an 8-bit channel,
// about 0.0039, so a colour that is one step off still fails.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

} // namespace

TEST(ColorSetter, HtmlTextComesFirstAndOnlyRefusedTextReachesThePalette) {
    testing_support::TestWorld world;
    // A warning is expected just where both the HTML parser and the palette refuse the text, and
    // the result is then opaque white. In the first row the last two hex digits are the alpha:
    // 0x80 is 128, so 128 / 255, about 0.502.
    const struct {
        const char* text;
        Color expected;
        bool warns;
    } cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.0f}, false},
        {"red", {1, 0, 0, 1}, false},            // the palette's red is another
        {"#0F0", {0, 1, 0, 1}, false},
        {"lightgreen", {0.11f, 0.827f, 0.227f, 1}, false}, // not an HTML name: the palette's
        {"  Purple ", {0.59f, 0.46f, 0.8f, 1}, false},     // the parser refuses the blanks
        {"#GG0000", {1, 1, 1, 1}, true},
        {"no such colour", {1, 1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is cleared for each row so that the warning count belongs to that text alone.
        world.ClearLog();
        ExpectColor(ColorSetter::GetColor(c.text), c.expected);
        EXPECT_EQ(world.CountLog(engine::LogType::Warning), c.warns ? 1 : 0);
    }
}

TEST(ColorSetter, ColoursEveryTargetOnItsOwnObjectAndTheHolderButNoChild) {
    testing_support::TestWorld world;
    auto* o = world.Create("Swatch");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* text = o->AddComponent<engine::Text>();
    auto* holder = o->AddComponent<ColorHolder>();
    auto* setter = o->AddComponent<ColorSetter>();
    auto* child = world.Create("Child", o)->AddComponent<engine::SpriteRenderer>();

    // Before the component started: the operation looks its targets up itself.
    setter->SetColor(std::string("#FF000080"));
    const Color half{1, 0, 0, 128 / 255.0f};
    ExpectColor(sprite->GetColor(), half);
    ExpectColor(text->GetColor(), half);
    ExpectColor(holder->color, half);
    ExpectColor(child->GetColor(), Color::White());

    // This holder sits on another object and is only the source of the colour. The setter copies
    // it to the targets and to the holder on its own object.
    ColorHolder* given = world.Create("Given")->AddComponent<ColorHolder>();
    given->color = {0.2f, 0.4f, 0.6f, 0.8f};
    setter->SetColor(given);
    ExpectColor(sprite->GetColor(), given->color);
    ExpectColor(holder->color, given->color);
    // The cast picks the overload that takes a holder. A null holder leaves the colours from the
    // previous call in place.
    setter->SetColor(static_cast<const ColorHolder*>(nullptr));
    ExpectColor(sprite->GetColor(), given->color);

    // Without any target only the holder changes; without a holder, nothing at all.
    auto* bare = world.Create("Bare");
    auto* bareHolder = bare->AddComponent<ColorHolder>();
    bare->AddComponent<ColorSetter>()->SetColor(std::string("blue"));
    ExpectColor(bareHolder->color, Color::Blue());
    world.Create("Empty")->AddComponent<ColorSetter>()->SetColor(std::string("blue"));
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

// Each test gets a content folder with two pictures: Apple, 100 by 50 pixels, and
// MissingArtwork_slug, the fallback shown when a name or bytes yield no picture. Tests either call
// SetImage, which acts at once, or assign spriteName and step the world, which lets the setter
// notice the change.
class ImageSetterTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::filesystem::path resources;

    void SetUp() override {
        resources = setters_tests::UseContent(world.TempFolder() / "content");
        setters_tests::Write(resources / "Apple.png", setters_tests::Png(100, 50));
        setters_tests::Write(resources / "MissingArtwork_slug.png", setters_tests::Png(8, 8));
    }
    // Hands back the setter and passes its object out through the reference. The renderer is added
    // first, so it is already there whenever the setter looks for one.
    ImageSetter* Setter(engine::SceneObject*& object) {
        object = world.Create("Picture");
        object->AddComponent<engine::SpriteRenderer>();
        return object->AddComponent<ImageSetter>();
    }
    // An empty result can mean that there is no sprite or that the sprite has no name, as with
    // pictures made from bytes.
    static std::string ShownName(const engine::SceneObject* o) {
        auto& sprite = o->GetComponent<engine::SpriteRenderer>()->GetSprite();
        return sprite ? sprite->Name() : "";
    }
};

TEST_F(ImageSetterTest, NamesAreTrimmedAndAnEmptyOrMissingNameShowsTheFallbackOnce) {
    engine::SceneObject* o = nullptr;
    ImageSetter* setter = Setter(o);
    setter->SetImage(std::string("  Apple \t"));
    EXPECT_EQ(ShownName(o), "Apple");
    EXPECT_EQ(setter->spriteName, "Apple");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);

    // Both the empty name and the unknown one take the same path: one error with the requested
    // name, then the fallback. spriteName takes over the fallback's name as well, so the following
    // frames see nothing left to load and the error count stays at 1.
    for (const char* name : {"", "Pear"}) {
        SCOPED_TRACE(name);
        world.ClearLog();
        setter->SetImage(std::string(name));
        EXPECT_EQ(world.CountLog(engine::LogType::Error, "Picture: Couldn't find image: " + std::string(name)), 1);
        EXPECT_EQ(ShownName(o), "MissingArtwork_slug");
        EXPECT_EQ(setter->spriteName, "MissingArtwork_slug");
        world.Steps(3);
        EXPECT_EQ(world.CountLog(engine::LogType::Error), 1);
    }

    // Set by a binding, the name shows in the next frame.
    setter->spriteName = "Apple";
    world.Step();
    EXPECT_EQ(ShownName(o), "Apple");
}

TEST_F(ImageSetterTest, AllowingNullHidesThePictureWithoutAnError) {
    engine::SceneObject* o = nullptr;
    ImageSetter* setter = Setter(o);
    setter->allowSettingToNull = true;
    setter->SetImage(std::string("Apple"));
    auto* renderer = o->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(renderer->Enabled());
    // A single blank is trimmed to an empty name, which counts as null here: the renderer is
    // switched off and its sprite removed, with no fallback. The next real name has to switch the
    // renderer on again.
    setter->SetImage(std::string(" "));
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_EQ(setter->spriteName, "");
    setter->SetImage(std::string("Apple"));
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(ImageSetterTest, WithTheFallbackMissingTooTwoErrorsAndNoFurtherTries) {
    // With this file gone, the look-up of Pear fails and so does the look-up of its replacement,
    // giving one error for each name.
    std::filesystem::remove(resources / "MissingArtwork_slug.png");
    engine::SceneObject* o = nullptr;
    ImageSetter* setter = Setter(o);
    setter->spriteName = "Pear";
    world.Step();
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Picture: Couldn't find image: Pear"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Picture: Couldn't find image: MissingArtwork_slug"), 1);
    EXPECT_EQ(ShownName(o), "");
    // Five more frames must add nothing to the two errors, which shows that the setter gives up
    // instead of searching in each frame.
    world.Steps(5);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 2);
}

TEST_F(ImageSetterTest, APictureWithoutARendererKeepsTheNamesAndTriesAgainEachFrame) {
    auto* setter = world.Create("Bare")->AddComponent<ImageSetter>();
    setter->spriteName = "Apple";
    // Unlike a missing picture, a missing renderer does not end the attempt: the name stays
    // pending and each of the three frames logs one error.
    world.Steps(3);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Tried to set image, but no renderer was available."), 3);
    setter->Owner()->AddComponent<engine::SpriteRenderer>();
    // The new renderer is not picked up by itself in this test. The cached pointer is emptied and
    // Initialize() run again, after which the next frame shows Apple although spriteName was not
    // assigned anew.
    setter->_spriteRenderer = nullptr;
    setter->Initialize();
    world.Step();
    EXPECT_EQ(setter->Owner()->GetComponent<engine::SpriteRenderer>()->GetSprite()->Name(), "Apple");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 3);
}

TEST_F(ImageSetterTest, FitsInTheNextFrameOnlyWhenAskedAndNeverToAZeroTarget) {
    engine::SceneObject* targetObject = world.Create("Frame");
    auto* frame = targetObject->AddComponent<engine::SpriteRenderer>();
    frame->SetSprite(engine::Resources::Load<engine::Sprite>("Apple")); // 1 x 0.5 units
    // Apple measures 1 x 0.5 units, so the scale of 4 gives the target a size of 4 x 2 units.
    targetObject->GetTransform()->SetLocalScale({4, 4, 1});         // 4 x 2

    engine::SceneObject* o = nullptr;
    ImageSetter* setter = Setter(o);
    setter->target = frame;
    setter->SetImage(std::string("Apple"));
    world.Step();
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().x, 1) << "not asked to fit";

    setter->fitToTarget = true;
    setter->SetImage(std::string("Apple"));
    // The scale is still 1 right after the call, because fitting waits for the next frame.
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().x, 1);
    world.Step();
    // The fit covers 0.65 of the target: 4 * 0.65 = 2.6 wide for a picture 1 unit wide, hence a
    // scale of 2.6. The height agrees, as 0.5 * 2.6 = 1.3 is also 0.65 of 2.
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().x, 4 * 0.65f);
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().y, 4 * 0.65f);
    world.Step();
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().x, 4 * 0.65f) << "once per picture";

    // A target without a sprite has no size to fit to. The old scale stays, yet the picture is
    // marked as fitted, so the setter does not keep trying in later frames.
    frame->SetSprite(nullptr);
    setter->SetImage(std::string("Apple"));
    world.Step();
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalScale().x, 4 * 0.65f);
    EXPECT_TRUE(setter->_hasBeenFit);
}

TEST_F(ImageSetterTest, AlphasComeBackAfterCachingAndClearing) {
    engine::SceneObject* o = world.Create("Both");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* image = o->AddComponent<engine::Image>();
    // The two alphas differ on purpose: a setter that remembered one value for both renderers
    // would fail the last two checks.
    sprite->SetColor({1, 0, 0, 0.7f});
    image->SetColor({0, 1, 0, 0.4f});
    auto* setter = o->AddComponent<ImageSetter>();
    // No frame runs in this test, so the renderers are looked up by hand. The order matters from
    // here on: caching must come before SetAlpha(0), or 0 would be remembered as the original
    // alpha.
    setter->Initialize();
    setter->CacheOriginalAlpha();
    setter->SetAlpha(0);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0);
    // Only the alpha may change, so the green channel keeps its value.
    EXPECT_FLOAT_EQ(image->GetColor().g, 1);
    setter->ResetAlphaToOriginal();
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.7f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.4f);
}

TEST_F(ImageSetterTest, BytesShowWithTheirLowerLeftPivotAndUndecodableBytesShowTheFallback) {
    engine::SceneObject* o = nullptr;
    ImageSetter* setter = Setter(o);
    setter->SetImage(std::string("Apple"));
    setter->SetImage(setters_tests::Png(20, 10));
    const auto& shown = o->GetComponent<engine::SpriteRenderer>()->GetSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetRect().width, 20);
    EXPECT_EQ(shown->NormalizedPivot(), engine::Vector2(0, 0));
    // A picture from bytes has no name to record, so spriteName keeps the last one that was set.
    EXPECT_EQ(setter->spriteName, "Apple");

    const std::vector<std::uint8_t> junk{1, 2, 3, 4};
    // The fallback appears here as well, but spriteName stays Apple, whereas a failed look-up by
    // name replaces it with the fallback's name.
    setter->SetImage(junk);
    EXPECT_EQ(ShownName(o), "MissingArtwork_slug");
    EXPECT_GE(world.CountLog(engine::LogType::Error), 1);
    EXPECT_EQ(setter->spriteName, "Apple");
}

TEST(TextSetter, CaseOptionsAndRandomIsNeverUnchanged) {
    testing_support::TestWorld world;
    auto* o = world.Create("Word");
    auto* mesh = o->AddComponent<engine::TextMesh>();
    auto* setter = o->AddComponent<TextSetter>();
    // The accented letters check that the case change reaches beyond ASCII: É and é must convert
    // along with the plain letters.
    const struct {
        CaseOptions option;
        const char* expected;
    } cases[] = {{CaseOptions::Uppercase, "CAT ÉTÉ"}, {CaseOptions::Lowercase, "cat été"}, {CaseOptions::Unchanged, "cAt ÉtÉ"}};
    for (const auto& c : cases) {
        setter->caseOptions = c.option;
        setter->SetText("cAt ÉtÉ");
        EXPECT_EQ(mesh->GetText(), c.expected);
    }
    setter->caseOptions = CaseOptions::Random;
    std::set<std::string> seen;
    // Fixed seeds make the run repeatable, and twenty of them are enough to bring up both
    // outcomes. The mixed-case input matters: were Random ever to leave the text alone, "cAt"
    // would turn up as a third entry in the set.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        setter->SetText("cAt");
        seen.insert(mesh->GetText());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"CAT", "cat"}));
}

TEST(SetRectTransform, InsetsLeftBottomRightTopFromTheAnchors) {
    testing_support::TestWorld world;
    auto* parent = world.Create("Parent")->AddComponent<engine::RectTransform>();
    parent->SetSizeDelta({200, 100});
    auto* child = world.Create("Child", parent->Owner());
    auto* rect = child->AddComponent<engine::RectTransform>();
    // Anchors at the parent's opposite corners make the offsets plain distances from its edges, so
    // the child's size follows from the parent's 200 x 100.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    auto* setter = child->AddComponent<Tessel::Tidbits::SetRectTransform>();
    setter->LBRT = {10, 20, 30, 40};
    const engine::Vector2 before = rect->OffsetMin();
    // SetLBRT() does nothing until the component has started, which takes a frame. The step below
    // is therefore needed before the second call.
    setter->SetLBRT();
    EXPECT_EQ(rect->OffsetMin(), before) << "nothing before it started";
    world.Step();
    setter->SetLBRT();
    EXPECT_EQ(rect->OffsetMin(), engine::Vector2(10, 20));
    // Right and top are insets, so they enter the upper offset with a negative sign. The width is
    // then 200 - 10 - 30 = 160 and the height 100 - 20 - 40 = 40.
    EXPECT_EQ(rect->OffsetMax(), engine::Vector2(-30, -40));
    EXPECT_FLOAT_EQ(rect->GetRect().width, 160);
    EXPECT_FLOAT_EQ(rect->GetRect().height, 40);
}

TEST(SetTransform, LocalOrWorldPoseAndLocalScale) {
    testing_support::TestWorld world;
    auto* parent = world.Create("Parent");
    // The offset parent separates the two modes: the same values give x = 1 as a world position
    // and 10 + 1 = 11 as a local one. No frame is stepped, as the setters act at once.
    parent->GetTransform()->SetPosition({10, 0, 0});
    auto* o = world.Create("Child", parent);
    auto* setter = o->AddComponent<Tessel::Tidbits::SetTransform>();
    setter->Position = {1, 2, 3};
    setter->SetPosition();
    EXPECT_EQ(o->GetTransform()->Position(), engine::Vector3(1, 2, 3));
    setter->IsLocalPosition = true;
    setter->SetPosition();
    EXPECT_EQ(o->GetTransform()->Position(), engine::Vector3(11, 2, 3));
    // The parent turns only after the position checks, since its rotation would also swing the
    // child to another world position.
    parent->GetTransform()->SetEulerAngles({0, 0, 90});
    setter->EulerAngles = {0, 0, 30};
    setter->SetRotation();
    EXPECT_NEAR(o->GetTransform()->EulerAngles().z, 30, 1e-3f);
    setter->isLocalEulerAngles = true;
    setter->SetRotation();
    // As a local angle the 30 degrees add to the parent's 90, giving 120 in the world. Before, as
    // a world angle, the result was 30 whatever the parent's rotation.
    EXPECT_NEAR(o->GetTransform()->EulerAngles().z, 120, 1e-3f);
    setter->Scale = {2, 3, 4};
    setter->SetScale();
    EXPECT_EQ(o->GetTransform()->LocalScale(), engine::Vector3(2, 3, 4));
}

TEST(FitScaleToTarget, FitsEveryFrameStablyToARendererOrColliderAndRefusesItself) {
    testing_support::TestWorld world;
    auto* picture = world.Create("Picture");
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(100, 50), {0, 0, 100, 50});
    picture->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite); // 1 x 0.5
    auto* fit = picture->AddComponent<Tessel::Tidbits::FitScaleToTarget>();
    auto* box = world.Create("Box")->AddComponent<engine::BoxCollider2D>();
    // The picture is 1 x 0.5 units and the box 2 x 2, so the width decides: 2 * 0.65 = 1.3 for a
    // side 1 unit long.
    box->SetSize({2, 2});
    fit->targetCollider = box;
    // Fitting runs in each frame, so several are stepped: a fit that took the already scaled size
    // for the original one would drift away from 1.3.
    world.Steps(3);
    EXPECT_FLOAT_EQ(picture->GetTransform()->LocalScale().x, 2 * 0.65f) << "the wider side spans the ratio";

    // The collider is removed so that the renderer becomes the target. That renderer is the
    // picture's own, which is refused with one error per frame, two in all, and the scale stays at
    // 1.3.
    fit->targetCollider = nullptr;
    fit->SetTargetRenderer(picture->GetComponent<engine::SpriteRenderer>());
    world.Steps(2);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "The target for FitScaleToTarget should not be the same as the thing being scaled."), 2);
    EXPECT_FLOAT_EQ(picture->GetTransform()->LocalScale().x, 2 * 0.65f);
}
