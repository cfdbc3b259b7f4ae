// HighlightableText: a coloured rectangle behind a word of a UI text, shown or pulsed and faded out over 1 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"

#include <string>

namespace ZestLib {

/// The highlight "Text Highlight" is a sibling of the text, drawn just behind it, hidden until asked for.
/// One fade at a time: a new pulse cancels the running one. A fade whose text is gone ends without writing.
class HighlightableText : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 1;
    static constexpr const char* kHighlightName = "Text Highlight";

    engine::Color highlightColor{1, 0.9764706f, 0.09411765f, 1};

    /// The first whole-word match ignoring case; a word the text lacks gives an empty highlight.
    void PulseAndFadeSubString(const std::string& substring);
    /// Bounds in the text's local space.
    void PulseAndFadeBounds(engine::Bounds wordBounds);
    void HighlightSubstring(engine::Bounds wordBounds);
    void StopHighlight();

    engine::RectTransform* Highlight() const { return _highlightRect.Get(); }
    engine::Image* HighlightImage() const { return _highlightImage.Get(); }
    bool IsFading() const { return fade_.IsRunning(); }

    void Start() override;
    void OnDestroy() override { fade_.Cancel(); }

private:
    ZS_REFLECT_FRIEND(HighlightableText);
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Bounds _wordBounds;
    engine::Ref<engine::RectTransform> _highlightRect;
    engine::Ref<engine::Image> _highlightImage;
    bool _siblingIndexSet = false;
    engine::TweenHandle fade_;
};

} // namespace ZestLib
