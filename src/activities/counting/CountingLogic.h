// CountingLogic: the counting activity: number cards grow in at their spots one after another, a finger
// points at the card to count, the number displays light up in turn, and the first correct answer gives honey.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

#include <vector>

class HoneyCombSource;

namespace engine {
class Transform;
}

namespace ZestLib {
class IntValue;
class ListValue;
class StringValue;
} // namespace ZestLib

namespace Tessel::Tidbits {
class ColorHolder;
class ColorSetter;
} // namespace Tessel::Tidbits

/// A thin scene (fewer colours, cards, spots or items than the activity uses) is logged and played with
/// what is there.
class CountingLogic : public engine::Behaviour {
public:
    static constexpr int kColors = 5;
    static constexpr int kCards = 3;
    static constexpr int kSecondItems = 4;
    static constexpr double kCardSeconds = 0.2;
    static constexpr double kDisplaySeconds = 1.1;

    engine::Ref<ZestLib::StringValue> FirstCurrentString;
    /// The first five children carry ColorHolders; child 1 is the displays' normal colour.
    engine::Ref<engine::Transform> Colors;
    engine::Ref<ZestLib::ListValue> FirstCurrentNumbers, FirstNumberList;
    engine::Ref<engine::Transform> FirstNumberContain;
    engine::Ref<ZestLib::ListValue> SecondCurrentNumbers, SecondNumberList;
    engine::Ref<engine::Transform> SecondNumberContain;
    engine::Ref<engine::Transform> SecondTargetCard;
    engine::Ref<engine::Transform> TargetPosition;
    engine::Ref<engine::Transform> Finger;
    engine::Ref<ZestLib::IntValue> CorrectTimes;
    engine::Ref<HoneyCombSource> HonerAward;
    /// The displays' pictures and texts, in display order; with unequal lengths the shorter counts.
    std::vector<engine::Ref<Tessel::Tidbits::ColorSetter>> DisplayImageColorSetter, DisplayTextColorSetter;

    engine::Color RandomColor() const;
    bool IsShow() const { return isShow_; }

    void SetNumberImageClickable(bool isClickable);
    void SetFirstNumberList();
    void SetSecondNumberList();
    /// Honey only for the first correct answer.
    void SetHoneyAward(engine::Transform* from);
    void ShowNumbers();
    void DestroyNumbers(engine::Transform* parent);
    /// Plays once per scene.
    void Display();

private:
    Tessel::Tidbits::ColorHolder* ColorAt(int index) const;
    engine::Routine GrowCards(int count);
    engine::Routine LightDisplays();

    bool isShow_ = false;
};
