// Particle systems driven with fixed frames: emission by rate and bursts, lifetimes and fading, the scaled
// clock, the two ways to stop, the pool, and the one batch a system draws as.
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/gl/Batcher.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/math/Mathf.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Steps of a power of two keep every sum of times exact.
constexpr double kStep = 0.125;

// The returned system is stopped and empty, so a test sets the modules first and then calls Play.
// With a rate of 0 and a lifetime of 10 seconds, the live count comes from what the test adds, and
// the fixed seed makes the random spread repeat from run to run.
ParticleSystem* MakeSystem(testing_support::TestWorld& tw, const char* name = "fx") {
    auto* p = tw.Create(name)->AddComponent<ParticleSystem>();
    p->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear); // played on awake with the defaults
    p->Main().startLifetime = 10;
    p->Emission().rateOverTime = 0;
    p->SetRandomSeed(11);
    return p;
}

// A call makes a new texture, so renderers meant to join in one batch must share a single returned
// sprite.
std::shared_ptr<Sprite> Picture() {
    // 16 by 8 pixels at 8 a unit: 2 by 1 units, pivot in the middle.
    return Sprite::Create(std::make_shared<Texture2D>(16, 8), Rect(0, 0, 16, 8), {0.5f, 0.5f}, 8);
}

} // namespace

// Compares the live count after a number of frames with a table, in a fresh world per row. The
// lifetime of 10 seconds outlasts the longest row, 24 frames or 3 seconds, so the live count
// equals the number emitted.
TEST(ParticleSystem, EmitsByRateAndBurstsOverCyclesAndRunsOut) {
    using Bursts = std::vector<ParticleSystem::Burst>;
    struct Case {
        const char* what;
        float rate;
        Bursts bursts;
        float duration;
        bool loop;
        int frames;
        // Emission time is frames times 0.125. At rate 3, 3 frames are 0.375 s and 1.125
        // particles, so 1 appears. A burst due exactly at the end of a frame has fired: with
        // bursts of 5 and 3 in a one-second loop, frame 4 ends at 0.5 s with 8, frame 8 ends on
        // the wrap with 13 and frame 12 with 16. The one-shot row gets 4 from its rate and 2 from
        // its burst.
        int expected;
    } cases[] = {
        {"rate within a cycle", 10, {}, 2, true, 4, 5},
        {"rate over two loops", 10, {}, 1, true, 16, 20},
        {"fractions carry over", 3, {}, 1, true, 3, 1},
        {"burst at the start", 0, {{0, 5}}, 1, true, 1, 5},
        {"second burst at its time", 0, {{0, 5}, {0.5f, 3}}, 1, true, 4, 8},
        {"bursts again after the loop", 0, {{0, 5}, {0.5f, 3}}, 1, true, 8, 13},
        {"and later in the second cycle", 0, {{0, 5}, {0.5f, 3}}, 1, true, 12, 16},
        {"a burst past the duration never fires", 0, {{2, 5}}, 1, true, 24, 0},
        {"one-shot: rate and burst, then no more", 4, {{0, 2}}, 1, false, 24, 6},
        {"one-shot of no duration fires its burst", 0, {{0, 7}}, 0, false, 3, 7},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        ParticleSystem* p = MakeSystem(tw);
        p->Main().duration = c.duration;
        p->Main().loop = c.loop;
        p->Emission().rateOverTime = c.rate;
        p->Emission().bursts = c.bursts;
        p->Play();
        tw.Steps(c.frames, kStep);
        EXPECT_EQ(p->ParticleCount(), c.expected) << c.what;
        EXPECT_EQ(p->IsEmitting(), c.loop) << c.what;
    }
}

