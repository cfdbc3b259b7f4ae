// SpriteBacksideSort: a sprite turned round its vertical axis takes another sorting order while its back shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class SpriteBacksideSort : public engine::Behaviour {
public:
    int backSideSortOrder = 0;
    bool isTurnedY = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    /// The back shows for a world yaw strictly between 90 and 270 degrees.
    static bool ShowsBack(float yawDegrees);

    void Start() override;
    void Update() override;

private:
    int _originalSortOrder = 0;
};
