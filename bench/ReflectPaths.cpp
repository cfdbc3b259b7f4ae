// Per-frame paths of the type system: scalar Value copies, member reads and writes, conversion, and a scene
// event with persistent listeners.
#include "engine/reflect/Convert.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

// Times four small operations of the type system: copying a scalar Value, reading and writing a
// field by its description, converting an int to a float, and invoking an event whose listeners
// come from scene text. This probe is the object they work on. Its members are registered by name
// below, and both the field lookup and the scene text find them through those names, so a renamed
// registration has to be followed there.
class BenchProbe : public engine::Behaviour {
public:
    int count = 0;
    engine::SceneEvent<int> onValue;
    void Add(int v) { count += v; }
};
ZS_REFLECT(BenchProbe) {
    type.Base<engine::Behaviour>().Field("count", &BenchProbe::count).Field("onValue", &BenchProbe::onValue).Method("Add", &BenchProbe::Add);
}

namespace {
using namespace engine::reflect;

void ValueScalarCopy(benchmark::State& state) {
    Value v(2.5f);
    for (auto _ : state) {
        Value copy = v;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(ValueScalarCopy);

void FieldReadWrite(benchmark::State& state) {
    engine::World w(std::make_unique<engine::ManualClock>());
    auto* p = w.CreateObject("p")->AddComponent<BenchProbe>();
    Value self = Value::FromObject(p);
    // Looked up once, so the search by name is not part of the measured read and write.
    const Member* count = self.GetType()->FindField("count");
    for (auto _ : state) {
        Value v = count->Get(self);
        // Set writes through self into the probe, so each iteration raises count by one.
        count->Set(self, Value(v.AsInt32() + 1));
    }
    benchmark::DoNotOptimize(p->count);
}
BENCHMARK(FieldReadWrite);

void ConvertIntToFloat(benchmark::State& state) {
    const Value v(7);
    // Fetched before the loop, which leaves only the conversion in the figure.
    const Type* to = TypeOf<float>();
    for (auto _ : state) benchmark::DoNotOptimize(Convert(v, nullptr, to));
}
BENCHMARK(ConvertIntToFloat);

void EventWithPersistentListeners(benchmark::State& state) {
    engine::World w(std::make_unique<engine::ManualClock>());
    // Both listeners refer back to object 1, so the probe's event calls its own Add. The first is
    // dynamic and receives the invoked value, the second carries its own argument 2: Invoke(1)
    // adds 1 + 2 = 3 to count.
    auto report = engine::scene::LoadDocumentText(w, R"({"objects": [{"id": 1, "name": "P", "components": [
        {"type": "BenchProbe", "fields": {"onValue": [
            {"target": {"$ref": 1}, "component": "BenchProbe", "method": "Add", "mode": "dynamic"},
            {"target": {"$ref": 1}, "component": "BenchProbe", "method": "Add", "argument": 2}]}}]}]})",
                                                  "bench");
    auto* p = report.roots[0]->GetComponent<BenchProbe>();
    for (auto _ : state) p->onValue.Invoke(1);
    // Using the total after the loop keeps the additions from being discarded as unused.
    benchmark::DoNotOptimize(p->count);
}
BENCHMARK(EventWithPersistentListeners);

} // namespace
