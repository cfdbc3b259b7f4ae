// BookHighlightImage: a tappable picture on a book page, tied to the word named by ClipName.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/events/EventHandlers.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenRunner.h"

#include <cstdint>
#include <string>

namespace engine {
class SvgImage;
}

namespace ZestLib {

/// A tap is a release over the picture after a press on it: through its 2D collider (mouse messages) or,
/// on an overlay canvas where the collider lies in canvas pixels, through the UI event system. Either way
/// one tap raises onClicked once, and only while the component is enabled and no UI object is selected.
class BookHighlightImage : public engine::Behaviour,
                           public engine::IMouseHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerClickHandler {
public:
    static constexpr float kFadeSeconds = 1;

    /// The word (annotations allowed) whose audio is "Word_" + ClipName.
    std::string ClipName;
    engine::Event<BookHighlightImage*> onClicked;

    engine::SvgImage* Image() const;
    /// Shows the picture at full alpha and fades it out over 1 s, cancelling a fade already running.
    void Highlight();
    bool IsFading() const { return fade_.IsRunning(); }

    void OnMouseUpAsButton() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnDestroy() override { fade_.Cancel(); }

private:
    void Tapped();

    engine::TweenHandle fade_;
    std::uint64_t lastTapFrame_ = UINT64_MAX;
};

} // namespace ZestLib
