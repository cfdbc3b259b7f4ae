// HearHearLogic: the listening game with the spider. The answer cards stand still until the spider
// lifts them one at a time, each by giving its animator the lifting controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
class PlayableDirector;
} // namespace engine

class HearHearLogic : public engine::Behaviour {
public:
    engine::Ref<engine::PlayableDirector> HearHearIntroAnimationTimeLine;
    /// The controller a card gets when it lifts.
    std::shared_ptr<const engine::AnimatorController> cardPlayableDirector;
    /// Empty: the animators below this object.
    std::vector<engine::Ref<engine::Animator>> cardsAnimators;

    /// Every card loses its controller.
    void Start() override;
    void ActiveTimeLine(bool active);
    /// Only a card without a controller lifts: it gets cardPlayableDirector and the trigger "Lift".
    void LiftCard(engine::Animator* animator);
};
