/*
 * Puts the canvas in camera space at start, then checks each frame whether the main camera has
 * been replaced.
 */
#include "widgets/camera/CanvasCameraSetter.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void CanvasCameraSetter::Start() {
    canvas_.Reset(GetComponent<engine::Canvas>());
    if (!canvas_) return;
    canvas_->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(engine::Camera::Main());
}

void CanvasCameraSetter::Update() {
    engine::Camera* main = engine::Camera::Main();
    // The comparison limits the assignment to frames where the camera really changed.
    if (canvas_ && canvas_->WorldCamera() != main) canvas_->SetWorldCamera(main);
}

ZS_REFLECT(CanvasCameraSetter) { type.Base<engine::Behaviour>(); }
