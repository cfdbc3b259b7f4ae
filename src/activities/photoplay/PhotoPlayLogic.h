// PhotoPlayLogic: picture cards on a background drawn at random; the child picks them one at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <memory>
#include <vector>

/// Each card under `cardRoot` carries a Clickable and a Task, with a TweenToPoint and an animator below it.
class PhotoPlayLogic : public engine::Behaviour {
public:
    static constexpr float kDepthStep = 0.1f;

    engine::SceneEvent<> onSelectItem;
    /// The card picked last.
    engine::Ref<engine::Transform> currentSelected;
    engine::Ref<engine::Transform> cardRoot;
    std::vector<std::shared_ptr<engine::Sprite>> backgroundSprites;
    engine::Ref<engine::SpriteRenderer> bg;

    /// The background shows one of backgroundSprites, drawn at random (kept, with a warning, when none).
    void Init();
    /// The card is picked: onSelectItem, and its tween starts just in front of it.
    void Select(engine::Transform* card);
    /// False: no card is clickable; true: those whose task is not complete.
    void SetClickable(bool clickable);
    /// The picked card's tween starts just behind it and its animator fades it in.
    void FadeInLastCard();
};
