#include "widgets/drag/DragPress.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"

namespace Tessel::Tidbits {

std::optional<engine::Vector3> DragPress::PointerWorldPoint() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vector2 mouse = engine::Input::MousePosition();
    return camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
}

} // namespace Tessel::Tidbits
