// ReadingRailroad: a train of cars carrying words or icons rolls along; new cars couple at its end, cars
// reaching the end line leave, and at the counted car a bug rides on the next one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class IntValue;
class StringValue;
} // namespace ZestLib

class ReadingRailroad : public engine::Behaviour {
public:
    static constexpr const char* kIconsOnCars = "IconsOnCars";
    static constexpr const char* kNonAnswer = "nonanswer";
    static constexpr const char* kDisabledColor = "disabled";
    static constexpr int kTipsFromError = 3;

    /// The coupled cars, front first; the scene sets at least the first car.
    std::vector<engine::Ref<engine::SceneObject>> heldCars;
    engine::Ref<engine::SceneObject> TargetText;
    engine::Ref<engine::SceneObject> TargetImage;
    /// Carries the FillHighlight that flashes with a tip.
    engine::Ref<engine::SceneObject> FlashBg;
    /// Parent of the cars.
    engine::Ref<engine::SceneObject> TrainSpawn;
    engine::Ref<ZestLib::StringValue> Mode;
    engine::Ref<ZestLib::IntValue> targetNum;
    engine::Ref<ZestLib::IntValue> CurrNum;

    bool IsImagePromptMode() const;
    bool BugShown() const { return bugShown_; }

    /// Shows the prompt of the mode (the picture, or the text with icons on the cars) and refreshes it.
    void RefreshBinding();
    /// Couples the car behind the last held car by their box widths. With no car held it becomes the first,
    /// at TrainSpawn's origin (a warning).
    void HandleNewTrainCar(engine::SceneObject* car);
    /// At the counted car, once per cleared flag, the next held car carries the bug and stops being an
    /// answer. When there is no next car the flag stays clear (a warning), so a later car can carry it.
    void CheckAndShowBug(engine::SceneObject* CurrCar);
    void DisableCar(engine::Transform* carParent);
    /// From the third error: the tip sound on errorTimes' object and one flash.
    void PlayTips(ZestLib::IntValue* errorTimes);
    void ClearShowFlag() { bugShown_ = false; }
    /// Forgets the car (the end line removes it) and uncouples the car that followed it.
    void RemoveCar(engine::SceneObject* car);

private:
    void PruneCars();

    bool bugShown_ = false;
};
