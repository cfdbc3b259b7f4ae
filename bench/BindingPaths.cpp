// Member paths through the binder: resolving a four-step path once, then a get and a set through the resolved
// bind per frame, each beside the same access written directly in C++.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "scripting/bindpath/Binder.h"

#include <benchmark/benchmark.h>

namespace benchpaths {

struct Leaf {
    engine::Vector3 offset;
};

struct Branch {
    Leaf leaf;
};

class Holder : public engine::Behaviour {
public:
    std::shared_ptr<Branch> branch = std::make_shared<Branch>();
};

} // namespace benchpaths

ZS_REFLECT(benchpaths::Leaf) { type.Field("offset", &benchpaths::Leaf::offset); }
ZS_REFLECT(benchpaths::Branch) { type.Field("leaf", &benchpaths::Branch::leaf); }
ZS_REFLECT(benchpaths::Holder) { type.Base<engine::Behaviour>().Field("branch", &benchpaths::Holder::branch); }

namespace {

using engine::reflect::Value;
constexpr const char* kPath = "branch.leaf.offset.x"; // a reference, two structs written back, a float

struct Fixture {
    engine::World world{std::make_unique<engine::ManualClock>()};
    benchpaths::Holder* holder = world.CreateObject("holder")->AddComponent<benchpaths::Holder>();
    Value instance = Value::FromObject(holder);
    const engine::reflect::Type* type = engine::reflect::TypeOf<benchpaths::Holder>();
};

void ResolvePath(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(ZestLib::Binder::GetBind(f.type, kPath, nullptr));
}
BENCHMARK(ResolvePath);

void GetThroughBind(benchmark::State& state) {
    Fixture f;
    const auto bind = ZestLib::Binder::GetBind(f.type, kPath, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(bind->GetValue(f.instance));
}
BENCHMARK(GetThroughBind);

void GetDirect(benchmark::State& state) {
    Fixture f;
    engine::Ref<benchpaths::Holder> ref(f.holder);
    for (auto _ : state) {
        float x = ref->branch ? ref->branch->leaf.offset.x : 0.0f;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(GetDirect);

void SetThroughBind(benchmark::State& state) {
    Fixture f;
    const auto bind = ZestLib::Binder::GetBind(f.type, kPath, nullptr);
    float x = 0;
    for (auto _ : state) bind->SetValue(f.instance, Value(x += 1.0f));
    benchmark::DoNotOptimize(f.holder->branch->leaf.offset.x);
}
BENCHMARK(SetThroughBind);

void SetDirect(benchmark::State& state) {
    Fixture f;
    engine::Ref<benchpaths::Holder> ref(f.holder);
    float x = 0;
    for (auto _ : state) {
        if (ref->branch) ref->branch->leaf.offset.x = (x += 1.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(f.holder->branch->leaf.offset.x);
}
BENCHMARK(SetDirect);

} // namespace