// Follows one particle through a life of one second, so its age in seconds is also its share of
// life. It is born in frame 1 with age 0, which makes its age in frame n equal to (n - 1) / 8.
TEST(ParticleSystem, ParticlesMoveFadeAndShrinkOverTheirLifetimeThenExpire) {
    testing_support::TestWorld tw;
    ParticleSystem* p = MakeSystem(tw);
    p->Main().loop = false;
    p->Main().duration = 0.5f;
    p->Main().startLifetime = 1;
    p->Main().startSpeed = 4;
    p->Main().startSize = 2;
    p->Main().startColor = Color(1, 0.5f, 0, 0.8f);
    p->Emission().bursts = {{0, 1}};
    p->Shape() = {0, 0}; // straight up from the centre
    // Fade-in share, fade-out share and the end size as a factor. At age 0.125 alpha is 0.8 *
    // 0.125 / 0.25 = 0.4; at 0.75 it is 0.8 * 0.25 / 0.5 = 0.4 again. Size falls evenly from 2 to
    // 1, so at 0.375 it is 1.625.
    p->OverLifetime() = {0.25f, 0.5f, 0.5f};
    p->Play();

    struct Sample {
        int frame;
        float y, alpha, size;
    } samples[] = {
        {1, 0, 0, 2},            // just born: fading in from nothing
        {2, 0.5f, 0.4f, 1.875f}, // an eighth of its life: half way in
        {4, 1.5f, 0.8f, 1.625f}, // between the fades: the start alpha
        {7, 3, 0.4f, 1.25f},     // half way out
        {8, 3.5f, 0.2f, 1.125f},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        tw.Steps(s.frame - frame, kStep);
        frame = s.frame;
        ASSERT_EQ(p->ParticleCount(), 1) << s.frame;
        const ParticleSystem::Particle& q = p->Particles()[0];
        EXPECT_NEAR(q.position.x, 0, 1e-5f) << s.frame;
        EXPECT_FLOAT_EQ(q.position.y, s.y) << s.frame;
        EXPECT_FLOAT_EQ(q.color.a, s.alpha) << s.frame;
        EXPECT_EQ(q.color.WithAlpha(1), Color(1, 0.5f, 0, 1)) << s.frame;
        EXPECT_FLOAT_EQ(q.size, s.size) << s.frame;
    }
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying()); // its last particle still lives
    tw.Step(kStep);              // a whole lifetime after its birth
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsStopped());
}

// Checks the bounds of the random spread and that equal seeds repeat it. One step is enough:
// particles still have age 0 after the frame that emits them, so their positions are their start
// points.
TEST(ParticleSystem, DirectionsAndStartPointsStayInTheShapeAndRepeatWithTheSeed) {
    testing_support::TestWorld tw;
    auto burst = [&](const char* name, int seed) {
        ParticleSystem* p = MakeSystem(tw, name);
        p->SetRandomSeed(seed);
        p->Main().startSpeed = 2;
        p->Shape() = {30, 1.5f};
        p->Emission().bursts = {{0, 200}};
        p->Play();
        return p;
    };
    ParticleSystem* a = burst("a", 7);
    ParticleSystem* b = burst("b", 7);
    ParticleSystem* c = burst("c", 8);
    tw.Step(kStep);
    ASSERT_EQ(a->ParticleCount(), 200);
    float widest = 0, farthest = 0;
    for (const ParticleSystem::Particle& q : a->Particles()) {
        // With x passed before y, the result is the angle from the y axis: a velocity along (0, 1)
        // gives 0 and one along (1, 1) gives 45 degrees.
        const float off = std::abs(std::atan2(q.velocity.x, q.velocity.y)) * Mathf::Rad2Deg;
        EXPECT_LE(off, 30.001f);
        EXPECT_NEAR(q.velocity.Magnitude(), 2, 1e-4f);
        widest = std::max(widest, off);
        farthest = std::max(farthest, q.position.Magnitude());
        EXPECT_LE(q.position.Magnitude(), 1.5f + 1e-4f);
    }
    // Without these lower bounds, a system that sent its particles straight up from the centre
    // would pass the limits above.
    EXPECT_GT(widest, 25.0f);
    EXPECT_GT(farthest, 1.3f);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_NE(a->Particles()[0].position, c->Particles()[0].position);

    // A new cycle after Stop starts the sequence again.
    const Vector2 first = a->Particles()[0].velocity;
    a->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    a->Play();
    tw.Step(kStep);
    EXPECT_EQ(a->Particles()[0].velocity, first);
}

