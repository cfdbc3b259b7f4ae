// The endless road: frames of the track preview scrolling at 20 units per second, and the making of one
// piece with its dressing beside the same piece without it.
#include "hub/track/EnvironmentRoad.h"
#include "hub/track/TrackManager.h"
#include "widgets/camera/FollowCameraTag.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace engine;

struct Preview {
    ManualClock* clock = nullptr;
    std::unique_ptr<World> world;
    InfiniteMap::TrackManager* track = nullptr;
    Transform* camera = nullptr;

    Preview() {
        Debug::SetEcho(false);
        ZestLib::PhysicsSettingsStartUp::Load();
        Random::InitState(62);
        auto clockOwner = std::make_unique<ManualClock>();
        clock = clockOwner.get();
        world = std::make_unique<World>(std::move(clockOwner));
        world->LoadScene("Preview_Track");
        Frame();
        track = world->FindObject("Track")->GetComponent<InfiniteMap::TrackManager>();
        camera = FollowCameraTag::Camera()->Owner()->GetTransform();
        // Driven by hand at a steady speed instead of the preview's own tween.
        TweenRunner::Of(*world).CancelAll(camera->Owner());
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        world->Step();
    }
};

void BM_TrackPreviewFrames(benchmark::State& state) {
    Preview preview;
    for (auto _ : state) {
        Vector3 at = preview.camera->Position();
        at.x += 20.0f / 60.0f;
        preview.camera->SetPosition(at);
        preview.Frame();
    }
}
BENCHMARK(BM_TrackPreviewFrames)->Iterations(10000)->Unit(benchmark::kMicrosecond);

/// One copy of the flat piece made, dressed (its Start runs in the frame) and removed; arg 0 without dressing.
void BM_TrackPieceMade(benchmark::State& state) {
    Preview preview;
    SceneObject* original = preview.track->trackPieceTemplates.front()->Owner();
    if (state.range(0) == 0) {
        original = Instantiate(original, preview.track->Owner());
        original->SetActive(false);
        preview.world->DestroyImmediate(original->GetComponent<InfiniteMap::EnvironmentRoad>());
    }
    for (auto _ : state) {
        SceneObject* copy = Instantiate(original, preview.track->Owner());
        copy->GetTransform()->SetPosition({-500, -500, 0});
        copy->SetActive(true);
        preview.Frame();
        preview.world->Destroy(copy);
    }
}
BENCHMARK(BM_TrackPieceMade)->Arg(1)->Arg(0)->ArgName("dressed")->Unit(benchmark::kMicrosecond);

} // namespace
