/*
 * Makes a faint copy of the image for each drag, moves it in the canvas plane and tweens it to a
 * landing place on release. OnBeginDrag sets the flag, plane and camera that OnDrag and OnEndDrag
 * rely on. An accepting zone must call OnDropped before OnEndDrag runs, because the accepted flag
 * is what prevents a second flight back home. Both outcomes go through Fly, which destroys the
 * copy before the closing event is raised.
 */
#include "widgets/drag/ImageDragger.h"

#include "widgets/drag/ImageDropper.h"

#include "foundation/helpers/ColorStructExtentions.h"
#include "foundation/values/ValueBase.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/events/PointerEventData.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SvgImage.h"

#include <cmath>
#include <optional>

using engine::Vector3;

namespace {

// The camera that shows a canvas: none for an overlay.
engine::Camera* CanvasCamera(const engine::Canvas& canvas) {
    if (canvas.RenderMode() == engine::CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    // A canvas with no camera of its own uses the main one. If that is missing too the result is
    // null, and the cast then treats the canvas like an overlay.
    return canvas.WorldCamera() ? canvas.WorldCamera() : engine::Camera::Main();
}

// The screen point cast onto the plane of a rect: along the view axis without a camera (an overlay),
// along the camera's ray otherwise.
std::optional<Vector3> CastOntoPlane(const engine::RectTransform& plane, const engine::Camera* camera, engine::Vector2 screen) {
    const Vector3 point = plane.Position(), normal = plane.Forward();
    Vector3 origin(screen.x, screen.y, 0), direction = Vector3::Forward();
    if (camera) {
        const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        origin = ray.origin;
        direction = ray.direction;
    }
    const float along = Vector3::Dot(direction, normal);
    // The plane is seen edge-on, so there is no single crossing point and the division below would
    // blow up.
    if (std::abs(along) < 1e-6f) return std::nullopt;
    // Distance along the ray to the plane: from z -10 looking along +z at a plane through z 5 that
    // faces the same way, it is 15 / 1 = 15, which lands on z 5.
    const float t = Vector3::Dot(point - origin, normal) / along;
    // With a camera, a negative distance lies behind the viewer. Without one the origin is merely
    // placed at z 0, so a plane on either side of it counts.
    if (camera && t < 0) return std::nullopt;
    return origin + direction * t;
}

} // namespace

void ImageDragger::FindParts() {
    // Called again at each drag begin, so a drag works even if Start has not run yet. A part
    // already found, or set in the scene, is kept.
    if (!image_) {
        image_ = GetComponent<engine::SvgImage>();
        if (!image_) image_ = Owner()->AddComponent<engine::SvgImage>();
    }
    if (!rectTransform) rectTransform = Owner()->GetTransform()->AsRect();
}

void ImageDragger::Start() { FindParts(); }

void ImageDragger::OnBeginDrag(engine::PointerEventData&) {
    FindParts();
    engine::Canvas* canvas = engine::Canvas::FindCanvas(Owner());
    if (!canvas || !rectTransform) {
        if (!warnedNoCanvas_) engine::Debug::LogWarning("ImageDragger: not inside a canvas, so it does not drag.", this);
        warnedNoCanvas_ = true;
        return;
    }
    dragging_ = true;
    acceptedThisDrag_ = false;

    engine::SceneObject* icon = GetWorld()->CreateObject("draggingIcon", canvas->Owner());
    icon->SetLayer(Owner()->Layer());
    icon->GetTransform()->SetLocalScale(Vector3::One());
    auto* picture = icon->AddComponent<engine::SvgImage>();
    // The copy travels under the pointer; if it took raycasts, it would cover the zone meant to
    // receive the drop.
    picture->SetRaycastTarget(false);
    picture->SetSprite(image_->GetSprite());
    ColorStructExtentions::SetColorAlpha(*picture, kIconAlpha);
    engine::RectTransform* rect = icon->GetTransform()->AsRect();
    const engine::RectTransform& mine = *rectTransform;
    rect->SetPivot(mine.Pivot());
    rect->SetAnchoredPosition(mine.AnchoredPosition());
    // The anchors are not copied, so the size is taken from the dragger's resulting rect and
    // applied against whatever anchors the copy has.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, mine.GetRect().width);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, mine.GetRect().height);
    icon_ = icon;

    draggingPlane = canvas->GetRectTransform();
    planeCamera_ = CanvasCamera(*canvas);
    // Raised last, so listeners already find the copy, the plane and the camera in place.
    onBeginDrag.Invoke(this);
}

void ImageDragger::OnDrag(engine::PointerEventData& data) {
    if (!dragging_) return;
    // Listeners run before the copy moves and so see it at its previous place. The references are
    // read only afterwards, in case a listener destroyed the object behind one.
    onDrag.Invoke(this);
    engine::SceneObject* icon = icon_.Get();
    const engine::RectTransform* plane = draggingPlane.Get();
    if (!icon || !plane) return;
    // When the cast misses, the copy stays at its last position.
    if (const auto hit = CastOntoPlane(*plane, planeCamera_.Get(), data.position))
        icon->GetTransform()->SetPositionAndRotation(*hit, plane->Rotation());
}

void ImageDragger::OnEndDrag(engine::PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(this);
    // The copy turns opaque for its flight, whichever way it goes.
    if (engine::SceneObject* icon = icon_.Get())
        if (auto* picture = icon->GetComponent<engine::SvgImage>()) ColorStructExtentions::SetColorAlpha(*picture, 1);
    // Decided per drag: an earlier accepted drop does not keep this copy where it was let go.
    if (acceptedThisDrag_) return;
    onFailedTweenBegin.Invoke(this);
    Fly(Owner()->GetTransform()->Position(), [](ImageDragger& me) { me.onFailedTweenEnd.Invoke(&me); });
}

void ImageDragger::OnDropped(ImageDropper* zone) {
    droppedDropper = zone;
    acceptedThisDrag_ = true;
    onSuccessedTweenBegin.Invoke(this);
    // The zone's droppedPosition comes first, then the zone's own rect. With no zone the copy
    // flies to the dragger's place, yet the drop still counts as accepted.
    const engine::RectTransform* place = zone ? (zone->droppedPosition ? zone->droppedPosition.Get() : zone->RectTransform()) : nullptr;
    const Vector3 to = place ? place->Position() : Owner()->GetTransform()->Position();
    // The zone may be destroyed during the half-second flight; the dragger's own end event is
    // raised all the same.
    engine::Ref<ImageDropper> accepting(zone);
    Fly(to, [accepting](ImageDragger& me) {
        me.onSuccessedTweenEnd.Invoke(&me);
        if (ImageDropper* z = accepting.Get()) z->OnSuccessedTweenEnd(&me);
    });
}

void ImageDragger::Fly(Vector3 to, std::function<void(ImageDragger&)> done) {
    engine::SceneObject* icon = icon_.Get();
    engine::Ref<ImageDragger> self(this);
    engine::World* world = GetWorld();
    // The copy has its own reference here because a new drag can replace icon_ while this one is
    // still flying. It is destroyed even if the dragger is gone, whereas done needs a living
    // dragger.
    auto land = [self, world, iconRef = engine::Ref<engine::SceneObject>(icon), done = std::move(done)] {
        if (engine::SceneObject* landed = iconRef.Get()) world->Destroy(landed);
        if (ImageDragger* me = self.Get()) done(*me);
    };
    // With no copy to fly, landing happens at once, so the end event still follows the begin
    // event.
    if (!icon) {
        land();
        return;
    }
    auto& tweens = engine::TweenRunner::Of(*world);
    // Both tweens last equally long, and only the move reports the landing, so land runs once.
    tweens.Rotate(icon, Owner()->GetTransform()->EulerAngles(), kFlightSeconds).SetEase(engine::TweenEase::BounceOut);
    tweens.Move(icon, to, kFlightSeconds).SetEase(engine::TweenEase::BounceOut).OnComplete(std::move(land));
}

ZS_REFLECT(ImageDragger::DragEvent) {}

ZS_REFLECT(ImageDragger) {
    using T = ImageDragger;
    type.Base<engine::Behaviour>()
        .Field("draggedValue", &T::draggedValue)
        .Field("onBeginDrag", &T::onBeginDrag)
        .Field("onDrag", &T::onDrag)
        .Field("onEndDrag", &T::onEndDrag)
        .Field("onSuccessedTweenBegin", &T::onSuccessedTweenBegin)
        .Field("onSuccessedTweenEnd", &T::onSuccessedTweenEnd)
        .Field("onFailedTweenBegin", &T::onFailedTweenBegin)
        .Field("onFailedTweenEnd", &T::onFailedTweenEnd)
        .Field("rectTransform", &T::rectTransform)
        .Field("draggingPlane", &T::draggingPlane)
        .Field("droppedDropper", &T::droppedDropper)
        .Property("Image", &T::Image)
        .Property("DraggingIcon", &T::DraggingIcon)
        .Method("OnDropped", &T::OnDropped);
}
