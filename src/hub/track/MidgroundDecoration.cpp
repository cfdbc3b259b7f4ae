/*
 * Awake gives the object a disabled parallax and a sort order of its own. Update then follows
 * where the object stands across the follow camera's view: entering the band switches the parallax
 * on and raises onAppear, and leaving it destroys the object. The flag nearby carries that state
 * from one update to the next.
 */
#include "hub/track/MidgroundDecoration.h"

#include "hub/track/Parallax.h"
#include "widgets/camera/FollowCameraTag.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"
#include "engine/transform/Transform.h"

int MidgroundDecoration::distinctSortOrder = 0;

namespace {
// Viewport x runs from 0 at the left edge to 1 at the right, so the band reaches a fifth of a view
// beyond both sides.
constexpr float kNearLeft = -0.2f;
constexpr float kNearRight = 1.2f;
constexpr float kRatioX = 0.03f;
constexpr float kRatioY = 0.02f;
} // namespace

void MidgroundDecoration::Awake() {
    Parallax* parallax = GetComponent<Parallax>();
    if (!parallax) parallax = Owner()->AddComponent<Parallax>();
    parallax->ratioX = kRatioX;
    parallax->ratioY = kRatioY;
    parallax->SetEnabled(false);
    parallax_.Reset(parallax);
    auto* group = GetComponent<engine::SortingGroup>();
    if (!group) group = Owner()->AddComponent<engine::SortingGroup>();
    group->SetSortingOrder(distinctSortOrder);
    // The counter wraps, 999 being followed by 0, which keeps the order below kSortOrders.
    distinctSortOrder = (distinctSortOrder + 1) % kSortOrders;
}

void MidgroundDecoration::Place(engine::Vector3 position, engine::Quaternion rotation) {
    Owner()->GetTransform()->SetPositionAndRotation(position, rotation);
}

void MidgroundDecoration::Update() {
    engine::Camera* camera = FollowCameraTag::Camera();
    if (!camera) return;
    const float x = camera->WorldToViewportPoint(Owner()->GetTransform()->Position()).x;
    const bool near = kNearLeft < x && x < kNearRight;
    // Acting on the change alone raises onAppear once, and an object placed far ahead is not
    // destroyed before it has come near.
    if (near && !nearby) {
        nearby = true;
        if (Parallax* p = parallax_.Get()) p->SetEnabled(true);
        ZestLib::EventExtensions::SafeInvoke(onAppear);
    } else if (!near && nearby) {
        nearby = false;
        if (Parallax* p = parallax_.Get()) p->SetEnabled(false);
        GetWorld()->Destroy(Owner());
    }
}

ZS_REFLECT(MidgroundDecoration) {
    using T = MidgroundDecoration;
    type.Base<engine::Behaviour>()
        .Field("frequency", &T::frequency)
        .Field("onAppear", &T::onAppear)
        .Field("nearby", &T::nearby)
        .StaticField("distinctSortOrder", &T::distinctSortOrder)
        .Method("Place", &T::Place);
}