// At rate 8 a frame of 0.125 s emits exactly one particle, so counts equal the frames that ran.
// After 8 such frames the oldest has age 0.875, still below its lifetime of 1, so 8 are alive.
TEST(ParticleSystem, ATimeScaleOfZeroHoldsParticlesAndEmissionWhereTheyAre) {
    testing_support::TestWorld tw;
    ParticleSystem* p = MakeSystem(tw);
    p->Main().startLifetime = 1;
    p->Emission().rateOverTime = 8;
    p->Play();
    tw.Steps(4, kStep);
    ASSERT_EQ(p->ParticleCount(), 4);
    const std::vector<ParticleSystem::Particle> held(p->Particles().begin(), p->Particles().end());
    Time::SetTimeScale(0);
    tw.Steps(40, kStep);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->PlaybackTime(), 0.5f);
    ASSERT_EQ(p->ParticleCount(), 4);
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(p->Particles()[i].position, held[i].position);
        EXPECT_EQ(p->Particles()[i].age, held[i].age);
    }
    // The scale is set through Time, not on this world, so it is put back to 1 before the test
    // goes on; playback then continues from the held 0.5 s.
    Time::SetTimeScale(1);
    tw.Steps(4, kStep);
    EXPECT_EQ(p->ParticleCount(), 8);
    EXPECT_EQ(p->PlaybackTime(), 1.0f);
}

// Both systems emit one particle per frame for 6 frames. After the plain Stop the particles reach
// age 1 one at a time from frame 9 on, so the counts over the next seven frames are 6, 6, 5, 4, 3,
// 2, 1.
TEST(ParticleSystem, StopLetsParticlesLiveOutWhileStopEmittingAndClearEndsThemAtOnce) {
    testing_support::TestWorld tw;
    auto running = [&](const char* name) {
        ParticleSystem* p = MakeSystem(tw, name);
        p->Main().startLifetime = 1;
        p->Emission().rateOverTime = 8;
        p->SetSprite(Picture());
        p->Play();
        return p;
    };
    ParticleSystem* soft = running("soft");
    ParticleSystem* hard = running("hard");
    tw.Steps(6, kStep);
    ASSERT_EQ(soft->ParticleCount(), 6);

    soft->Stop();
    hard->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(hard->IsStopped());
    EXPECT_EQ(hard->ParticleCount(), 0);
    EXPECT_FALSE(hard->IsVisible());
    EXPECT_TRUE(soft->IsPlaying());
    EXPECT_FALSE(soft->IsEmitting());
    int last = soft->ParticleCount();
    for (int frame = 0; frame < 7; ++frame) {
        tw.Step(kStep);
        EXPECT_LE(soft->ParticleCount(), last);
        last = soft->ParticleCount();
    }
    EXPECT_EQ(last, 1); // the youngest, born 7 frames before the stop's lifetime ran out
    EXPECT_TRUE(soft->IsPlaying());
    // The youngest was born in frame 6 with age 0; this is frame 14, which brings it to age 1 and
    // ends the system with it.
    tw.Step(kStep);
    EXPECT_EQ(soft->ParticleCount(), 0);
    EXPECT_TRUE(soft->IsStopped());

    // Clear while emitting removes what lives and emission goes on; Play starts a new cycle.
    soft->Play();
    tw.Steps(4, kStep);
    EXPECT_EQ(soft->PlaybackTime(), 0.5f);
    soft->Clear();
    EXPECT_EQ(soft->ParticleCount(), 0);
    EXPECT_TRUE(soft->IsEmitting());
    tw.Step(kStep);
    EXPECT_EQ(soft->ParticleCount(), 1);
    // Stop while paused ends it at once.
    soft->Pause();
    // The same plain Stop that let particles live out earlier clears them here, because a paused
    // system would not advance them to their end.
    soft->Stop();
    EXPECT_TRUE(soft->IsStopped());
    EXPECT_EQ(soft->ParticleCount(), 0);
}

