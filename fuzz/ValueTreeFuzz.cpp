// libFuzzer target: any JSON loads into a value tree (or is refused with an error) without crashing,
// leaking or hanging; the tree saves, reloads over itself, visits and checks.
#include "foundation/values/ValueBase.h"

#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace {

/// Content trees are shallow; very deep inputs only measure the stack.
constexpr int kMaxDepth = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool tooDeep = false;
    const auto token = engine::Json::parse(
        std::string_view(reinterpret_cast<const char*>(data), size),
        [&](int depth, engine::Json::parse_event_t, engine::Json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (token.is_discarded() || tooDeep) return 0;

    auto clock = std::make_unique<engine::ManualClock>();
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    try {
        ZestLib::ValueBase* value = ZestLib::ValueBase::Create(world, token, size % 2 == 0, "Fuzz");
        const engine::Json saved = value->Save();
        value->Load(saved, true);
        value->Load(token, false);
        int visited = 0;
        value->Visit([&](ZestLib::ValueBase*) { ++visited; });
        (void)value->IsValid("fuzz");
        (void)value->ToString();
    } catch (const std::exception&) {
        // Conversion and duplicate-name errors are the documented outcome of bad content.
    }
    manual->Advance(1.0 / 60);
    world.Step();
    return 0;
}
