/*
 * Leads one stroke from a press on an end, through its points in order, to success or failure.
 * Start subscribes to the points and bounds and then calls Reset, which shows only the ends. A
 * press fixes the direction in _expectedPath, and each point reached afterwards hides itself,
 * shows its successor and moves _pointIndex on. Completion rests on the Entered flags of the
 * points rather than on the index, and leaving the bounds puts everything back.
 */
#include "reading/tracing/TracingStroke.h"

#include "reading/tracing/TracingDrag.h"
#include "reading/tracing/TracingStrokeBounds.h"
#include "reading/tracing/TracingStrokePoint.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kClosedDistance = 0.1f;

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) {
    // Depth is left out, so points at different z still count as close.
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

const std::vector<engine::Ref<TracingStrokePoint>>& TracingStroke::Points() {
    if (!gathered_) {
        gathered_ = true;
        for (auto* point : Owner()->GetComponentsInChildren<TracingStrokePoint>(true)) _points.emplace_back(point);
    }
    return _points;
}

const std::vector<engine::Ref<TracingStrokePoint>>& TracingStroke::ExpectedPath() {
    // Until an end is pressed the path is the scene order, so StartPoint and StopPoint give the
    // first and last point; a press on the last one swaps them.
    return _expectedPath.empty() ? Points() : _expectedPath;
}

TracingStrokePoint* TracingStroke::StartPoint() {
    const auto& path = ExpectedPath();
    return path.empty() ? nullptr : path.front().Get();
}

TracingStrokePoint* TracingStroke::StopPoint() {
    const auto& path = ExpectedPath();
    return path.empty() ? nullptr : path.back().Get();
}

bool TracingStroke::EndpointsOverlap() {
    const auto& points = Points();
    if (points.size() < 2 || !points.front() || !points.back()) return false;
    return PlaneDistance(points.front()->Owner()->GetTransform()->Position(), points.back()->Owner()->GetTransform()->Position()) <
           kClosedDistance;
}

void TracingStroke::Show(TracingStrokePoint* point, bool shown) {
    if (point) point->Owner()->SetActive(shown);
}

void TracingStroke::Start() {
    // The letter calls Start by hand when it gathers strokes. Without the guard a later call would
    // subscribe again and each point would advance the index twice.
    if (started_) return;
    started_ = true;
    // Must be known before Reset below, which uses it to choose the ends to show.
    endpointsOverlap = EndpointsOverlap();
    if (Points().empty()) engine::Debug::LogError("A tracing stroke has no points; it counts as traced", this);
    for (const auto& ref : Points()) {
        TracingStrokePoint* point = ref.Get();
        if (!point) continue;
        point->OnPress.Add(this, [this](TracingStrokePoint* p) { HandleEndpointPress(p); });
        point->StrokePointReached.Add(this, [this](TracingStrokePoint* p) { HandleStrokePointReached(p); });
    }
    if (auto* b = bounds.Get()) b->OnTracingBoundsExceeded.Add(this, [this] { Fail(); });
    Reset();
}

void TracingStroke::Reset() {
    engine::Debug::Log("Resetting", this);
    _expectedPath.clear();
    const auto& points = Points();
    for (const auto& ref : points) Show(ref.Get(), ref && ref->IsEndpoint());
    // On a closed stroke the last point lies on the first, so only the first is left to be
    // pressed.
    if (endpointsOverlap && !points.empty()) Show(points.back().Get(), false);
    _pointIndex = 0;
    // A stroke without points has nothing to trace.
    IsComplete = points.empty();
    Owner()->SetActive(!IsComplete);
    for (const auto& ref : points)
        if (ref) ref->Reset();
}

void TracingStroke::HandleEndpointPress(TracingStrokePoint* pressed) {
    if (IsComplete || !pressed) return;
    const auto& points = Points();
    for (const auto& ref : points) Show(ref.Get(), ref.Get() == pressed);
    // With points A, B, C, a press on C gives the path C, B, A. The direction is set before the
    // event below, whose listener starts the drag.
    if (points.front().Get() == pressed) {
        _expectedPath = points;
    } else if (points.back().Get() == pressed) {
        _expectedPath.assign(points.rbegin(), points.rend());
    }
    OnStrokeEndPointPressed.Raise(pressed);
}

bool TracingStroke::HandleTracingStart(TracingStrokePoint* pressedEndpoint) {
    if (IsComplete) return false;
    const auto& points = Points();
    if (std::any_of(points.begin(), points.end(), [&](const auto& ref) { return ref.Get() == pressedEndpoint; })) return true;
    const engine::Vector3 pointer = TracingDrag::PointerWorldPosition(0);
    return std::any_of(points.begin(), points.end(), [&](const auto& ref) {
        // This lets in strokes that merely pass under the pointer. Hidden points count too, and
        // with a radius of 0.3 a distance of 0.25 is accepted but 0.3 is not.
        return ref && PlaneDistance(pointer, ref->Owner()->GetTransform()->Position()) < ref->Radius();
    });
}

void TracingStroke::HandleStrokePointReached(TracingStrokePoint* reached) {
    if (endpointsOverlap) {
        // The second point reached settles the direction of a closed stroke. With P0 to P4, P1 and
        // P3 are both shown after P0; reaching P3, at place 3, turns the path into P4, P3, P2, P1,
        // P0, so index 1 is P3 again.
        if (_pointIndex == 1) {
            const auto& path = ExpectedPath();
            const auto at = std::find_if(path.begin(), path.end(), [&](const auto& ref) { return ref.Get() == reached; });
            if (at != path.end() && at - path.begin() > 1) {
                std::vector<engine::Ref<TracingStrokePoint>> reversed(path.rbegin(), path.rend());
                _expectedPath = std::move(reversed);
            }
        }
        // After such a turn the path ends at P0, entered at the start, while P4 may not have been
        // entered yet. Showing what is left lets it be reached; hidden, it would block completion.
        if (static_cast<int>(ExpectedPath().size()) == _pointIndex + 1)
            for (const auto& ref : Points()) Show(ref.Get(), ref && !ref->Entered);
    }
    // Fetched again because the turn above may have replaced the path.
    const auto& path = ExpectedPath();
    const int n = static_cast<int>(path.size());
    if (_pointIndex < n) Show(path[static_cast<std::size_t>(_pointIndex)].Get(), false);
    ++_pointIndex;
    if (_pointIndex < n) {
        Show(path[static_cast<std::size_t>(_pointIndex)].Get(), true);
        // Either way round a closed stroke.
        if (endpointsOverlap && _pointIndex == 1) Show(path[static_cast<std::size_t>(n - 2)].Get(), true);
    }
    if (IsComplete) return;
    const auto& points = Points();
    const bool all = std::all_of(points.begin(), points.end(), [](const auto& ref) { return !ref || ref->Entered; });
    if (all && !OnStrokeSucceeded.Empty()) {
        // Set before the event is raised, since the letter checks in its handler whether all
        // strokes are complete.
        IsComplete = true;
        Owner()->SetActive(false);
        OnStrokeSucceeded.Raise(reached);
    }
}

void TracingStroke::Fail() {
    if (IsComplete) return;
    // The stroke is back at its start before listeners hear of the failure, so they can press on
    // or reset it again.
    Reset();
    OnStrokeFailed.Raise(this);
}

void TracingStroke::MarkComplete() {
    IsComplete = true;
    Owner()->SetActive(false);
}

ZS_REFLECT(TracingStroke) {
    type.Base<engine::Behaviour>()
        .Field("bounds", &TracingStroke::bounds)
        .Field("IsComplete", &TracingStroke::IsComplete)
        .Method("Reset", &TracingStroke::Reset);
}