// The burst of 80 meets a limit of 50. Later, rate 100 brings 12.5 particles a frame and a
// lifetime of 0.5 s keeps them for 4 frames, which makes 50, just enough to fill the pool.
TEST(ParticleSystem, ThePoolHoldsMaxParticlesAndIsNotMadeAgainFromFrameToFrame) {
    testing_support::TestWorld tw;
    ParticleSystem* p = MakeSystem(tw);
    p->Main().maxParticles = 50;
    p->Main().startLifetime = 0.5f;
    p->Emission().rateOverTime = 100;
    p->Emission().bursts = {{0, 80}};
    p->Play();
    tw.Step(kStep);
    EXPECT_EQ(p->ParticleCount(), 50);
    // The storage address is kept to catch a reallocation during the 40 frames below, in which the
    // particles are replaced about ten times over.
    const ParticleSystem::Particle* pool = p->Particles().data();
    for (int frame = 0; frame < 40; ++frame) {
        tw.Step(kStep);
        ASSERT_LE(p->ParticleCount(), 50);
        ASSERT_EQ(p->Particles().data(), pool);
    }
    EXPECT_EQ(p->ParticleCount(), 50); // the rate keeps it full as the old ones die
    // A lower limit also removes live particles: age alone would take about a quarter of the 50 in
    // one step, not 30.
    p->Main().maxParticles = 20;
    tw.Step(kStep);
    EXPECT_EQ(p->ParticleCount(), 20);
}

// Goes through two stages: Collect turns visible renderers into sorted draw calls, then Build
// turns the calls into vertices and batches. Speed 0 and a shape of no size keep the particles on
// their object, so corner positions can be worked out by hand.
TEST(ParticleSystem, TheNullRendererSeesOneDrawPerSystemAndTheBatcherOneQuadPerParticle) {
    testing_support::TestWorld tw;
    auto* cam = tw.Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);

    const auto picture = Picture();
    auto setUp = [&](const char* name, Vector3 at) {
        ParticleSystem* p = MakeSystem(tw, name);
        p->Owner()->GetTransform()->SetPosition(at);
        p->Main().startSpeed = 0;
        p->Main().startSize = 0.5f;
        p->Main().startColor = Color(1, 1, 0, 0.5f);
        p->Shape() = {0, 0};
        p->Emission().bursts = {{0, 3}};
        p->SetSprite(picture);
        p->SetSortingOrder(2);
        p->Play();
        return p;
    };
    ParticleSystem* a = setUp("a", {4, 1, 0});
    ParticleSystem* b = setUp("b", {-4, 0, 0});
    auto* sprite = tw.Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(picture);
    // This system plays and emits like the other two, so the missing picture is what keeps it out
    // of the draw calls.
    ParticleSystem* bare = setUp("no picture", {0, 0, 0});
    bare->SetSprite(nullptr);
    tw.Step(kStep);

    std::vector<DrawCall> calls;
    NullRenderer::Collect(tw.world(), calls);
    ASSERT_EQ(calls.size(), 3u); // the sprite (order 0), then each system once; the one without a picture not at all
    EXPECT_EQ(calls[0].renderer, sprite);
    EXPECT_EQ(calls[1].renderer, a);
    EXPECT_EQ(calls[2].renderer, b);
    EXPECT_EQ(calls[1].sortingOrder, 2);

    gl::GlyphAtlas atlas;
    gl::Batcher batcher;
    gl::PassGeometry pass;
    batcher.Build(calls, camera, {}, atlas, pass);
    ASSERT_EQ(pass.batches.size(), 1u); // one texture, one state: the sprite and both systems join
    EXPECT_EQ(pass.batches[0].texture, picture->Texture());
    EXPECT_EQ(pass.batches[0].itemCount, 3u);
    // A quad takes six indices and four vertices. One quad for the sprite and three for either
    // system make 7, so 42 indices and 28 vertices.
    EXPECT_EQ(pass.batches[0].indexCount, 6u * (1 + 3 + 3));
    ASSERT_EQ(pass.vertices.size(), 4u * 7);
    // The first system's quads: the sprite's shape at half a unit wide, at the object, half-alpha yellow.
    for (std::size_t v = 4; v < 16; ++v) {
        // Vertices 0 to 3 belong to the sprite, so 4 to 15 are the three quads of the first
        // system. Size 0.5 makes the 2 by 1 picture 0.5 by 0.25, with corners 0.25 and 0.125 away
        // from (4, 1). Red 1 times alpha 0.5 is 127.5 of 255, stored as 128.
        const gl::Vertex& x = pass.vertices[v];
        EXPECT_NEAR(std::abs(x.x - 4), 0.25f, 1e-5f);
        EXPECT_NEAR(std::abs(x.y - 1), 0.125f, 1e-5f);
        EXPECT_EQ(x.a, 128);
        EXPECT_EQ(x.r, 128); // premultiplied
        EXPECT_EQ(x.b, 0);
    }

    // Cleared systems leave the draw list.
    a->Clear();
    NullRenderer::Collect(tw.world(), calls);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].renderer, b);
}

