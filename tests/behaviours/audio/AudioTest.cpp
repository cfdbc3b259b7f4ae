// Sound playback components: clips in turn with an empty entry, a shared channel source, speed against
// the mixer's bend, and pan and volume from the object's place.
#include "behaviours/audio/AudioClips.h"
#include "behaviours/audio/AudioSourceSpeed.h"
#include "behaviours/audio/PersistentAudioSource.h"
#include "behaviours/audio/RandomAudioClip.h"
#include "behaviours/audio/VolumeAndPan.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::TestWorld;

namespace {
// 4410 samples at 44100 per second make a mono clip of a tenth of a second. The tests tell clips
// apart by name alone.
std::shared_ptr<engine::AudioClip> Clip(std::string name) { return engine::AudioClip::Create(std::move(name), 4410, 1, 44100); }
} // namespace

// Each call uses up one entry, even an empty one. Four calls over three entries therefore give
// "one", silence, "three" and "one" again, and the event is raised only for the three that sound.
TEST(AudioClips, PlayNextSkipsAnEmptyEntryAndStartsAgainAfterTheLast) {
    TestWorld world;
    engine::SceneObject* o = world.Create("Clips");
    auto* clips = o->AddComponent<AudioClips>();
    clips->clips = {Clip("one"), nullptr, Clip("three")};
    int raised = 0;
    clips->onPlayAudio.AddListener([&] { ++raised; });
    world.Step();
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "a source is added when missing";
    std::string heard;
    for (int i = 0; i < 4; ++i) {
        // A call that plays adds a voice at the back, so a grown list means this call sounded and
        // back() is its clip. No frame is stepped in the loop, so no voice can run out and upset
        // the comparison.
        const std::size_t before = source->Voices().size();
        clips->PlayNext();
        heard += source->Voices().size() > before ? source->Voices().back().clip->Name() + " " : "- ";
    }
    EXPECT_EQ(heard, "one - three one ");
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(source->Clip(), nullptr) << "one-shots leave the source's own clip alone";

    // With the list emptied, both ways of playing must return without picking an entry or raising
    // the event, so the count stays at 3.
    clips->clips.clear();
    clips->PlayNext();
    clips->PlayRandom();
    EXPECT_EQ(raised, 3);
}

TEST(RandomAudioClip, PlaysOneOfItsClipsAndNothingWithoutClips) {
    TestWorld world;
    engine::SceneObject* o = world.Create("Random");
    auto* random = o->AddComponent<RandomAudioClip>();
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    random->PlayRandom();
    EXPECT_TRUE(source->Voices().empty());
    random->clips = {Clip("a"), Clip("b")};
    random->PlayRandom();
    // Two calls give two voices whichever clips are drawn, so the result does not hang on the
    // random numbers.
    random->PlayRandom();
    EXPECT_EQ(source->Voices().size(), 2u);
}

TEST(PersistentAudioSource, OneChannelSharesOneSourceAndPlayCutsTheOtherOff) {
    TestWorld world;
    auto* first = world.Create("First")->AddComponent<PersistentAudioSource>();
    auto* second = world.Create("Second")->AddComponent<PersistentAudioSource>();
    auto* effects = world.Create("Effects")->AddComponent<PersistentAudioSource>();
    first->clip = Clip("hello");
    second->clip = Clip("goodbye");
    // Only this component changes its channel. The other two keep the default, which the lookups
    // below show to be UI.
    effects->channel = PersistentAudioSource::Channel::SFX;
    world.Step();
    engine::AudioSource* ui = PersistentAudioSource::SourceOf(PersistentAudioSource::Channel::UI);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Owner()->Name(), "UIAudioSource");
    EXPECT_EQ(world->FindObject("SFXAudioSource"), PersistentAudioSource::SourceOf(PersistentAudioSource::Channel::SFX)->Owner());

    first->Play();
    ASSERT_EQ(ui->Voices().size(), 1u);
    second->Play();
    ASSERT_EQ(ui->Voices().size(), 1u) << "the first clip stopped";
    EXPECT_EQ(ui->Voices().front().clip->Name(), "goodbye");
    // The one-shot comes from the first component, yet it joins the second one's voice, because
    // both play through the same source.
    first->PlayOneShot(Clip("tap"));
    EXPECT_EQ(ui->Voices().size(), 2u) << "one-shots overlap";

    // The shared source belongs to its own object, not to the components using it. Once that
    // object is destroyed, ui must not be used again, so the last check asks SourceOf afresh.
    world->Destroy(ui->Owner());
    world.Step();
    auto* later = world.Create("Later")->AddComponent<PersistentAudioSource>();
    world.Step();
    ASSERT_NE(PersistentAudioSource::SourceOf(later->channel), nullptr) << "made again after its scene went";
}

