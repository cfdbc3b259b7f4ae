// MatchTextPosition: moves (and scales) an object so that its 2D collider sits over a substring of a UI text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"

#include <string>

/// The search is case-sensitive from `startIndex`; a substring not found there aligns with the whole
/// text, and a start outside 0 to the text's length changes nothing.
class MatchTextPosition : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textToMatch;
    std::string substringToMatch;
    int startIndex = -1;
    engine::Ref<engine::Collider2D> colliderToAlign;
    engine::Ref<engine::Transform> transformToManipulate;
    bool matchScale = true;
    bool synchronize = false;

    void Refresh();
    void SetSynchronize(bool value) { synchronize = value; }

    void Update() override {
        if (synchronize) Refresh();
    }
};
