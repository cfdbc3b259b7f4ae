// ZestRideLogic: the garage; keeps its colour, wheel, flag and trail choices in step with the car shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>
#include <string_view>

class DiscreteSlider;
namespace Tessel::Tidbits {
class MutuallyExclusiveSet;
}

class ZestRideLogic : public engine::Behaviour {
public:
    /// Below each set, the items stand under this child, named by their values.
    static constexpr std::string_view kPage = "Page/";

    engine::Ref<Tessel::Tidbits::MutuallyExclusiveSet> colorMutuallyExclusiveSet;
    engine::Ref<Tessel::Tidbits::MutuallyExclusiveSet> wheelMutuallyExclusiveSet;
    engine::Ref<Tessel::Tidbits::MutuallyExclusiveSet> flagMutuallyExclusiveSet;
    engine::Ref<Tessel::Tidbits::MutuallyExclusiveSet> trailMutuallyExclusiveSet;
    engine::Ref<DiscreteSlider> carsDiscreteSlider;

    /// Nothing for no car shown, one without CarData or UnlockItem, or a locked one.
    void RefreshSelectedItems();

    /// "RGBA(r, g, b, a)" with three decimals whatever the locale: the names of the colour items.
    static std::string ColorText(engine::Color colour);
    /// Selects "Page/<value>" below the set, else (logged) its first item; nothing when the current item
    /// already has that name ignoring case.
    static void SelectValue(Tessel::Tidbits::MutuallyExclusiveSet& set, const std::string& value);
};
