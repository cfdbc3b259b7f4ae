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

enum class PathBind { Compiled, General, Property };

ZestLib::BindPtr MakeBind(const engine::reflect::Type* type, PathBind kind) {
    switch (kind) {
    case PathBind::Compiled: return ZestLib::Binder::GetBind(type, kPath, nullptr);
    case PathBind::General: return GeneralBind(type, kPath);
    case PathBind::Property: break;
    }
    return ZestLib::Binder::GetBind(type, kPropertyPath, nullptr);
}

void GetThrough(benchmark::State& state, PathBind kind) {
    Fixture f;
    const auto bind = MakeBind(f.type, kind);
    for (auto _ : state) benchmark::DoNotOptimize(bind->GetValue(f.instance));
}
BENCHMARK_CAPTURE(GetThrough, Bind, PathBind::Compiled);
BENCHMARK_CAPTURE(GetThrough, GeneralBind, PathBind::General);
BENCHMARK_CAPTURE(GetThrough, Property, PathBind::Property);

void GetDirect(benchmark::State& state) {
    Fixture f;
    engine::Ref<benchpaths::Holder> ref(f.holder);
    for (auto _ : state) {
        float x = ref->branch ? ref->branch->leaf.offset.x : 0.0f;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(GetDirect);

void SetThrough(benchmark::State& state, PathBind kind) {
    Fixture f;
    const auto bind = MakeBind(f.type, kind);
    float x = 0;
    for (auto _ : state) bind->SetValue(f.instance, Value(x += 1.0f));
    benchmark::DoNotOptimize(f.holder->branch->leaf.offset.x);
}
BENCHMARK_CAPTURE(SetThrough, Bind, PathBind::Compiled);
BENCHMARK_CAPTURE(SetThrough, GeneralBind, PathBind::General);
BENCHMARK_CAPTURE(SetThrough, Property, PathBind::Property);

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
