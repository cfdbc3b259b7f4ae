// MissionPrepositionLogic: a scene with drop places is spawned; the child drags a picture to the place a
// preposition names ("in", "on", "under"), which a marker shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <vector>

class Marker;

namespace engine {
class AudioSource;
class Transform;
} // namespace engine

namespace ZestLib {
class AudioValue;
class ListValue;
class Spawner;
class TemplateValue;
class ValueBase;
} // namespace ZestLib

namespace Tessel::Tidbits {
class FitScaleToTarget;
class TweenToTarget;
} // namespace Tessel::Tidbits

class MissionPrepositionLogic : public engine::Behaviour {
public:
    static constexpr const char* kTargetName = "Target(Clone)";
    static constexpr const char* kDragOriginName = "DragOrigin";

    /// Parent of the drop places (DragTargets) and of the Marker.
    engine::Ref<engine::Transform> Positions;
    engine::Ref<ZestLib::TemplateValue> Scene;
    engine::Ref<ZestLib::Spawner> SceneSpawner;
    /// Compared with each place's "TargetParams" by JSON text.
    engine::Ref<ZestLib::ValueBase> DragParams;
    /// Holds the picture: a "Target(Clone)" with a "DragOrigin" child.
    engine::Ref<engine::Transform> CurrentTransform;
    /// The free spot of the correct place, found by Init2.
    engine::Ref<engine::Transform> CorrectPosition;
    engine::Ref<Tessel::Tidbits::FitScaleToTarget> TargetImageScale;
    engine::Ref<ZestLib::AudioValue> SpeechAudioValue;
    engine::Ref<engine::AudioSource> SpeechAudioSource;
    /// The unit's place entries, each with a "position" text.
    engine::Ref<ZestLib::ListValue> TargetList;

    /// The position asked for: the last entry of the list that occurs again later in it; none without a
    /// repeat.
    static std::optional<std::string> AskedPosition(const std::vector<std::string>& positions);

    const std::optional<std::string>& Position() const { return position_; }
    std::string PositionText() const { return position_.value_or(std::string()); }
    Marker* GetMarker() const { return marker_.Get(); }

    void Init();
    void Init2();
    /// Enables the drag origin's 2D box collider.
    void SetTargetDragable(bool dragable);
    /// Puts the object under CorrectPosition at its origin.
    void SetTargetToPosition(engine::Transform* target);
    void MarkersFadeOut();
    void MarkersShown();
    /// Destroys the children of CurrentTransform.
    void DestroyTarget();

private:
    /// The "DragOrigin" of the "Target(Clone)" below CurrentTransform; null (an error logged) when missing.
    engine::Transform* FindDragOrigin(const char* operation);

    engine::Ref<engine::Transform> dragOrigin_;
    engine::Ref<Marker> marker_;
    engine::Ref<Tessel::Tidbits::TweenToTarget> tween_;
    std::vector<std::string> positions_;
    std::optional<std::string> position_;
};
