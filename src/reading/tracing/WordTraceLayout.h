// WordTraceLayout: puts each block of a word's letter sequence over its letter of the shown word.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/text/Text.h"

#include <vector>

namespace ZestLib {
class TemplatedCallBlockSequence;
}
class MatchTextPosition;

/// Lives beside the sequence. After each rebuild (or when `Refresh` is set, in the next frame) every
/// block goes off screen; at the end of that frame the blocks' matchers place them, block i over
/// character i. A block without a matcher, or past the end of the word, stays off screen.
class WordTraceLayout : public engine::Behaviour {
public:
    static constexpr float kOffScreenX = 10000;

    engine::Ref<engine::Text> LayoutText;
    bool Refresh = false;
    engine::Ref<ZestLib::TemplatedCallBlockSequence> _sequence;
    std::vector<engine::Ref<MatchTextPosition>> _positionMatchers;

    void Layout();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PlaceAtEndOfFrame();

    engine::Connection rebuilt_;
    engine::RoutineHandle placing_;
};
