// KSBSwapper: dresses the shared body rig as one of three characters, with that character's accessories.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

enum class Katydid { Zuva = 0, Zize = 1, Zirav = 2 };

class KSBSwapper : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> hat;
    engine::Ref<engine::SceneObject> hair;
    engine::Ref<engine::SceneObject> bow;
    engine::Ref<engine::SceneObject> eyelashesRight;
    engine::Ref<engine::SceneObject> eyelashesLeft;

    /// The sheet "<Name>/<Name>_Front_SpriteSheet" when the own object's name holds "Front", else
    /// "<Name>/<Name>_Side_SpriteSheet", through the own SpriteSwap (one added for the swap is removed at
    /// once; one placed in the scene stays). Then the hat shows only for Zirav, the hair only for Zize,
    /// the bow only for Zuva, the eyelashes for Zuva and Zize.
    void Swap(Katydid character);
    /// One of the three, drawn uniformly.
    void SwapToRandom();
};
