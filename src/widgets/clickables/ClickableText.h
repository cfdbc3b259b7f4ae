// ClickableText: which word of the UI text on its object was pressed, as a TextClickData.
#pragma once

#include "foundation/events/TextClickEvent.h"

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Ray.h"

struct TextGlyphs;

namespace engine {
class Text;
}

namespace ZestLib {

class ClickableText : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    /// Raised directly (not guarded), with the word's index and its bounds in the text's local space.
    TextClickEvent onClick;

    void OnPointerDown(engine::PointerEventData& data) override;

    /// The word the local-space ray hits: "Mr. " and "Ms. " with the word after them count as one word.
    /// Index -1 and zero bounds when no word is hit.
    static TextClickData FindWord(const TextGlyphs& text, const engine::Ray& localRay);

protected:
    void Start() override;

private:
    /// The ray through the pointer from the text's event camera; an overlay canvas looks straight in.
    engine::Ray PointerRay(engine::Vector2 screen) const;

    engine::Ref<engine::Text> text_;
};

} // namespace ZestLib
