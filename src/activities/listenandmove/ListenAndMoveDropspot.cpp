/*
 * Runs one drop zone for dragged pictures: it shows a highlight while a picture hovers, moves the
 * landing place to suit that picture's shape, and on a drop shows the picture in its own icon and
 * disables the zone. Start records the landing place's resting position, and every later move is
 * worked out from it, so Start has to run before the first HandleDragEnter.
 */
#include "activities/listenandmove/ListenAndMoveDropspot.h"

#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/ImageDropper.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/SvgImage.h"

#include <algorithm>

void ListenAndMoveDropspot::Start() {
    ShowHighlight(false);
    if (engine::RectTransform* rect = DropRect()) _originalIconPosition = rect->AnchoredPosition();
}

engine::RectTransform* ListenAndMoveDropspot::DropRect() const {
    ImageDropper* zone = dropper.Get();
    if (!zone) return nullptr;
    return zone->droppedPosition ? zone->droppedPosition.Get() : zone->RectTransform();
}

void ListenAndMoveDropspot::ShowHighlight(bool show) {
    if (engine::SvgImage* image = highlightImage.Get()) image->Owner()->SetActive(show);
}

void ListenAndMoveDropspot::SetHighlightColor(engine::Color colour) {
    if (engine::SvgImage* image = highlightImage.Get()) image->SetColor(colour);
}

void ListenAndMoveDropspot::HandleDragEnter(ImageDragger* dragger) {
    ShowHighlight(true);
    if (dragger && dragger->Image()) SetIconPosition(dragger->Image()->GetSprite().get());
}

void ListenAndMoveDropspot::HandleDragExit(ImageDragger*) { ShowHighlight(false); }

void ListenAndMoveDropspot::HandleDrop(ImageDragger* dragger) {
    if (engine::SvgImage* shown = icon.Get()) {
        // Without a dragger or picture the icon still appears, with the sprite it already had.
        if (dragger && dragger->Image()) shown->SetSprite(dragger->Image()->GetSprite());
        shown->Owner()->SetActive(true);
        shown->SetEnabled(true);
    }
    if (ImageDropper* zone = dropper.Get()) zone->SetEnabled(false);
    ShowHighlight(false);
}

std::optional<float> ListenAndMoveDropspot::DropOffset(engine::Rect place, engine::Vector2 pictureSize) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(pictureSize.x > 0) || !(pictureSize.y > 0)) return std::nullopt;
    // The picture is scaled to fit whole, and half the leftover height is the way down. A 100 by
    // 50 picture in a place 100 wide and 200 high keeps scale 1, so the result is 100 - 25 = 75;
    // one that fills the height gives 0.
    const float scale = std::min(place.width / pictureSize.x, place.height / pictureSize.y);
    return place.height * 0.5f - pictureSize.y * scale * 0.5f;
}

void ListenAndMoveDropspot::SetIconPosition(const engine::VectorSprite* sprite) {
    engine::RectTransform* rect = DropRect();
    if (!rect || !sprite) return;
    const std::optional<float> down = DropOffset(rect->GetRect(), sprite->Size());
    if (!down) {
        engine::Debug::LogWarning("ListenAndMoveDropspot: the picture '" + sprite->Name() + "' has no size, so the drop position stays.", this);
        return;
    }
    // Counted from the stored position, not the present one, so repeated entries do not add up.
    rect->SetAnchoredPosition({_originalIconPosition.x, _originalIconPosition.y - *down});
}

ZS_REFLECT(ListenAndMoveDropspot) {
    using T = ListenAndMoveDropspot;
    type.Base<engine::Behaviour>()
        .Field("dropper", &T::dropper)
        .Field("highlightImage", &T::highlightImage)
        .Field("icon", &T::icon)
        .Field("_originalIconPosition", &T::_originalIconPosition)
        .Method("ShowHighlight", &T::ShowHighlight)
        .Method("SetHighlightColor", &T::SetHighlightColor)
        .Method("HandleDragEnter", &T::HandleDragEnter)
        .Method("HandleDragExit", &T::HandleDragExit)
        .Method("HandleDrop", &T::HandleDrop);
}
