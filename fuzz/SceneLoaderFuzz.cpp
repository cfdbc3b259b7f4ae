// libFuzzer target: scene documents of any shape load (or are refused) without crashing or leaking.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A component with many kinds of reflected field (numbers, text, object and component references,
// lists, a map, events), so that a fuzzed document naming it drives the loader through each of
// these conversions.
class FuzzProbe : public engine::Behaviour {
public:
    int number = 0;
    float speed = 0;
    std::string text;
    engine::Vector3 offset;
    engine::Color tint;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<FuzzProbe> peer;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    std::vector<float> weights;
    std::map<std::string, int> table;
    engine::SceneEvent<int> onNumber;
    engine::SceneEvent<> onPing;
    void Set(int n) { number = n; }
    void Ping() { onNumber.Invoke(number); }
    // Listeners that a document wires to onPing run during waking, so event calls are exercised as
    // well as event loading.
    void Awake() override { onPing.Invoke(); }
};

ZS_REFLECT(FuzzProbe) {
    type.Base<engine::Behaviour>()
        .Field("number", &FuzzProbe::number)
        .Field("speed", &FuzzProbe::speed)
        .Field("text", &FuzzProbe::text)
        .Field("offset", &FuzzProbe::offset)
        .Field("tint", &FuzzProbe::tint)
        .Field("other", &FuzzProbe::other)
        .Field("peer", &FuzzProbe::peer)
        .Field("targets", &FuzzProbe::targets)
        .Field("weights", &FuzzProbe::weights)
        .Field("table", &FuzzProbe::table)
        .Field("onNumber", &FuzzProbe::onNumber)
        .Field("onPing", &FuzzProbe::onPing)
        .Method("Set", &FuzzProbe::Set)
        .Method("Ping", &FuzzProbe::Ping);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clock = std::make_unique<engine::ManualClock>();
    // The world takes ownership of the clock by the move below, so this plain pointer is kept to
    // advance time and is valid only while the world lives.
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    auto report = engine::scene::LoadDocumentText(world, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // A refused document may leave no roots, so copying and saving run only when there is a first
    // root to copy.
    if (!report.roots.empty()) {
        engine::Instantiate(report.roots[0]);
        (void)engine::scene::SaveScene(*world.ActiveScene());
    }
    // Time moves by a sixtieth of a second before the step, and this happens for refused documents
    // too.
    manual->Advance(1.0 / 60);
    world.Step();
    return 0;
}
