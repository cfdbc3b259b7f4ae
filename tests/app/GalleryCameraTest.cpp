// The gallery's "Camera and sound" panel played as a child would: a camera that takes over while its
// toggle is on, a grid of four or six big pictures, a button saying three words in turn, a word looping
// slow, normal or fast, a bee whose buzz pans as it flies, and a capture of the screen shown in a picture.
#include "GalleryFixture.h"

#include "behaviours/audio/AudioClips.h"
#include "behaviours/audio/AudioSourceSpeed.h"
#include "behaviours/audio/VolumeAndPan.h"
#include "widgets/camera/MainCameraHijack.h"
#include "widgets/camera/Screenshot.h"

#include "engine/audio/AudioSource.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SvgImage.h"


#include <cmath>
#include <string>

namespace {

// Drives the panel by taps and frame steps, then reads the resulting state from the components:
// active cameras, grid sizes, playing voices, pan and volume. SetUp shows the panel and runs one
// frame before each test, and the tests reach its objects by path through Panel. Only the last
// part of the capture test needs OpenGL; the rest runs without drawing.
class GalleryCamera : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Camera and sound");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) {
        engine::SceneObject* o = Find("Camera and sound/" + std::string(path));
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A
        // wrong path is therefore reported here, but the caller still receives null.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    engine::SceneObject* MainCamera() { return world.world().FindObject("Main Camera"); }
    std::string Pictures() {
        std::string seen;
        // Lists the sprites in child order, each followed by a space, which is why the expected
        // strings end in one. A cell without a sprite adds nothing.
        for (auto& child : Panel("Picture board/Pictures")->Children())
            if (auto* art = child->GetComponentInChildren<engine::SvgImage>(); art && art->GetSprite())
                seen += art->GetSprite()->Name() + " ";
        return seen;
    }
};

TEST_F(GalleryCamera, TheBeeCameraTakesOverWhileItsToggleIsOn) {
    auto* original = MainCamera()->GetComponent<MainCameraHijack>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(MainCameraHijack::OriginalMain(), original);
    engine::SceneObject* main = original->Owner();
    Tap(Panel("Bee camera"));
    // The counter goes from 0 to -1 while another camera has taken over and returns to 0
    // afterwards; the main camera's object is active only at 0 in these checks.
    EXPECT_EQ(original->activeCounter, -1);
    EXPECT_FALSE(main->ActiveSelf());
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_EQ(engine::Camera::Main()->Owner()->Name(), "Bee camera");
    Tap(Panel("Bee camera"));
    EXPECT_EQ(original->activeCounter, 0);
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_EQ(engine::Camera::Main()->Owner(), main);

    // Leaving the panel with the bee camera on gives the main camera back.
    Tap(Panel("Bee camera"));
    EXPECT_FALSE(main->ActiveSelf());
    ShowOnly("Relays");
    world.Step();
    EXPECT_EQ(original->activeCounter, 0);
    EXPECT_TRUE(main->ActiveSelf());
}

TEST_F(GalleryCamera, TheGridShowsFourOrSixBigPictures) {
    auto* grid = Panel("Picture board/Pictures")->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Pictures(), "Cat Dog Bee Cow ");
    EXPECT_EQ(grid->ConstraintCount(), 2);
    EXPECT_FLOAT_EQ(grid->CellSize().x, 320);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 140);
    Tap(Panel("Six pictures"));
    EXPECT_EQ(Pictures(), "Cat Dog Bee Cow Apple Ball ");
    EXPECT_EQ(grid->ConstraintCount(), 3);
    EXPECT_FLOAT_EQ(grid->CellSize().x, 320);
    // Two cells of 140 and three of 93.33 both make 280, so the same height is shared by more
    // cells while the width stays at 320.
    EXPECT_NEAR(grid->CellSize().y, 93.33f, 0.01f);
    Tap(Panel("Six pictures"));
    EXPECT_EQ(Pictures(), "Cat Dog Bee Cow ");
    EXPECT_EQ(grid->ConstraintCount(), 2);
}

TEST_F(GalleryCamera, NextWordSaysThreeWordsInTurn) {
    auto* source = Panel("Words")->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    std::string heard;
    // Four taps for three words, so that the last one shows the turn starting over.
    for (int i = 0; i < 4; ++i) {
        Tap(Panel("Next word"));
        ASSERT_FALSE(source->Voices().empty());
        // The last voice is the one the tap has just started; earlier words may still be in the
        // list.
        heard += source->Voices().back().clip->Name() + " ";
    }
    EXPECT_EQ(heard, "Word_cat Word_dog Word_frog Word_cat ");
}

