// DetailCard: one answer card of a detail question about the book: tappable, and pulsing to show the answer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZestLib {

class Clickable;
class FillHighlight;

class DetailCard : public engine::Behaviour {
public:
    static constexpr int kPulses = 2;

    engine::Ref<FillHighlight> correctHighlight;
    engine::Ref<Clickable> clickAble;

    /// Two pulses while the highlight component is enabled; the flag changes nothing.
    void PlayHighLight(bool flag);
    void EnableClick(bool flag);
};

} // namespace ZestLib
