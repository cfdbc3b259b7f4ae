/*
 * Hides a word, gives it new text, waits one frame and then scales it between the world sizes of
 * two rectangles before showing it again. SetText starts the work, the routine Size ends it, and
 * IsFinished tells others when the scale is final. A SetText during the wait restarts the routine
 * and keeps the alpha saved by the first call.
 */
#include "reading/tracing/WordTracingSizing.h"

#include "foundation/helpers/ColorStructExtentions.h"
#include "foundation/helpers/TextExtensions.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace {

// Corners 0 and 2 are opposite, so their difference spans the rectangle along the world axes. A
// missing rectangle counts as zero size: as the minimum it asks for no growth, as the maximum it
// leads to a warning and no shrinking.
engine::Vector3 WorldSize(const engine::RectTransform* rect) {
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 d = corners[2] - corners[0];
    return {std::abs(d.x), std::abs(d.y), 0};
}

std::string Show(engine::Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

} // namespace

void WordTracingSizing::SetText(ZestLib::StringValue* value) {
    engine::Text* text = word.Get();
    if (!text) {
        engine::Debug::LogError("WordTracingSizing has no word to size", this);
        // Set on this failure too, so code that waits for the flag is not held up.
        IsFinished = true;
        return;
    }
    // A sizing still running has hidden the word already: its alpha is the one to restore.
    if (sizing_) StopRoutine(sizing_);
    else _originalAlpha = text->GetColor().a;
    ColorStructExtentions::SetColorAlpha(*text, 0);
    IsFinished = false;
    text->Owner()->SetActive(true);
    text->SetText(value && value->value ? *value->value : std::string());
    sizing_ = StartRoutine(Size());
}

engine::Routine WordTracingSizing::Size() {
    if (engine::Text* text = word.Get()) text->Owner()->GetTransform()->SetLocalScale(engine::Vector3::One());
    co_await engine::NextFrame{};
    // Nothing suspends after this point, so a live word has its alpha back before another SetText
    // can read it.
    sizing_ = {};
    engine::Text* text = word.Get();
    if (!text) co_return;
    engine::Transform* transform = text->Owner()->GetTransform();
    const engine::Vector3 least = WorldSize(minwordSize.Get()), most = WorldSize(maxWordSize.Get());

    engine::Vector3 size = TextExtensions::BoundsWorldSpace(*text).Size();
    if (size.x < least.x || size.y < least.y) {
        if (size.x <= 0 || size.y <= 0) {
            engine::Debug::LogWarning("The word \"" + text->GetText() + "\" has no size to scale up from", this);
        } else {
            // The larger ratio makes both sides reach the minimum: a 2 x 1 word against 6 x 2
            // gives 3 and 2, so it grows to 6 x 3. A ratio of 8 would be capped to 5 and leave the
            // word below the minimum.
            const float factor = std::max(least.x / size.x, least.y / size.y);
            const float capped = std::min(factor, kMaxScaleUp);
            engine::Debug::Log(fmt::format("Scale up: {}, {} => {} ", factor, Show(transform->LocalScale()), capped), this);
            transform->SetLocalScale({capped, capped, capped});
        }
    }

    // Measured again because growing may have pushed the word past the maximum.
    size = TextExtensions::BoundsWorldSpace(*text).Size();
    if (size.x > most.x || size.y > most.y) {
        if (size.x <= 0 || size.y <= 0 || most.x <= 0 || most.y <= 0) {
            engine::Debug::LogWarning("The word \"" + text->GetText() + "\" cannot be fitted into a maximum area without size", this);
        } else {
            // The smaller ratio makes both sides fit: 8 x 3 in 4 x 2 gives 0.5 and about 0.67, so
            // the word becomes 4 x 1.5. It multiplies the present scale, so an earlier growth to 3
            // ends at 1.5.
            const float factor = std::min(most.x / size.x, most.y / size.y);
            const engine::Vector3 scaled = transform->LocalScale() * factor;
            engine::Debug::Log(fmt::format("Scale down: {}, {} => {} ", factor, Show(transform->LocalScale()), Show(scaled)), this);
            transform->SetLocalScale(scaled);
        }
    }

    ColorStructExtentions::SetColorAlpha(*text, _originalAlpha);
    IsFinished = true;
}

ZS_REFLECT(WordTracingSizing) {
    type.Base<engine::Behaviour>()
        .Field("word", &WordTracingSizing::word)
        .Field("minwordSize", &WordTracingSizing::minwordSize)
        .Field("maxWordSize", &WordTracingSizing::maxWordSize)
        .Field("IsFinished", &WordTracingSizing::IsFinished)
        .Field("_originalAlpha", &WordTracingSizing::_originalAlpha)
        .Method("SetText", &WordTracingSizing::SetText);
}