TEST(ParticleSystem, SceneFileFieldsSetTheModules) {
    testing_support::TestWorld tw;
    auto report = scene::LoadDocumentText(tw.world(), R"({"objects": [{"id": 1, "name": "Sparkles", "components": [
        {"id": 2, "type": "ParticleSystem", "fields": {
            "main": {"duration": 1.5, "loop": false, "startLifetime": 0.75, "startSpeed": 1.25, "startSize": 0.4,
                     "startColor": {"r": 1, "g": 0.9, "b": 0.3, "a": 1}, "maxParticles": 40},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}, {"time": 0.5, "count": 6}]},
            "shape": {"angle": 180, "radius": 0.5},
            "overLifetime": {"fadeIn": 0.1, "fadeOut": 0.6, "endSize": 0.3},
            "randomSeed": 5, "SortingOrder": 4}}]}]})",
                                          "Scenes/Sparkles.json");
    EXPECT_TRUE(report.problems.empty()) << (report.problems.empty() ? "" : report.problems[0]);
    auto* p = tw.world().FindObject("Sparkles")->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Main().loop);
    EXPECT_EQ(p->Main().maxParticles, 40);
    EXPECT_EQ(p->Main().startColor, Color(1, 0.9f, 0.3f, 1));
    ASSERT_EQ(p->Emission().bursts.size(), 2u);
    EXPECT_EQ(p->Emission().bursts[1].time, 0.5f);
    EXPECT_EQ(p->Emission().bursts[1].count, 6);
    EXPECT_EQ(p->Shape().angle, 180);
    EXPECT_EQ(p->OverLifetime().endSize, 0.3f);
    EXPECT_EQ(p->RandomSeed(), 5);
    EXPECT_EQ(p->SortingOrder(), 4);
    EXPECT_TRUE(p->IsPlaying()); // on awake
    tw.Step(kStep);
    // Playback is at 0.125 s: the burst of 12 at time 0 has fired and the burst of 6 at 0.5 s has
    // not.
    EXPECT_EQ(p->ParticleCount(), 12);

    // Saved back under the same names.
    const Json saved = scene::SaveDocument(report.roots);
    const Json& fields = saved["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["emission"]["bursts"][0]["count"], 12);
    EXPECT_FLOAT_EQ(fields["overLifetime"]["fadeOut"].get<float>(), 0.6f);
}
