// SortItOutLogicOld: the sorting game's other layout: ten target positions alternating between a left
// (even index) and a right (odd index) category, word questions (the first six) and phrase questions,
// target copies made for each question, a drag the scene may complete for the child, and honey for a
// phrase solved without that help.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class HoneyCombSource;

namespace engine {
class AudioSource;
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class AudioValue;
class Clickable;
class DragItem;
class DragOrigin;
class DragTarget;
class ListIterator;
} // namespace ZestLib

namespace Tessel::Tidbits {
class EventSwitch;
}

/// The lists are checked once at start (one error names every short one); an operation that reaches past
/// a list, or finds a needed piece unset, logs and does nothing.
class SortItOutLogicOld : public engine::Behaviour {
public:
    static constexpr int kPositions = 10, kTargets = 2, kClips = 5, kSources = 4;
    /// Questions from this index on are phrases.
    static constexpr int kFirstPhrase = 6;

    std::vector<engine::Ref<engine::Transform>> TargetPositions;
    engine::Ref<ZestLib::ListIterator> CurrentQuestion;
    /// 0 the left target, 1 the right one, copied for each question.
    std::vector<engine::Ref<ZestLib::DragTarget>> DragTargets;
    engine::Ref<engine::Transform> Center;
    engine::Ref<Tessel::Tidbits::EventSwitch> LeftOrRight;
    engine::Ref<Tessel::Tidbits::EventSwitch> Order;
    /// By index: 0 and 1 (players 0 and 1, and player 2 by side), 3 and 4 (player 3 by side); 2 unused.
    std::vector<engine::Ref<ZestLib::AudioValue>> TargetAudios;
    std::vector<engine::Ref<engine::AudioSource>> TargetAudioSources;
    /// 0 the left parent, 1 the right parent of target copies.
    std::vector<engine::Ref<engine::Transform>> DragTargetParents;
    engine::Ref<HoneyCombSource> HoneyReward;
    /// Set when the scene completed the current question's drag for the child.
    bool incorrectTimesOverTwo = false;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<ZestLib::DragOrigin> dragOrigin;
    engine::Ref<ZestLib::DragItem> dragItem;
    engine::Ref<engine::SceneObject> template_;
    engine::Ref<ZestLib::Clickable> leftClickable, rightClickable;

    /// The current question's index (-1 without an iterator).
    int index() const;
    bool IsPhrase() const { return index() >= kFirstPhrase; }
    engine::Transform* GetCurrentTargetPosition() const;
    /// LeftOrRight to its second event for an odd index, its first for an even one.
    void InstructHighLight();
    /// For a phrase question: HighlightTarget.
    void SetInstructItem();
    /// Turns on the outlines of the five positions of the question's side.
    void HighlightTarget();
    /// Player 0 gets clip 0, player 1 clip 1, player 3 clip 4 (odd) or 3 (even), each loaded first.
    void SetAudios();
    /// Makes the question's target copies and picks its clickables and its current target.
    void SetDragTArgetEnable();
    void SetTargetClickable(bool clickable);
    /// Completes the drag for the child: a copy of the picture dropped on the current target copy.
    void SetDragComplete();
    /// Honey for a phrase question the child solved alone.
    void SendHoneyReward();
    /// Puts the item under the current position while that holds no picture (a DragItem) yet.
    void SetDragItemParent(engine::Transform* item);
    void DestroyDragItem();
    void DestroyDragTarget(engine::Transform* parent);
    void SetDragItemHighlight(engine::Transform* item);
    void SetDragItemStopHighlight(engine::Transform* item);

protected:
    void Start() override;

private:
    /// The target copied under its side's parent; null, logged, when either is missing.
    engine::SceneObject* CopyTarget(int side);
    void SetOutlines(engine::Transform* under, bool on);
};
