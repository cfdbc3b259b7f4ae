/*
 * Gives each object a table slot on construction and releases it on destruction, reusing the most
 * recently freed slot first.
 */
#include "engine/core/Object.h"

#include "engine/reflect/Reflect.h"

#include <vector>

namespace engine {
namespace detail {
constinit ObjectTable objectTable;
} // namespace detail

namespace {
detail::ObjectTable& Table() { return detail::objectTable; }
} // namespace

Object::Object() {
    auto& t = Table();
    if (t.slots.empty()) t.slots.push_back({}); // index 0: no object
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = Table();
    auto& slot = t.slots[id_.index];
    slot.object = nullptr;
    // Outdates old ids: after {1, 1} dies, the slot's next object is {1, 2}. Wrapping skips 0,
    // which means no object.
    if (++slot.generation == 0) slot.generation = 1;
    t.free.push_back(id_.index);
}


} // namespace engine

ZS_REFLECT(engine::Object) {
    // Index in the high 32 bits, generation in the low: {1, 2} gives 4294967298.
    type.Property("InstanceId", [](const engine::Object& o) { return static_cast<std::int64_t>(o.Id().index) << 32 | o.Id().generation; });
}