// The bend is the inverse of the pitch: speed 2 gives pitch 2 and bend 0.5. Speeds of 0 or less
// give pitch 0, which has no inverse, so the bend rests at 1.
TEST(AudioSourceSpeed, SpeedSetsPitchAndTheMixerBendUndoesIt) {
    TestWorld world;
    engine::SceneObject* o = world.Create("Word");
    auto* source = o->AddComponent<engine::AudioSource>();
    auto* speed = o->AddComponent<AudioSourceSpeed>();
    world.Step();
    ASSERT_NE(speed->Group(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup, speed->Group());
    struct Case {
        float speed, pitch, bend;
    };
    // The order matters for the warning count: 0 and -1 follow each other, so they form one
    // unbroken spell of bad speed and log once.
    for (const Case& c : {Case{2, 2, 0.5f}, Case{0.5f, 0.5f, 2}, Case{0, 0, 1}, Case{-1, 0, 1}, Case{1, 1, 1}}) {
        speed->speed = c.speed;
        world.Step();
        // No case expects -1, so a value that was never written would show.
        float bend = -1;
        ASSERT_TRUE(speed->Group()->audioMixer()->GetFloat("pitchBend", bend));
        EXPECT_FLOAT_EQ(source->pitch, c.pitch) << c.speed;
        EXPECT_FLOAT_EQ(bend, c.bend) << c.speed;
    }
    world.Step();
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "speed of 0 or less"), 1) << "once while it holds";
}

TEST(VolumeAndPan, PanAndVolumeFollowThePlaceAndStaySilentFarOut) {
    struct Case {
        engine::Vector3 at;
        float distance, pan, volume;
    };
    // Pan is x over the silence distance, held to -1..1; volume is the cosine of a quarter turn
    // times the distance's share. At 10 of 20 that gives pan 0.5 and cos(π/4). At 80 the share of
    // 4 must be cut to 1 first, or the cosine of a full turn would bring back full volume. A
    // distance of 0 or less leaves sound only at the origin itself.
    for (const Case& c : {Case{{10, 0, 0}, 20, 0.5f, std::cos(0.7853982f)}, Case{{-20, 0, 0}, 20, -1, 0},
                          Case{{80, 0, 0}, 20, 1, 0}, Case{{0, 0, 0}, 20, 0, 1}, Case{{0, 10, 0}, 20, 0, std::cos(0.7853982f)},
                          Case{{0, 0, 0}, 0, 0, 1}, Case{{3, 0, 0}, 0, 1, 0}, Case{{-3, 0, 0}, -5, -1, 0}}) {
        TestWorld world;
        engine::SceneObject* o = world.Create("Bee");
        auto* source = o->AddComponent<engine::AudioSource>();
        o->AddComponent<VolumeAndPan>()->silenceDistance = c.distance;
        o->GetTransform()->SetPosition(c.at);
        world.Step();
        EXPECT_NEAR(source->PanStereo(), c.pan, 1e-5) << c.at.x << ", " << c.at.y << " at " << c.distance;
        EXPECT_NEAR(source->Volume(), c.volume, 1e-5) << c.at.x << ", " << c.at.y << " at " << c.distance;
    }
}
