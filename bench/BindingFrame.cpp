// One frame of 1000 bindings of mixed paths and converters over 300 objects, beside the same copies in C++.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "scripting/bindings/Binding.h"
#include "scripting/bindings/BoolConverters.h"
#include "scripting/bindings/NumberConverters.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchframe {

// Compares refreshing bindings between reflected fields with a handwritten loop that makes the
// same copies. Scene builds the models and bindings for both benchmarks. The index formulas and
// the i % 4 choice of copy appear in Scene and again in the direct loop, and must be changed
// together or the two times stop being comparable.
class Model : public engine::Behaviour {
public:
    int a = 1;
    float f = 1;
    std::string text;
    bool flag = false;
};

} // namespace benchframe

ZS_REFLECT(benchframe::Model) {
    using M = benchframe::Model;
    // The bindings look fields up by these strings, so renaming one here means renaming it in
    // Scene too.
    type.Base<engine::Behaviour>().Field("a", &M::a).Field("f", &M::f).Field("text", &M::text).Field("flag", &M::flag);
}

namespace {

using benchframe::Model;
using namespace ZestLib;

constexpr int kObjects = 300;
constexpr int kBindings = 1000;

struct Scene {
    engine::World world{std::make_unique<engine::ManualClock>()};
    std::vector<Model*> models;
    std::vector<Binding*> bindings;

    Scene() {
        for (int i = 0; i < kObjects; ++i) models.push_back(world.CreateObject("m" + std::to_string(i))->AddComponent<Model>());
        for (int i = 0; i < kBindings; ++i) {
            engine::SceneObject* holder = world.CreateObject("b" + std::to_string(i));
            auto* b = holder->AddComponent<Binding>();
            b->source = models[static_cast<std::size_t>(i % kObjects)];
            // Binding 50 reads model 50 and writes model 351 % 300 = 51. Source and target always
            // differ, because 6i + 1 is never a multiple of 300.
            b->target = models[static_cast<std::size_t>((i * 7 + 1) % kObjects)];
            switch (i % 4) {
            case 0: b->sourceMemberName = "a", b->targetMemberName = "a"; break;
            case 1:
                b->sourceMemberName = "f", b->targetMemberName = "f";
                // A factor of 1 runs the converter yet keeps the values steady; since targets are
                // also sources, another factor would compound from refresh to refresh.
                holder->AddComponent<ConvertMultiplier>()->factor = 1.0f;
                break;
            case 2: b->sourceMemberName = "a", b->targetMemberName = "text"; break; // number to text
            case 3:
                b->sourceMemberName = "a", b->targetMemberName = "flag";
                holder->AddComponent<ConvertIsTruey>();
                break;
            }
            bindings.push_back(b);
        }
        for (Binding* b : bindings) b->Refresh(); // resolve once
    }
};

void BM_BindingFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        for (Binding* b : scene.bindings) b->Refresh();
    state.counters["bindings"] = kBindings;
}
BENCHMARK(BM_BindingFrame)->Unit(benchmark::kMicrosecond);

void BM_DirectFrame(benchmark::State& state) {
    Scene scene; // the same objects, copied by hand
    for (auto _ : state)
        for (int i = 0; i < kBindings; ++i) {
            Model* s = scene.models[static_cast<std::size_t>(i % kObjects)];
            Model* t = scene.models[static_cast<std::size_t>((i * 7 + 1) % kObjects)];
            switch (i % 4) {
            case 0: t->a = s->a; break;
            case 1: t->f = s->f * 1.0f; break;
            // Each a starts at 1 and is only copied between models, so this always formats "1".
            case 2: t->text = std::to_string(s->a); break;
            case 3: t->flag = s->a != 0; break;
            }
            benchmark::DoNotOptimize(t);
        }
}
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMicrosecond);

} // namespace
