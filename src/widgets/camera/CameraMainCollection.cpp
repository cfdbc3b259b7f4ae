/*
 * Moves a screen-space camera canvas over to the main camera on waking; other render modes, or no
 * main camera, leave it untouched.
 */
#include "widgets/camera/CameraMainCollection.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

void CameraMainCollection::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    engine::Camera* main = engine::Camera::Main();
    if (!canvas || canvas->RenderMode() != engine::CanvasRenderMode::ScreenSpaceCamera || !main) return;
    engine::Camera* own = canvas->WorldCamera();
    // The camera's whole object goes, so the main camera must be excluded.
    if (own && own != main) GetWorld()->Destroy(own->Owner());
    canvas->SetWorldCamera(main);
}

ZS_REFLECT(CameraMainCollection) { type.Base<engine::Behaviour>(); }
