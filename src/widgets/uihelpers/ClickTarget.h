// ClickTarget: a press on its object raises onClick when the conditions on its children are met, else onClickIncorrect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/events/EventHandlers.h"

/// Its conditions are the ConditionBase components on its active immediate children: begun when it is
/// enabled, ended when it is disabled. A press raises onClickIncorrect when there is at least one condition
/// and not all are met; otherwise (all met, or none) onClick.
class ClickTarget : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    engine::SceneEvent<> onClick;
    engine::SceneEvent<> onClickIncorrect;

    void OnPointerDown(engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