TEST_F(GalleryCamera, TheLoopingWordPlaysSlowNormalOrFastAtItsOwnPitch) {
    struct Case {
        const char* button;
        const char* word;
        float pitch, bend;
    };
    // In each case pitch times bend is 1, as in 2 * 0.5: the source's pitch sets the speed and the
    // mixer's bend undoes the change in tone.
    for (const Case& c : {Case{"Fast", "Fast word", 2, 0.5f}, Case{"Slow", "Slow word", 0.5f, 2}, Case{"Normal", "Normal word", 1, 1}}) {
        Tap(Panel(c.button));
        world.Step();
        int on = 0;
        // Adds up the active flags, so a word left on from the previous case would make this 2.
        for (const char* name : {"Slow word", "Normal word", "Fast word"}) on += Panel(name)->ActiveSelf();
        EXPECT_EQ(on, 1) << c.button;
        engine::SceneObject* word = Panel(c.word);
        auto* source = word->GetComponent<engine::AudioSource>();
        EXPECT_TRUE(source->IsPlaying()) << c.button;
        EXPECT_FLOAT_EQ(source->pitch, c.pitch) << c.button;
        float bend = 0;
        ASSERT_TRUE(word->GetComponent<AudioSourceSpeed>()->Group()->audioMixer()->GetFloat("pitchBend", bend));
        EXPECT_FLOAT_EQ(bend, c.bend) << c.button;
    }
    Tap(Panel("Quiet"));
    for (const char* name : {"Slow word", "Normal word", "Fast word"}) EXPECT_FALSE(Panel(name)->ActiveSelf()) << name;
}

TEST_F(GalleryCamera, TheBeesBuzzPansAsItFlies) {
    engine::SceneObject* bee = world.world().FindObject("Camera and sound stage")->Find("Bee");
    ASSERT_NE(bee, nullptr);
    auto* source = bee->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source->IsPlaying());
    // Each starts at the far end of the pan range, so the first reading replaces both.
    float leftmost = 1, rightmost = -1;
    for (int i = 0; i < 24; ++i) {
        world.Steps(10);
        const engine::Vector3 p = bee->GetTransform()->Position();
        // Pan is x over 20, so a bee at x 10 is panned 0.5 to the right.
        EXPECT_NEAR(source->PanStereo(), p.x / 20, 0.02f) << "at x " << p.x; // the bee moved since the last update
        // Volume follows a quarter cosine of the distance from the world origin: 1 at distance 0,
        // about 0.71 at 10 and 0 at 20.
        EXPECT_NEAR(source->Volume(), std::cos(p.Magnitude() / 20 * 1.5707964f), 0.02f) << "at x " << p.x;
        leftmost = std::min(leftmost, source->PanStereo());
        rightmost = std::max(rightmost, source->PanStereo());
    }
    // A pan of 0.3 either way means that the bee flew about 6 units to both sides during the 240
    // steps.
    EXPECT_LT(leftmost, -0.3f);
    EXPECT_GT(rightmost, 0.3f);
}

TEST_F(GalleryCamera, CaptureShowsTheScreenInThePicture) {
    auto* shot = Panel("Shooter")->GetComponent<ZestLib::Screenshot>();
    auto* picture = Panel("Snapshot")->GetComponent<engine::RawImage>();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(picture, nullptr);

    // Headless nothing is drawn: no picture, and the screen's UI stays.
    Tap(Panel("Capture"));
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    world.Step();
    EXPECT_EQ(picture->Texture(), nullptr);

    std::string why;
    auto gl = MakeOffscreen(why);
    // Skips only from here on, so the headless half above is checked on machines without OpenGL
    // too.
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    Tap(Panel("Capture"));
    // The order matters: the tap asks for a capture, the draw makes the pixels, Fulfil reads them
    // for the waiting request, and the step lets the picture take up the texture.
    gl->Draw(world.world());
    engine::gl::ScreenCapture::Fulfil(&gl->renderer, gl->width, gl->height);
    world.Step();
    ASSERT_NE(shot->Texture(), nullptr);
    EXPECT_EQ(picture->Texture(), shot->Texture());
    EXPECT_EQ(shot->Texture()->Width(), gl->width);
    EXPECT_EQ(shot->Texture()->Height(), gl->height);
}

} // namespace
