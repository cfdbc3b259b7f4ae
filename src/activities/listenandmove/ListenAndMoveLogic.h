// ListenAndMoveLogic: the child hears an instruction, picks the named object from a row and drags it to
// the named place of a scene loaded into the activity's canvas. Only the instance's target and
// distractor places show; the target alone accepts the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Canvas;
class SvgImage;
class Transform;
} // namespace engine
namespace ZestLib {
class ImageValue;
class TemplateValue;
class TupleValue;
} // namespace ZestLib

class ImageDragger;
class ListenAndMoveDropspot;
class ListenAndMoveScene;

/// The flow is the scene's: LoadScene once, then per instance Initialize, EnableObjectsClickable, on the
/// right pick DisableAllIncorrectObjectsClickable, HighlightCorrectObject, EnableCorrectObjectsDraggable
/// and EnableLocationsHighlight. Every press and every flight is reported once, however often the
/// operations are called. An instance whose target, object or scene is missing is logged and shows no
/// place.
class ListenAndMoveLogic : public engine::Behaviour {
public:
    /// "Objects" (its item "Object0": the picture to move), "TargetLocation", "DistractorLocations".
    engine::Ref<ZestLib::TupleValue> currentInstanceParams;
    /// One child per object, each with a child "Icon" holding a vector image, a button and a dragger.
    engine::Ref<engine::Transform> objectsParent;
    engine::SceneEvent<> onSelectObjectCorrect;
    engine::SceneEvent<> onSelectObjectIncorrect;
    engine::SceneEvent<> onSelectLocationCorrect;
    engine::SceneEvent<> onSelectLocationIncorrect;
    engine::Ref<engine::Canvas> sceneCanvas;
    engine::Ref<ZestLib::TemplateValue> sceneResource;
    engine::Ref<engine::SceneObject> correctObject;
    engine::Ref<ListenAndMoveDropspot> correctLocation;
    std::vector<engine::Ref<engine::SceneObject>> objects;
    std::vector<engine::Ref<ListenAndMoveDropspot>> dropSpots;
    std::vector<engine::Ref<ListenAndMoveDropspot>> currentLocations;
    engine::Ref<ZestLib::ImageValue> correctIcon;
    engine::Ref<ListenAndMoveScene> scene;

    void LoadScene();
    void Initialize();
    void EnableObjectsClickable(bool enable);
    void DisableAllIncorrectObjectsClickable();
    /// True lights the right object's frame fully; false puts back the alpha it had before.
    void HighlightCorrectObject(bool highlight);
    void EnableCorrectObjectsDraggable(bool enable);
    void EnableLocationsHighlight(bool enable);
    /// The world position of the target place's highlight; the origin without one.
    engine::Vector3 correctHintLocation() const;

    void OnDestroy() override;

private:
    struct Hooked {
        engine::Ref<engine::Button> button;
        engine::Connection click;
    };

    void Pressed(const engine::SceneObject* icon);
    bool ShowsCorrectIcon(const engine::SceneObject* icon) const;
    void HookFlights(ImageDragger* dragger);
    void Unhook();

    std::vector<Hooked> hooked_;
    engine::Ref<ImageDragger> flightDragger_;
    engine::Connection failedFlight_;
    engine::Ref<engine::SvgImage> highlightedFrame_;
    std::optional<float> frameAlpha_;
};
