/*
 * Holds one picture of the search party: its image and audio, its random pose and the events
 * raised as it is handled. Awake looks up the tween and the two asset values, inactive children
 * included; Load and RandomizePosition then work through those references and skip what is
 * missing. No selected state is kept here, so the caller must track which picture is selected.
 */
#include "activities/searchparty/SearchPartyObject.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ResourceValue.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void SearchPartyObject::Awake() {
    tween_ = GetComponent<Tessel::Tidbits::TweenToPoint>();
    image_ = Owner()->GetComponentInChildren<ZestLib::ImageValue>(true);
    audio_ = Owner()->GetComponentInChildren<ZestLib::AudioValue>(true);
}

// Copies into the picture's own values, so the bank's are left untouched; a null argument leaves
// the current asset in place.
void SearchPartyObject::Load(ZestLib::ImageValue* image, ZestLib::AudioValue* audio) {
    // The name goes along with the asset: what shows or names the picture reads it.
    if (auto* own = image_.Get(); own && image) {
        own->resource = image->resource;
        own->value = image->value;
    }
    if (auto* own = audio_.Get(); own && audio) {
        own->resource = audio->resource;
        own->value = audio->value;
    }
}

void SearchPartyObject::RandomizePosition() {
    const float x = engine::Random::Range(minX, maxX);
    const float y = engine::Random::Range(minY, maxY);
    const float z = engine::Random::Range(minZ, maxZ);
    const float angle = engine::Random::Range(minRotation, maxRotation);
    engine::Transform* t = Owner()->GetTransform();
    t->SetPosition({x, y, z});
    t->SetRotation(engine::Quaternion::Identity());
    // With the world rotation reset, the local x and y angles are those that offset the parent's
    // rotation, and only z is replaced by the random angle. Under an unrotated parent an angle of
    // 15 gives (0, 0, 15).
    const engine::Vector3 local = t->LocalEulerAngles();
    const engine::Vector3 angles{local.x, local.y, angle};
    t->SetLocalEulerAngles(angles);
    // The tween's start has to follow the new pose, or it would keep the previous one. startPoint
    // is given in the space moveLocal selects, while startRotation takes the local angles in both
    // cases.
    if (auto* tween = tween_.Get()) {
        tween->startPoint = tween->moveLocal ? t->LocalPosition() : t->Position();
        tween->startRotation = angles;
    }
}

// These events carry the owner, which lets a shared listener tell which picture raised them.
void SearchPartyObject::Select() { ZestLib::EventExtensions::SafeInvoke(OnSelect, Owner()); }
void SearchPartyObject::Deselect() { ZestLib::EventExtensions::SafeInvoke(OnDeselect, Owner()); }
void SearchPartyObject::Confirm() { ZestLib::EventExtensions::SafeInvoke(OnConfirm, Owner()); }
void SearchPartyObject::Deny() { ZestLib::EventExtensions::SafeInvoke(OnDeny, Owner()); }
void SearchPartyObject::Close() { ZestLib::EventExtensions::SafeInvoke(OnClose, Owner()); }

ZS_REFLECT(SearchPartyObject) {
    using T = SearchPartyObject;
    type.Base<engine::Behaviour>()
        .Field("minX", &T::minX)
        .Field("maxX", &T::maxX)
        .Field("minY", &T::minY)
        .Field("maxY", &T::maxY)
        .Field("minZ", &T::minZ)
        .Field("maxZ", &T::maxZ)
        .Field("minRotation", &T::minRotation)
        .Field("maxRotation", &T::maxRotation)
        .Field("OnSelect", &T::OnSelect)
        .Field("OnDeselect", &T::OnDeselect)
        .Field("OnConfirm", &T::OnConfirm)
        .Field("OnDeny", &T::OnDeny)
        .Field("OnClose", &T::OnClose)
        .Method("Load", &T::Load)
        .Method("RandomizePosition", &T::RandomizePosition)
        .Method("Select", &T::Select)
        .Method("Deselect", &T::Deselect)
        .Method("Confirm", &T::Confirm)
        .Method("Deny", &T::Deny)
        .Method("Close", &T::Close);
}
