// TraceableLetter: the root of a letter template; its strokes are traced in any order.
#pragma once

#include "reading/tracing/TracingEvents.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class BoxCollider2D;
class TextMesh;
} // namespace engine
namespace ZestLib {
class ColorValue;
class StringValue;
class TracingValue;
} // namespace ZestLib

class TracingDrag;
class TracingStroke;
class TracingStrokePoint;

/// Disabling the component blocks the start of a new stroke (a press still resets that stroke's points).
class TraceableLetter : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> regularTextMesh;
    engine::Ref<engine::TextMesh> dottedTextMesh;
    engine::Ref<TracingDrag> tracingDrag;
    /// Taken from the letter's object (added when missing) when the letter starts.
    engine::Ref<ZestLib::TracingValue> tracing;
    engine::Ref<engine::BoxCollider2D> boundsCollider;
    TracingStrokesEvent onStrokeStarted;
    engine::SceneEvent<> onStrokeSucceeded;
    engine::SceneEvent<> onStrokeFailed;
    engine::SceneEvent<> onTracingSucceeded;
    TracingStrokeEvent onSinglePotentialStrokeRemaining;

    /// The look: "dotted" picks the dotted text, "transparent" hides it, "Fade" halves its alpha
    /// (exact, case included).
    void Initialize(const ZestLib::StringValue* letterValue, const ZestLib::StringValue* textType,
                    const ZestLib::ColorValue* letterColor, const ZestLib::ColorValue* tracingColor);
    void ResetUnfinishedStrokes();
    /// Saves every stroke as traced along its points and marks it complete; raises nothing.
    void AutoComplete();

    /// Every stroke below the letter in scene order, gathered on first use.
    const std::vector<engine::Ref<TracingStroke>>& Strokes();
    const std::vector<engine::Ref<TracingStroke>>& PotentialStrokes() const { return _potentialStrokes; }
    TracingStroke* NextStroke();
    TracingStrokePoint* NextStrokeStartPoint();
    TracingStrokePoint* NextStrokeStopPoint();
    bool IsComplete();

    void Start() override;

private:
    void StartOnce();
    void StrokeEndPointPressed(TracingStrokePoint* point);
    void StrokeFailed(TracingStroke* stroke);
    void StrokeSucceeded(TracingStrokePoint* endPoint);
    void EarlyDragEnd();

    std::vector<engine::Ref<TracingStroke>> _strokes;
    std::vector<engine::Ref<TracingStroke>> _potentialStrokes;
    std::vector<TracingStroke*> raised_; // what onStrokeStarted carries
    bool gathered_ = false;
    bool started_ = false;
};
