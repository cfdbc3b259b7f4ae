// Member paths through the binder: resolving a four-step path once, then a get and a set through the resolved
// bind per frame (the compiled field path, the general binds of the same path, and a path through a
// property), each beside the same access written directly in C++.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/BindingParser.h"

#include <benchmark/benchmark.h>

namespace benchpaths {

struct Leaf {
    engine::Vector3 offset;
    engine::Vector3 Offset() const { return offset; }
    void SetOffset(engine::Vector3 v) { offset = v; }
};

struct Branch {
    Leaf leaf;
};

class Holder : public engine::Behaviour {
public:
    std::shared_ptr<Branch> branch = std::make_shared<Branch>();
};

} // namespace benchpaths

ZS_REFLECT(benchpaths::Leaf) {
    type.Field("offset", &benchpaths::Leaf::offset).Property("Offset", &benchpaths::Leaf::Offset, &benchpaths::Leaf::SetOffset);
}
ZS_REFLECT(benchpaths::Branch) { type.Field("leaf", &benchpaths::Branch::leaf); }
ZS_REFLECT(benchpaths::Holder) { type.Base<engine::Behaviour>().Field("branch", &benchpaths::Holder::branch); }

namespace {

using engine::reflect::Value;
constexpr const char* kPath = "branch.leaf.offset.x"; // a reference, two structs written back, a float
constexpr const char* kPropertyPath = "branch.leaf.Offset.x"; // the same through a property: general binds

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

// The binds the path resolves to before it is compiled.
ZestLib::BindPtr GeneralBind(const engine::reflect::Type* type, const char* path) {
    return ZestLib::Binder::GetBind(type, *ZestLib::BindingParser(path).ParseExpression(), nullptr);
}

void GetBench(benchmark::State& state, const ZestLib::BindPtr& bind, const Fixture& f) {
    for (auto _ : state) benchmark::DoNotOptimize(bind->GetValue(f.instance));
}

void SetBench(benchmark::State& state, const ZestLib::BindPtr& bind, Fixture& f) {
    float x = 0;
    for (auto _ : state) bind->SetValue(f.instance, Value(x += 1.0f));
    benchmark::DoNotOptimize(f.holder->branch->leaf.offset.x);
}

void GetThroughBind(benchmark::State& state) {
    Fixture f;
    GetBench(state, ZestLib::Binder::GetBind(f.type, kPath, nullptr), f);
}
BENCHMARK(GetThroughBind);

void GetThroughGeneralBind(benchmark::State& state) {
    Fixture f;
    GetBench(state, GeneralBind(f.type, kPath), f);
}
BENCHMARK(GetThroughGeneralBind);

void GetThroughProperty(benchmark::State& state) {
    Fixture f;
    GetBench(state, ZestLib::Binder::GetBind(f.type, kPropertyPath, nullptr), f);
}
BENCHMARK(GetThroughProperty);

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
    SetBench(state, ZestLib::Binder::GetBind(f.type, kPath, nullptr), f);
}
BENCHMARK(SetThroughBind);

void SetThroughGeneralBind(benchmark::State& state) {
    Fixture f;
    SetBench(state, GeneralBind(f.type, kPath), f);
}
BENCHMARK(SetThroughGeneralBind);

void SetThroughProperty(benchmark::State& state) {
    Fixture f;
    SetBench(state, ZestLib::Binder::GetBind(f.type, kPropertyPath, nullptr), f);
}
BENCHMARK(SetThroughProperty);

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
