/*
 * Switches the first camera's object off while later hijacks are enabled, and keeps one audio
 * listener at the camera's position. Awake registers the first hijack and creates the listener;
 * later hijacks report to the first through Count as they are enabled and disabled. Both
 * references are shared by all instances.
 */
#include "widgets/camera/MainCameraHijack.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "foundation/extensions/SceneObjectExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

engine::Ref<MainCameraHijack>& MainCameraHijack::OriginalRef() {
    static engine::Ref<MainCameraHijack> original;
    return original;
}

engine::Ref<engine::AudioListener>& MainCameraHijack::ListenerRef() {
    static engine::Ref<engine::AudioListener> listener;
    return listener;
}

void MainCameraHijack::Awake() {
    // Also true after the registered hijack has been destroyed, so the next one to wake takes its
    // place.
    if (!OriginalMain()) {
        OriginalRef().Reset(this);
        ListenerRef().Reset(GetWorld()->CreateObject("AudioListener")->AddComponent<engine::AudioListener>());
    }
    if (!Owner()->CompareTag(engine::Camera::kMainTag)) {
        engine::Debug::LogError("A MainCameraHijack was attached to a camera that wasn't tagged as a MainCamera. That can cause "
                                "problems. We've tagged it for you, but that can cause other problems, so be on the lookout.\n" +
                                    ZestLib::TransformExtensions::GetFullPath(Owner()),
                                this);
        Owner()->SetTag(engine::Camera::kMainTag);
    }
    // Only the stand-alone listener hears.
    if (auto* own = GetComponent<engine::AudioListener>(); own && own != StandAloneListener())
        ZestLib::BehaviourExtensions::SmartDestroy(own);
}

void MainCameraHijack::Update() {
    // The listener lives on its own object, so switching a camera off doesn't silence it, but its
    // position must be copied every frame.
    if (engine::AudioListener* listener = StandAloneListener())
        listener->Owner()->GetTransform()->SetPosition(Owner()->GetTransform()->Position());
}

void MainCameraHijack::Count(std::int32_t change) {
    MainCameraHijack* original = OriginalMain();
    // The first hijack never counts itself; otherwise the SetActive below would change the counter
    // again through its own OnEnable and OnDisable. One being destroyed must not be reactivated.
    if (!original || original == this || original->IsDestroying() || original->Owner()->IsDestroying()) return;
    original->activeCounter += change;
    // One later hijack enabled takes the counter from 0 to -1 and the first goes off; disabling it
    // returns to 0 and the first comes back.
    const bool on = original->activeCounter >= 0;
    if (original->Owner()->ActiveSelf() != on) original->Owner()->SetActive(on);
}

ZS_REFLECT(MainCameraHijack) {
    type.Base<engine::Behaviour>().Field("activeCounter", &MainCameraHijack::activeCounter);
}
