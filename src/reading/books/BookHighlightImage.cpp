/*
 * Turns taps on a picture into one onClicked event and shows the picture briefly when asked. Mouse
 * messages and UI clicks both end in Tapped, which filters them and raises the event; Highlight is
 * separate and is called by whoever handles the tap.
 */
#include "reading/books/BookHighlightImage.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/events/EventSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/SvgImage.h"

namespace ZestLib {

engine::SvgImage* BookHighlightImage::Image() const { return GetComponent<engine::SvgImage>(); }

void BookHighlightImage::Highlight() {
    engine::SvgImage* image = Image();
    if (!image) return;
    // A fade still running would keep writing its own alpha over the new one.
    fade_.Cancel();
    auto color = image->GetColor();
    color.a = 1;
    image->SetColor(color);
    // The tween holds a Ref, so a step that runs after the image is gone changes nothing.
    engine::Ref<engine::SvgImage> target(image);
    fade_ = engine::TweenRunner::Of(*GetWorld()).Value(1, 0, kFadeSeconds, [target](float alpha) {
        if (engine::SvgImage* i = target.Get()) {
            auto c = i->GetColor();
            c.a = alpha;
            i->SetColor(c);
        }
    }, Owner());
}

void BookHighlightImage::OnMouseUpAsButton() { Tapped(); }

void BookHighlightImage::OnPointerDown(engine::PointerEventData&) {}

void BookHighlightImage::OnPointerClick(engine::PointerEventData&) { Tapped(); }

void BookHighlightImage::Tapped() {
    if (!Enabled()) return;
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (events && events->CurrentSelectedObject()) return;
    // Both paths may see the same release.
    const std::uint64_t frame = engine::Time::FrameCount();
    // A second call in the same frame is dropped. lastTapFrame_ starts at UINT64_MAX, so a first
    // tap in frame 0 still counts.
    if (frame == lastTapFrame_) return;
    lastTapFrame_ = frame;
    onClicked.Raise(this);
    engine::Debug::Log("Mouse up: " + TransformExtensions::GetFullPath(Owner()), this);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookHighlightImage) {
    using T = ZestLib::BookHighlightImage;
    type.Base<engine::Behaviour>().Field("ClipName", &T::ClipName).Method("Highlight", &T::Highlight);
}
