/*
 * Walks the children of each listed parent and trades each for a randomly drawn one, changing the
 * hierarchy as it goes, so a child moved early can be drawn or visited again later.
 */
#include "behaviours/randomisers/RandomSwapChildren.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void RandomSwapChildren::RandomChildren() {
    const int parentCount = static_cast<int>(parents.size());
    for (auto& entry : parents) {
        engine::Transform* p = entry.Get();
        if (!p) continue;
        // The count and the child are read live because trades alter the list during the loop.
        for (int i = 0; i < p->ChildCount(); ++i) {
            engine::Transform* c = p->GetChild(i);
            engine::Transform* q = parents[static_cast<std::size_t>(engine::Random::Range(0, parentCount))].Get();
            if (!q || q->ChildCount() == 0) continue;
            engine::Transform* d = q->GetChild(engine::Random::Range(0, q->ChildCount()));
            // IsChildOf holds for the object itself too.
            if (q->IsChildOf(c) || p->IsChildOf(d)) continue;
            // Each side gives one child and receives one, so both parents keep their child counts.
            d->SetParent(p, true);
            c->SetParent(q, true);
        }
    }
}

ZS_REFLECT(RandomSwapChildren) {
    type.Base<engine::Behaviour>()
        .Field("parents", &RandomSwapChildren::parents)
        .Method("RandomChildren", &RandomSwapChildren::RandomChildren);
}
