// SortItOutLogic: the sorting game's bookkeeping: two named categories with their spoken names, a row of
// slots per category filled in order, the hint's end at the slot where the offered picture belongs, and
// the drag events of each picture's origin relayed to the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class AudioValue;
class ListValue;
class MachineState;
class StringValue;
} // namespace ZestLib

namespace Tessel::Tidbits {
class TweenToPoint;
}

/// Bindings read the current-category properties every frame: a category that is neither name gives none
/// and is logged once for each such text, never thrown out of a frame.
class SortItOutLogic : public engine::Behaviour {
public:
    static constexpr const char* kNoCategory = "The current item did not match either of the categories.";

    engine::Ref<ZestLib::StringValue> category1Name, category2Name;
    engine::Ref<ZestLib::AudioValue> category1AudioSingular, category1AudioArticulated, category1AudioPlural;
    engine::Ref<ZestLib::AudioValue> category2AudioSingular, category2AudioArticulated, category2AudioPlural;
    /// One child object per picture.
    engine::Ref<ZestLib::ListValue> questionSet1;
    engine::Ref<ZestLib::StringValue> currentItemCategory;
    engine::SceneEvent<> onItemIsNewCategory;
    engine::SceneEvent<> onItemSortedCorrectly;
    engine::SceneEvent<> onDragStarted;
    engine::SceneEvent<> onDragEndedUnsuccessfully;
    /// One child per slot, in filling order.
    engine::Ref<engine::Transform> category1SlotsParent, category2SlotsParent;
    engine::Ref<Tessel::Tidbits::TweenToPoint> dragHint;
    std::vector<engine::Ref<ZestLib::MachineState>> dragStates;
    int category1SlotIndex = 0, category2SlotIndex = 0;
    std::optional<std::string> _lastCategory;
    int _loadedQuestionCounter = 0;
    engine::Ref<engine::SceneObject> _currentDragObject;

    bool IsCategory1() const;
    bool IsCategory2() const;
    /// The slot at the category's index; none (logged, naming the parent) for a missing or empty row.
    engine::Transform* category1CurrentSlot() const;
    engine::Transform* category2CurrentSlot() const;
    /// Category 1's current slot when IsCategory1, else category 2's.
    engine::Transform* currentDragTargetLocation() const;
    bool IsDragState() const;
    /// The counter is a multiple of half the pictures; with no half, only while nothing was offered.
    bool IsQuestionSet1AtBorder() const;
    std::string CurrentCategoryName() const;
    ZestLib::AudioValue* CurrentCategoryAudioSingular() const;
    ZestLib::AudioValue* CurrentCategoryAudioArticulated() const;
    ZestLib::AudioValue* CurrentCategoryAudioPlural() const;

    /// After the scene loaded the next picture's category: tells a new category, counts the picture and
    /// points the hint at its slot.
    void HandleNextQuestionLoaded();
    /// Remembers the picture's drag object and listens to its origin (once per origin).
    void HandleNewDragObject(engine::SceneObject* dragObject);
    /// Puts the dropped picture into the next slot of its category (category 2 unless it names category
    /// 1), destroys its drag object and raises onItemSortedCorrectly.
    void HandleItemSorted();

private:
    /// 1 or 2 for the offered picture; 0 (logged once per text) for neither.
    int CurrentCategory() const;
    engine::Transform* SlotOf(int category) const;

    std::vector<engine::ObjectId> listenedOrigins_;
    mutable std::optional<std::string> reportedCategory_;
};
