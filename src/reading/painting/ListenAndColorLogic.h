// ListenAndColorLogic: the child hears "colour the lamp blue", picks the colour on a panel, then the
// object in a room; the right object takes the colour. The room is a template with one target per
// location; each turn's question has the targets as its answers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}
namespace ZestLib {
class Answer;
class ImageValue;
class ListValue;
class Question;
class TemplateValue;
} // namespace ZestLib
namespace Tessel::Tidbits {
class ColorHolder;
}

class ListenAndColorScene;
class ListenAndColorTargetObject;

/// The flow is the scene's: Init once, then per turn InitNextQuestion, the hints, and the question's
/// answers. A turn whose colour or location names nothing is logged; it then colours nothing and its
/// hints do nothing.
class ListenAndColorLogic : public engine::Behaviour {
public:
    /// One child per colour, named by it: a ColorHolder, a TweenToPoint (on it or below it), a child
    /// "Face" with a sprite and a particle effect below it.
    engine::Ref<engine::SceneObject> colorPanel;
    /// "Params/TargetLocation", "Params/TargetColor", "TargetColorHolder" and SimpleCounters.
    engine::Ref<engine::SceneObject> currentArguments;
    engine::Ref<engine::SceneObject> roomRoot;
    engine::Ref<ZestLib::TemplateValue> sceneTemplate;
    /// Shown on every target; without a picture each target keeps its own.
    engine::Ref<ZestLib::ImageValue> targetImage;
    /// Every turn, each with a StringValue "TargetLocation".
    engine::Ref<ZestLib::ListValue> questions;
    engine::Ref<ZestLib::Question> currentQuestion;
    engine::Ref<engine::SceneObject> _correctColorTran;
    engine::Ref<ListenAndColorTargetObject> _correctTarget;
    engine::Ref<ListenAndColorScene> _scene;
    engine::Ref<Tessel::Tidbits::ColorHolder> targetColorHolder;

    /// Shuffles the colours in the teacher menu, makes the room and listens to the question's right
    /// answers (once, however often it is called).
    void Init();
    void InitNextQuestion();
    void SetTargetColor(ZestLib::Answer* answer);
    void HighlightCorrectColor(bool flag);
    void HighlightCorrectTarget(bool flag);
    /// Lifts the turn's colour and shows its face, or puts it back.
    void SelectStatueCorrectColor(bool flag);
    /// The content check on a room made for it and removed at once.
    bool IsValid(const std::string& context);

    void OnDestroy() override;

private:
    void ShuffleColors();
    /// The room under roomRoot, initialised with the turns' locations; null, logged, without a template.
    ListenAndColorScene* MakeRoom();
    std::vector<std::string> Locations() const;

    engine::Ref<ZestLib::Question> subscribed_;
    engine::Connection onCorrect_;
};
