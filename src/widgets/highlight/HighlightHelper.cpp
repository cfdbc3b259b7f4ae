/*
 * Runs a timed blink as a routine that flips image alpha between waits. The images are collected
 * once at the start and held by reference objects, so one freed during a wait is skipped and one
 * added later does not blink.
 */
#include "widgets/highlight/HighlightHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "foundation/extensions/SceneObjectExtensions.h"
#include "foundation/helpers/ColorStructExtentions.h"

#include <vector>

void HighlightHelper::HighlightAllChildren(float time) { StartRoutine(Blink(time)); }

engine::Routine HighlightHelper::Blink(float time) {
    std::vector<engine::Ref<engine::Image>> images;
    for (engine::Image* image : ZestLib::SceneObjectExtensions::GetComponentsInImmediateChildren<engine::Image>(Owner()))
        images.emplace_back(image);
    float timer = 0;
    // The timer adds up steps: for a time of 1 it toggles at 0, 0.33, 0.66 and 0.99, then ends at
    // 1.32.
    while (timer < time) {
        for (auto& ref : images)
            if (engine::Image* image = ref.Get())
                ColorStructExtentions::SetColorAlpha(*image, image->GetColor().a == 0 ? 1.0f : 0.0f);
        co_await engine::WaitForSeconds{kBlinkStep};
        timer += kBlinkStep;
    }
    for (auto& ref : images)
        if (engine::Image* image = ref.Get()) ColorStructExtentions::SetColorAlpha(*image, 0);
}

ZS_REFLECT(HighlightHelper) {
    type.Base<engine::Behaviour>().Method("HighlightAllChildren", &HighlightHelper::HighlightAllChildren);
}
