// WordTracingSizing: scales the shown word so it fills at least a minimum area and stays inside a maximum.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"

namespace ZestLib {
class StringValue;
}

/// The word is hidden for one frame while its layout settles at scale 1, then grown (at most 5 times)
/// to reach the minimum area in width or height and shrunk to fit the maximum area, which wins.
class WordTracingSizing : public engine::Behaviour {
public:
    static constexpr float kMaxScaleUp = 5;

    engine::Ref<engine::Text> word;
    engine::Ref<engine::RectTransform> minwordSize;
    engine::Ref<engine::RectTransform> maxWordSize;
    bool IsFinished = false;
    float _originalAlpha = 1;

    void SetText(ZestLib::StringValue* value);

private:
    engine::Routine Size();

    engine::RoutineHandle sizing_;
};
