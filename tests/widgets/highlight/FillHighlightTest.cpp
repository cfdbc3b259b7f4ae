// FillHighlight on each kind of target: held, flashing, one pulse, several pulses, the colour it restores
// (also when used before it started), and a mesh renderer's material copy coming and going.
#include "widgets/highlight/FillHighlight.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/SvgImage.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using engine::Color;
using ZestLib::FillHighlight;

namespace {

// The four channels all differ, so a swapped or dropped channel shows up in the comparisons.
constexpr Color kBlue{0.2f, 0.4f, 0.9f, 1};

void ExpectColor(Color actual, Color expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

class FillHighlightTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;

    /// A blue sprite with a highlight, started.
    FillHighlight* OnSprite(engine::SpriteRenderer** sprite) {
        // The colour is set before the highlight is added, and the single step then lets the
        // highlight start. Tests using this helper can therefore take kBlue as the colour to be
        // restored.
        auto* o = w.Create("Sprite");
        *sprite = o->AddComponent<engine::SpriteRenderer>();
        (*sprite)->SetColor(kBlue);
        auto* h = o->AddComponent<FillHighlight>();
        w.Step();
        return h;
    }
    /// Steps until `seconds` of frames have passed.
    void Run(double seconds) { w.Steps(static_cast<int>(std::lround(seconds * 60))); }
};

TEST(FlashWeightTest, FollowsTheSharedCosineRule) {
    const double pi = std::numbers::pi;
    // The values fit (1 + cos(4t − π/4)) / 2, which repeats every π/2. At t = 0 that is (1 +
    // 0.7071) / 2 = 0.85355, at π/16 the cosine peaks and gives 1, and a further π/4 turns it to
    // −1 and gives 0.
    const std::pair<double, float> cases[] = {
        {0, 0.8535534f}, {pi / 16, 1}, {pi / 16 + pi / 4, 0}, {pi / 16 + pi / 8, 0.5f}, {pi / 2, 0.8535534f}};
    for (auto [t, w] : cases) EXPECT_NEAR(ZestLib::FlashWeight(t), w, 1e-5f) << t;
}

TEST_F(FillHighlightTest, EachTargetKindIsTintedAndRestoredToTheColourItHadBeforeStart) {
    struct Case {
        const char* what;
        FillHighlight::TargetKind kind;
    };
    for (Case c : {Case{"sprite", FillHighlight::TargetKind::Sprite}, Case{"image", FillHighlight::TargetKind::Image},
                   Case{"vector image", FillHighlight::TargetKind::VectorImage},
                   Case{"text mesh", FillHighlight::TargetKind::TextMesh}}) {
        auto* o = w.Create(c.what);
        std::function<Color()> read;
        if (c.kind == FillHighlight::TargetKind::Sprite) {
            auto* r = o->AddComponent<engine::SpriteRenderer>();
            r->SetColor(kBlue);
            read = [r] { return r->GetColor(); };
        } else if (c.kind == FillHighlight::TargetKind::Image) {
            auto* r = o->AddComponent<engine::Image>();
            r->SetColor(kBlue);
            read = [r] { return r->GetColor(); };
        } else if (c.kind == FillHighlight::TargetKind::VectorImage) {
            auto* r = o->AddComponent<engine::SvgImage>();
            r->SetColor(kBlue);
            read = [r] { return r->GetColor(); };
        } else {
            auto* r = o->AddComponent<engine::TextMesh>();
            r->SetColor(kBlue);
            read = [r] { return r->GetColor(); };
        }
        // Used in the frame it was added, before its Start.
        auto* h = o->AddComponent<FillHighlight>();
        // No frame has run yet, so the call itself has to find the target and note its colour
        // before tinting it.
        h->StartHighlight();
        EXPECT_EQ(h->Kind(), c.kind) << c.what;
        ExpectColor(read(), ZestLib::kDefaultHighlightColor);
        // Start runs here while the tint is showing. Were the original colour read again at this
        // point, the highlight colour would be remembered and StopHighlight would restore the
        // wrong one.
        w.Step();
        h->StopHighlight();
        ExpectColor(read(), kBlue);
        EXPECT_EQ(h->_originalColor, kBlue) << c.what;
    }

    // With no component to tint, the calls must do nothing and log no error, and the remembered
    // colour stays white.
    auto* bare = w.Create("Nothing to tint");
    auto* h = bare->AddComponent<FillHighlight>();
    h->StartHighlight();
    h->PulseAndFade();
    // A pulse lasts one second, so 1.2 s also covers the code that runs at its end.
    Run(1.2);
    EXPECT_EQ(h->Kind(), FillHighlight::TargetKind::None);
    EXPECT_EQ(h->_originalColor, Color::White());
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

TEST_F(FillHighlightTest, FlashingBlendsByTheRuleAndStopsOnExactlyTheOriginalColour) {
    engine::SpriteRenderer* sprite = nullptr;
    FillHighlight* h = OnSprite(&sprite);
    h->StartFlashing();
    // The expected weight is worked out from the component's own start time, so the check does not
    // depend on the frame in which flashing began.
    const double start = h->_flashStartTime;
    // The counts add up, so the colour is sampled 1, 11 and 48 frames after the start.
    for (int frames : {1, 10, 37}) {
        w.Steps(frames);
        const float weight = ZestLib::FlashWeight(engine::Time::TimeSinceStart() - start);
        // The weight counts towards the original colour: 0 shows the full highlight and 1 shows
        // plain blue.
        ExpectColor(sprite->GetColor(), Color::Lerp(h->highlightColor, kBlue, weight));
    }
    // Flashing can stop at any weight, so the exact blue must be written by the stop itself. The
    // five frames after it show that no later update tints the sprite again.
    h->StopFlashing();
    EXPECT_EQ(sprite->GetColor(), kBlue);
    w.Steps(5);
    EXPECT_EQ(sprite->GetColor(), kBlue);
}

TEST_F(FillHighlightTest, RepeatedPulsesRunBackToBackThenRestore) {
    engine::SpriteRenderer* sprite = nullptr;
    FillHighlight* h = OnSprite(&sprite);
    const Color half = Color::Lerp(h->highlightColor, kBlue, 0.5f);
    h->MultiplePulseAndFade(3);
    // The first pulse shows in the call itself, before a frame has run.
    EXPECT_EQ(sprite->GetColor(), h->highlightColor);
    for (int pulse = 0; pulse < 3; ++pulse) {
        // Each pass samples the middle of a one second fade. The pulses slip by a frame as they
        // follow one another, which the wider tolerance of 0.05 absorbs: three frames of a fade
        // change a channel by at most 3/60.
        Run(0.5);
        ExpectColor(sprite->GetColor(), half, 0.05f);
        Run(0.5);
    }
    EXPECT_NE(sprite->GetColor(), kBlue); // each new pulse starts in the frame after the last one ended
    // Six more frames make up for the frames lost between pulses, so the last one has ended and
    // the count is back at zero.
    Run(0.1);
    EXPECT_EQ(h->_flashCount, 0);
    EXPECT_EQ(sprite->GetColor(), kBlue);

    // Zero (or fewer) pulses still give one.
    h->MultiplePulseAndFade(0);
    Run(0.5);
    ExpectColor(sprite->GetColor(), half, 0.05f);
    // This reaches 1.1 s, just past the end of a single pulse.
    Run(0.6);
    EXPECT_EQ(sprite->GetColor(), kBlue);
    // A second pulse would be about halfway through by now and its tint would show.
    Run(0.5);
    EXPECT_EQ(sprite->GetColor(), kBlue);
}

TEST_F(FillHighlightTest, APulseDuringAPulseStartsAgainFromTheFullHighlight) {
    engine::SpriteRenderer* sprite = nullptr;
    FillHighlight* h = OnSprite(&sprite);
    h->PulseAndFade();
    Run(0.6);
    h->PulseAndFade();
    EXPECT_EQ(sprite->GetColor(), h->highlightColor);
    // This is 1.4 s after the first pulse began and 0.8 s after the second. The first would have
    // ended and restored blue 0.4 s into the second, so a colour other than blue shows that the
    // restart replaced it.
    Run(0.8);
    EXPECT_NE(sprite->GetColor(), kBlue);
    // The second pulse is now 1.1 s old and has ended.
    Run(0.3);
    EXPECT_EQ(sprite->GetColor(), kBlue);
}

TEST_F(FillHighlightTest, StoppingRepeatedPulsesRestoresAtOnceAndStartsNoMore) {
    engine::SpriteRenderer* sprite = nullptr;
    FillHighlight* h = OnSprite(&sprite);
    h->MultiplePulseAndFade(5);
    // The stop comes within the first of the five pulses, so there is a running fade to cut short
    // as well as four more to cancel.
    Run(0.3);
    h->StopMultiplePulseAndFade();
    EXPECT_EQ(sprite->GetColor(), kBlue);
    // The first pulse would have ended by 1.1 s and the second begun. The further second below
    // reaches 2.1 s, when a third would be showing.
    Run(0.8);
    EXPECT_EQ(sprite->GetColor(), kBlue);
    Run(1.0);
    EXPECT_EQ(sprite->GetColor(), kBlue);
}

TEST_F(FillHighlightTest, AMeshRendererGetsItsSharedMaterialBackAndTheCopyIsGone) {
    auto* o = w.Create("Mesh");
    o->AddComponent<engine::MeshFilter>();
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>();
    shared->SetColor(kBlue);
    renderer->SetSharedMaterial(shared);
    auto* h = o->AddComponent<FillHighlight>();
    w.Step();
    EXPECT_EQ(h->_originalColor, kBlue);

    h->StartHighlight();
    // A weak pointer watches the copy without keeping it alive, so expired() below proves that
    // neither the renderer nor the highlight still holds it.
    std::weak_ptr<engine::Material> copy = renderer->SharedMaterial();
    EXPECT_NE(renderer->SharedMaterial(), shared);
    EXPECT_EQ(renderer->SharedMaterial()->GetColor(), h->highlightColor);
    // Other renderers may use the same shared material, so the tint has to go to the copy and
    // leave this one blue.
    EXPECT_EQ(shared->GetColor(), kBlue);
    h->StopHighlight();
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    EXPECT_TRUE(copy.expired());

    // Many pulses make one copy at a time, and it goes with the restore.
    h->MultiplePulseAndFade(3);
    copy = renderer->SharedMaterial();
    // At 1.5 s the second of three pulses is running, and it must still use the copy made for the
    // first.
    Run(1.5);
    EXPECT_EQ(renderer->SharedMaterial(), copy.lock());
    // The total of 3.2 s covers three pulses and the frames between them, after which the shared
    // material is back and the copy released.
    Run(1.7);
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    EXPECT_TRUE(copy.expired());
    EXPECT_EQ(shared->GetColor(), kBlue);

    // Going away mid-pulse, the component gives the renderer its material back.
    h->PulseAndFade();
    copy = renderer->SharedMaterial();
    // The destroy takes effect in the step that follows. The restore has to come from the
    // component's own teardown, since the pulse never reaches its end.
    w->Destroy(h);
    w.Step();
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    EXPECT_TRUE(copy.expired());
    // The cut-off pulse would have ended within this time, so a step of it that was still pending
    // would show here.
    Run(1.2);
    EXPECT_EQ(renderer->SharedMaterial(), shared);
}

TEST_F(FillHighlightTest, PulsesAndFlashesStopWithTheirTargetOrComponent) {
    engine::SpriteRenderer* sprite = nullptr;
    FillHighlight* h = OnSprite(&sprite);
    h->StartFlashing();
    // Flashing and pulsing are both started, so that whatever drives either of them has to notice
    // that the target is gone.
    h->MultiplePulseAndFade(3);
    w.Steps(3);
    w->Destroy(sprite);
    Run(3.5); // nothing tints the freed renderer (the sanitizer would see it)
    EXPECT_EQ(h->Target(), nullptr);

    // A new object with its own sprite is made here, and the sprite pointer now refers to that
    // one. This time the component goes and the renderer stays.
    FillHighlight* other = OnSprite(&sprite);
    other->MultiplePulseAndFade(2);
    w.Steps(3);
    w->Destroy(other);
    w.Step();
    // The colour is read once the component is gone. Which colour it is does not matter, just that
    // it no longer changes during the time two pulses would have taken.
    const Color mid = sprite->GetColor();
    Run(2.5);
    EXPECT_EQ(sprite->GetColor(), mid);
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

} // namespace
