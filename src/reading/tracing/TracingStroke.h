// TracingStroke: an ordered chain of points traced from either end, with its trigger area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

class TracingStrokeBounds;
class TracingStrokePoint;

/// Order is kept by visibility: only the point to be reached next is shown (both neighbours at the
/// start of a closed stroke), and a hidden point cannot be reached.
class TracingStroke : public engine::Behaviour {
public:
    engine::Ref<TracingStrokeBounds> bounds;
    bool IsComplete = false;
    bool endpointsOverlap = false;
    engine::Event<TracingStrokePoint*> OnStrokeEndPointPressed;
    /// Carries the last point reached.
    engine::Event<TracingStrokePoint*> OnStrokeSucceeded;
    engine::Event<TracingStroke*> OnStrokeFailed;

    /// Every point below the stroke in scene order, gathered on first use.
    const std::vector<engine::Ref<TracingStrokePoint>>& Points();
    TracingStrokePoint* StartPoint();
    TracingStrokePoint* StopPoint();
    /// At least two points and the first and last closer than 0.1 in the plane.
    bool EndpointsOverlap();

    void Reset();
    /// Whether a press on that point may start this stroke: one of its own points, or the pointer
    /// strictly inside one of its points' radius.
    bool HandleTracingStart(TracingStrokePoint* pressedEndpoint);
    /// Unless complete: resets and raises OnStrokeFailed.
    void Fail();
    /// Marks the stroke traced without raising anything (automatic completion).
    void MarkComplete();

    void Start() override;

private:
    void HandleEndpointPress(TracingStrokePoint* pressed);
    void HandleStrokePointReached(TracingStrokePoint* reached);
    const std::vector<engine::Ref<TracingStrokePoint>>& ExpectedPath();
    static void Show(TracingStrokePoint* point, bool shown);

    std::vector<engine::Ref<TracingStrokePoint>> _points;
    std::vector<engine::Ref<TracingStrokePoint>> _expectedPath;
    int _pointIndex = 0;
    bool gathered_ = false;
    bool started_ = false;
};
