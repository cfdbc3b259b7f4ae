// LetterTracingManager: loads a letter's template over its place in a line of text and guides the child
// through its strokes (markers, a moving model with a trail, hints again after a wait).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace engine {
class TrailRenderer;
}
namespace ZestLib {
class BoolValue;
class ColorValue;
class StringValue;
} // namespace ZestLib
namespace Tessel::Tidbits {
class MoveAlongPoints;
}
class MatchTextPosition;
class TraceableLetter;
class TracingStrokePoint;

class LetterTracingManager : public engine::Behaviour {
public:
    engine::Ref<ZestLib::StringValue> letter;
    engine::Ref<ZestLib::StringValue> letterType;
    engine::Ref<ZestLib::ColorValue> letterColor;
    engine::Ref<ZestLib::ColorValue> tracingColor;
    engine::Ref<ZestLib::BoolValue> showStrokeEndpoints;
    engine::Ref<ZestLib::BoolValue> showStrokeModel;
    engine::Ref<ZestLib::BoolValue> canInterruptModel;
    engine::Ref<MatchTextPosition> positionMatcher;
    engine::Ref<engine::SceneObject> startSprite;
    engine::Ref<engine::SceneObject> stopSprite;
    engine::Ref<Tessel::Tidbits::MoveAlongPoints> tracingModel;
    engine::Ref<engine::TrailRenderer> tracingModelTrail;
    float timeBeforeReprompt = 5;
    engine::SceneEvent<> onStrokeSucceeded;
    engine::SceneEvent<> onStrokeFailed;

    /// "Traceable_Upper_<c>" for an upper-case first letter, else "Traceable_Lower_<c>"; empty for "".
    static std::string TemplateName(std::string_view letter);

    /// Once until Reset. An empty letter or a template that does not load is logged and leaves the
    /// manager as it was.
    void Initialize();
    void StartNextStroke();
    /// Only once the letter is complete: the letter goes and the markers return.
    void Reset();
    void AutoComplete();
    bool IsComplete() const;

    TraceableLetter* Letter() const { return _traceableLetter.Get(); }
    bool Initialized() const { return _initialized; }
    bool WaitingForUserToStartTracing() const { return _waitingForUserToStartTracing; }

protected:
    void Update() override;

private:
    void ShowUserHints(bool showModel, bool canInterrupt);
    void StartWaiting();
    void StrokeSucceeded();
    void MoveMarker(engine::SceneObject* marker, const TracingStrokePoint* to);
    static bool Flag(const engine::Ref<ZestLib::BoolValue>& value);

    engine::Ref<TraceableLetter> _traceableLetter;
    bool _initialized = false;
    bool _waitingForUserToStartTracing = false;
    float _timeSpentWaiting = 0;
    engine::Vector3 _startSpriteOriginalScale, _startSpriteOriginalPosition;
    engine::Vector3 _stopSpriteOriginalScale, _stopSpriteOriginalPosition;
    bool modelHooked_ = false;
    std::string templateName_;
};
