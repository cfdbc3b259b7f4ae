/*
 * Writes the source's members into the target one by one, descending where both sides hold an
 * object, so nested members the source leaves out survive.
 */
#include "foundation/commands/CommandArguments.h"

namespace ZestLib {

namespace {

// Merging {"a":{"x":5}} into {"a":{"x":1,"y":2}} gives {"a":{"x":5,"y":2}}; an array is replaced
// whole.
void Merge(engine::Json& target, const engine::Json& source) {
    for (auto it = source.begin(); it != source.end(); ++it) {
        auto existing = target.find(it.key());
        if (existing != target.end() && existing->is_object() && it->is_object())
            Merge(*existing, *it);
        else
            target[it.key()] = *it;
    }
}

} // namespace

void OverrideArguments(CommandArguments& target, const CommandArguments* source) {
    if (!source || !source->is_object() || source == &target) return;
    if (!target.is_object()) target = engine::Json::object();
    Merge(target, *source);
}

} // namespace ZestLib
