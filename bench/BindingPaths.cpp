// Member paths through the binder: resolving a four-step path once, then a get and a set through the resolved
// bind per frame (the compiled field path, the general binds of the same path, and a path through a
// property), the typed get and set of the compiled path that bindings copy through, and bindings over the
// path, each beside the same access written directly in C++.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/BindingParser.h"
#include "scripting/bindpath/FieldPathBind.h"
#include "scripting/bindings/Binding.h"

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

class Sink : public engine::Behaviour {
public:
    float x = 0;
};

} // namespace benchpaths

ZS_REFLECT(benchpaths::Leaf) {
    type.Field("offset", &benchpaths::Leaf::offset).Property("Offset", &benchpaths::Leaf::Offset, &benchpaths::Leaf::SetOffset);
}
ZS_REFLECT(benchpaths::Branch) { type.Field("leaf", &benchpaths::Branch::leaf); }
ZS_REFLECT(benchpaths::Holder) { type.Base<engine::Behaviour>().Field("branch", &benchpaths::Holder::branch); }
ZS_REFLECT(benchpaths::Sink) { type.Base<engine::Behaviour>().Field("x", &benchpaths::Sink::x); }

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

// The compiled path's typed form: the last field's address, read and written as the float it is.
void GetTyped(benchmark::State& state) {
    Fixture f;
    const auto bind = MakeBind(f.type, PathBind::Compiled);
    const ZestLib::FieldAddress at = ZestLib::FieldAddress::Of(bind.get());
    for (auto _ : state) {
        const void* p = at.Find(f.instance);
        float x = p ? *static_cast<const float*>(p) : 0.0f;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(GetTyped);

void SetTyped(benchmark::State& state) {
    Fixture f;
    const auto bind = MakeBind(f.type, PathBind::Compiled);
    const ZestLib::FieldAddress at = ZestLib::FieldAddress::Of(bind.get());
    float x = 0;
    for (auto _ : state) {
        if (void* p = at.FindMutable(f.instance)) *static_cast<float*>(p) = (x += 1.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(f.holder->branch->leaf.offset.x);
}
BENCHMARK(SetTyped);

// A binding from the path to a float field of another object (get) and back (set), refreshed each iteration.
struct BindingFixture : Fixture {
    benchpaths::Sink* sink = world.CreateObject("sink")->AddComponent<benchpaths::Sink>();
    ZestLib::Binding* binding = world.CreateObject("binding")->AddComponent<ZestLib::Binding>();
    explicit BindingFixture(bool get) {
        binding->source = get ? static_cast<engine::Object*>(holder) : sink;
        binding->target = get ? static_cast<engine::Object*>(sink) : holder;
        binding->sourceMemberName = get ? kPath : "x";
        binding->targetMemberName = get ? "x" : kPath;
        binding->Refresh(); // resolve once
    }
};

void RefreshBinding(benchmark::State& state, bool get) {
    BindingFixture f(get);
    for (auto _ : state) {
        f.binding->Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(RefreshBinding, Get, true);
BENCHMARK_CAPTURE(RefreshBinding, Set, false);

// Both handles checked each time, as the binding checks them.
void BindingDirect(benchmark::State& state) {
    Fixture f;
    engine::Ref<benchpaths::Holder> from(f.holder);
    engine::Ref<benchpaths::Sink> to(f.world.CreateObject("sink")->AddComponent<benchpaths::Sink>());
    for (auto _ : state) {
        benchpaths::Holder* h = from.Get();
        benchpaths::Sink* s = to.Get();
        if (h && s && h->branch) s->x = h->branch->leaf.offset.x;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BindingDirect);

} // namespace
