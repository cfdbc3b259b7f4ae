/*
 * Keeps one reusable rectangle behind a UI text and places it over given bounds, either to stay or
 * to fade out. Start finds the text's components and builds the rectangle hidden; until then a
 * highlight request has no rectangle to act on. A pulse by word is turned into bounds, which are
 * shown at full colour, and then a tween lowers the alpha and finally hides the object.
 */
#include "widgets/layout/HighlightableText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/TextExtensions.h"

namespace ZestLib {

void HighlightableText::Start() {
    _text = GetComponent<engine::Text>();
    _rectTransform = GetComponent<engine::RectTransform>();
    // Created under the text's own parent, since both the anchored position and the sibling order
    // set later are relative to that parent.
    engine::SceneObject* o = Owner()->GetWorld()->CreateObject(kHighlightName, Owner()->Parent());
    _highlightRect = o->AddComponent<engine::RectTransform>();
    auto* image = o->AddComponent<engine::Image>();
    // The highlight must not catch pointer events meant for the interface around it.
    image->SetRaycastTarget(false);
    _highlightImage = image;
    o->SetActive(false);
}

void HighlightableText::HighlightSubstring(engine::Bounds wordBounds) {
    _wordBounds = wordBounds;
    auto* highlight = _highlightRect.Get();
    auto* text = _rectTransform.Get();
    auto* image = _highlightImage.Get();
    if (!highlight || !text || !image) return;
    const engine::Vector3 centre = wordBounds.center, size = wordBounds.Size();
    // Anchored positions compare only between rectangles with the same anchors.
    highlight->SetAnchorMin(text->AnchorMin());
    highlight->SetAnchorMax(text->AnchorMax());
    // The bounds' centre is an offset in the text's local space, so it is added to the text's own
    // anchored position.
    highlight->SetAnchoredPosition(text->AnchoredPosition() + engine::Vector2{centre.x, centre.y});
    highlight->SetLocalRotation(engine::Quaternion::Identity());
    highlight->SetSizeDelta({size.x, size.y});
    highlight->SetLocalScale(text->LocalScale());
    image->SetColor(highlightColor);
    // Done once: afterwards the text comes one place after the highlight, and taking its index
    // again could carry the highlight in front of it.
    if (!_siblingIndexSet) {
        // Taking the text's place puts the highlight just behind it.
        highlight->SetSiblingIndex(text->GetSiblingIndex());
        _siblingIndexSet = true;
    }
    highlight->Owner()->SetActive(true);
}

void HighlightableText::PulseAndFadeSubString(const std::string& substring) {
    const auto* text = _text.Get();
    PulseAndFadeBounds(text ? TextExtensions::GetWordBounds(*text, substring) : engine::Bounds{});
}

void HighlightableText::PulseAndFadeBounds(engine::Bounds wordBounds) {
    HighlightSubstring(wordBounds);
    // A fade still running would write its own alpha to the same image and hide it early, so it
    // ends before the new one starts.
    fade_.Cancel();
    engine::Color clear = highlightColor;
    // Just the alpha goes to zero; red, green and blue stay, so the colour doesn't shift while it
    // fades.
    clear.a = 0;
    engine::Ref<engine::Image> image = _highlightImage;
    // The callbacks run later, so they hold references that are checked on use instead of raw
    // pointers to objects that may be gone by then.
    engine::Ref<HighlightableText> self(this);
    // Guarded by the text: once it is gone the fade ends silently.
    fade_ = engine::TweenRunner::Of(*Owner()->GetWorld())
                .ValueColor(highlightColor, clear, kFadeSeconds,
                            [image](engine::Color c) {
                                if (auto* i = image.Get()) i->SetColor(c);
                            },
                            _text.Get());
    fade_.OnComplete([self] {
        if (auto* s = self.Get()) s->StopHighlight();
    });
}

void HighlightableText::StopHighlight() {
    // Hides the object without destroying it, so the next request can reuse it with its place
    // among the siblings.
    if (auto* highlight = _highlightRect.Get()) highlight->Owner()->SetActive(false);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::HighlightableText) {
    using T = ZestLib::HighlightableText;
    type.Base<engine::Behaviour>()
        .Field("highlightColor", &T::highlightColor)
        .Field("_siblingIndexSet", &T::_siblingIndexSet)
        .Method("PulseAndFadeSubString", static_cast<void (T::*)(const std::string&)>(&T::PulseAndFadeSubString))
        .Method("PulseAndFadeSubString", &T::PulseAndFadeBounds)
        .Method("HighlightSubstring", &T::HighlightSubstring)
        .Method("StopHighlight", &T::StopHighlight);
}
