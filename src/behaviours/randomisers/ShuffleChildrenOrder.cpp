/*
 * Reorders the children of a referenced object in place, with one random draw per call.
 */
#include "behaviours/randomisers/ShuffleChildrenOrder.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void ShuffleChildrenOrder::Shuffle() {
    engine::SceneObject* parent = parentObject.Get();
    if (!parent) return;
    const int n = parent->ChildCount();
    if (n < 2) return;
    const int k = engine::Random::Range(0, n - 1);
    // Children are looked up afresh after each move: A B C D with k = 2 becomes B C A D, then B A
    // C D.
    for (int i = 0; i < n / 2; ++i) parent->GetChild(i)->SetSiblingIndex(k);
}

ZS_REFLECT(ShuffleChildrenOrder) {
    type.Base<engine::Behaviour>()
        .Field("parentObject", &ShuffleChildrenOrder::parentObject)
        .Method("Shuffle", &ShuffleChildrenOrder::Shuffle);
}
