// The surfing water: one physics step of its springs and one frame of its mesh, triangulation and
// collider path, beside the same spring loop on plain arrays; the collider's rebuild on its own, as
// the closed line it is built as and, for comparison, as a filled polygon.
#include "activities/surfingzize/Waves.h"

#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

struct Sea {
    std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>());
    SceneObject* water = world->CreateObject("Water");
    Waves* waves = nullptr;
    PolygonCollider2D* collider = nullptr;

    explicit Sea(bool board) {
        water->AddComponent<MeshFilter>();
        water->AddComponent<MeshRenderer>();
        collider = water->AddComponent<PolygonCollider2D>();
        waves = water->AddComponent<Waves>();
        if (board) {
            SceneObject* o = world->CreateObject("Board");
            o->GetTransform()->SetPosition({0, 0.3f, 0});
            o->AddComponent<BoxCollider2D>()->SetSize({1.6f, 0.24f});
            o->AddComponent<Rigidbody2D>()->SetMass(10);
        }
        waves->SetLevel(0.2f);
        for (int i = 0; i < 100; ++i) Frame(i); // a wave running
    }
    PhysicsWorld2D& Physics() { return *PhysicsWorld2D::Find(world.get()); }
    void Frame(int i) {
        waves->SetLevel(0.2f * (1 + std::sin(i * 0.05f)));
        waves->Simulate(0.02f);
        Physics().Step(0.02f);
        waves->Rebuild();
    }
};

void SurfingWavesStepAndFrame(benchmark::State& state) {
    Sea sea(true);
    int i = 0;
    for (auto _ : state) sea.Frame(i++);
}

void SurfingWavesMeshFrame(benchmark::State& state) {
    Sea sea(false);
    for (auto _ : state) {
        sea.waves->Values()[100] += 1e-4f;
        sea.waves->Rebuild();
    }
}

// The spring step with nothing around it: the floor for the component's own step.
void SurfingSpringsPlainArrays(benchmark::State& state) {
    std::array<float, 256> values{}, velocities{}, before{};
    for (int i = 0; i < 256; ++i) values[i] = 0.1f * std::sin(i * 0.1f);
    const float viscosity = 0.9f, gravity = -0.0001f, friction = 0.99f;
    for (auto _ : state) {
        before = values;
        for (int e = 0; e < 255; ++e) {
            const float here = before[e], left = before[e == 0 ? 0 : e - 1], right = before[e + 1];
            velocities[e] = friction * (velocities[e] + viscosity * ((left - here) + (right - here)) * 0.5f + (here >= 0 ? 1.0f : -1.0f) * gravity);
        }
        for (int e = 0; e < 255; ++e) values[e] += velocities[e];
        benchmark::DoNotOptimize(values.data());
    }
}

void SurfingWavesSpringStep(benchmark::State& state) {
    Sea sea(false);
    for (auto _ : state) {
        sea.waves->Simulate(0.02f);
        benchmark::DoNotOptimize(sea.waves->Values().data());
    }
}

// A changed path and the physics step that rebuilds it, with nothing else in the world.
void SurfingWavesColliderRebuild(benchmark::State& state) {
    Sea sea(false);
    sea.collider->SetOutlineOnly(state.range(0) != 0);
    std::array<Vector2, Waves::kVertices> path;
    const auto points = sea.waves->ColliderPoints();
    std::copy(points.begin(), points.end(), path.begin());
    for (auto _ : state) {
        path[100].y += 1e-3f;
        sea.collider->CopyPath(0, path);
        sea.Physics().Step(0.02f);
    }
}

} // namespace

BENCHMARK(SurfingWavesStepAndFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfingWavesMeshFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfingSpringsPlainArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfingWavesSpringStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfingWavesColliderRebuild)->Arg(1)->Arg(0)->ArgName("outline")->Unit(benchmark::kMicrosecond);
