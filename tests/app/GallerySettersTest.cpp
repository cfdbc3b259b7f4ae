// The gallery's "Setters" panel played as a child would: the swatch coloured by its three buttons, a
// picture name typed in (a missing one shows the fallback), the word said in a random case, the faces
// dressed from one sheet and then the other.
#include "GalleryFixture.h"

#include "behaviours/setters/ImageSetter.h"
#include "behaviours/tweens/ColorHolder.h"

#include "engine/core/Random.h"
#include "engine/input/KeyCode.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <set>
#include <string>

// Changes pictures, colours and words through the panel's controls and checks what the render
// components end up holding. Panel() finds the UI parts, Stage() the world-space ones, which live
// under a separate root that has to appear and vanish together with the panel. PictureShown() and
// FaceTexture() turn a sprite into a name, so the tests compare artwork by text. Log counts back
// up the visible results, since a fallback or a failed lookup also leaves its trace there.
class GallerySetters : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Setters");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Setters/" + std::string(path)); }
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Setters stage");
        return stage ? stage->Find(path) : nullptr;
    }
    void TypeName(const std::string& name) {
        auto* field = Panel("Image name")->GetComponent<engine::InputField>();
        // Emptying the field first keeps the new name from being added to the old one, and doing
        // it without notifying keeps listeners from reacting to an empty name. The Return key then
        // gets separate frames for its press and its release.
        field->SetTextWithoutNotify("");
        Tap(Panel("Image name"));
        world.TypeText(name);
        world.Step();
        world.PressKey(engine::KeyCode::Return);
        world.Step();
        world.ReleaseKey(engine::KeyCode::Return);
        world.Step();
    }
    std::string PictureShown() {
        const auto& sprite = Panel("Picture")->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->Texture()->Name() : "none";
    }
    std::string FaceTexture(std::string_view face) {
        const auto& sprite = Stage("Faces/" + std::string(face))->GetComponent<engine::SpriteRenderer>()->GetSprite();
        // Gives the sheet and the piece together, such as "Happy_Faces/Left", so a right piece
        // from the wrong sheet is told apart.
        return sprite ? sprite->Texture()->Name() + "/" + sprite->Name() : "none";
    }
};

TEST_F(GallerySetters, TheColourButtonsColourTheSwatchAndItsHolder) {
    engine::SceneObject* swatch = Panel("Swatch");
    ASSERT_NE(swatch, nullptr);
    const struct {
        const char* button;
        // The half-transparent red has an alpha of 128 / 255, about 0.502, which is why the shown
        // channels are compared with a tolerance.
        engine::Color expected;
    } presses[] = {
        {"Half red", {1, 0, 0, 128 / 255.0f}}, {"Red", {1, 0, 0, 1}}, {"Light green", {0.11f, 0.827f, 0.227f, 1}}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button);
        Tap(Panel(p.button));
        const engine::Color shown = swatch->GetComponent<engine::Image>()->GetColor();
        EXPECT_NEAR(shown.r, p.expected.r, 1e-3f);
        EXPECT_NEAR(shown.g, p.expected.g, 1e-3f);
        EXPECT_NEAR(shown.a, p.expected.a, 1e-3f);
        // The holder is compared exactly, since it must carry the very colour that the image
        // shows, not merely one close to it.
        EXPECT_EQ(swatch->GetComponent<Tessel::Tidbits::ColorHolder>()->color, shown);
    }
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);
}

TEST_F(GallerySetters, ATypedNameShowsItsPictureAndAMissingOneTheFallback) {
    EXPECT_EQ(PictureShown(), "Apple");
    TypeName("Fruit_pear");
    EXPECT_EQ(PictureShown(), "Fruit_pear");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    TypeName("Dragon");
    EXPECT_EQ(PictureShown(), "MissingArtwork_slug");
    // The message names both the object and the requested picture. One entry in total means the
    // lookup of the fallback did not log the same failure again.
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Picture: Couldn't find image: Dragon"), 1);
    // The setter's own name field changes to the fallback as well, so it no longer holds "Dragon".
    EXPECT_EQ(Panel("Picture")->GetComponent<Tessel::Tidbits::ImageSetter>()->spriteName, "MissingArtwork_slug");
}

TEST_F(GallerySetters, TheWordIsSaidWhollyUpperOrWhollyLowerCase) {
    auto* word = Stage("Word")->GetComponent<engine::TextMesh>();
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(word->IsVisible());
    std::set<std::string> said;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding before each tap makes the random choice repeatable from run to run, and twelve
        // seeds give both cases a chance to come up.
        engine::Random::InitState(seed);
        Tap(Panel("Say"));
        said.insert(word->GetText());
    }
    // The set drops repeats, so it must end with exactly these two: a mixed "Apple" would add a
    // third member, and a case never chosen would leave one out.
    EXPECT_EQ(said, (std::set<std::string>{"APPLE", "apple"}));
}

TEST_F(GallerySetters, TheFacesAreDressedFromOneSheetAndThenTheOther) {
    for (const char* face : {"Left", "Middle", "Right"}) EXPECT_EQ(FaceTexture(face), "Happy_Faces/" + std::string(face));
    Tap(Panel("Sleepy faces"));
    // The pieces have the same names in both sheets, so just the texture part changes:
    // "Happy_Faces/Left" becomes "Sleepy_Faces/Left".
    for (const char* face : {"Left", "Middle", "Right"}) EXPECT_EQ(FaceTexture(face), "Sleepy_Faces/" + std::string(face));
    Tap(Panel("Happy faces"));
    EXPECT_EQ(FaceTexture("Middle"), "Happy_Faces/Middle");

    // The world-space part goes with the panel.
    engine::SceneObject* stage = world.world().FindObject("Setters stage");
    ASSERT_NE(stage, nullptr);
    // Opening another panel is what closes this one; the stage pointer was taken beforehand, while
    // the stage was showing.
    ShowOnly("Tweens");
    world.Step();
    EXPECT_FALSE(stage->ActiveSelf());
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}
