// Plays a letter as a child would: presses the next stroke's start point and drags through its points in
// the expected order to its stop point, a frame per stretch, then lifts the finger.
#pragma once

#include "reading/tracing/TraceableLetter.h"
#include "reading/tracing/TracingStroke.h"
#include "reading/tracing/TracingStrokePoint.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tracing_test {

/// Where the pointer must be for a world point: through the main camera, else the point itself.
inline engine::Vector2 ScreenOf(engine::Vector3 world) {
    if (auto* camera = engine::Camera::Main()) {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

/// The world positions of the next stroke's points from its start point on; empty when all are traced.
inline std::vector<engine::Vector3> NextStrokePath(TraceableLetter& letter) {
    std::vector<engine::Vector3> path;
    TracingStroke* stroke = letter.NextStroke();
    if (!stroke) return path;
    for (const auto& point : stroke->Points()) path.push_back(point->Owner()->GetTransform()->Position());
    if (!stroke->Points().empty() && letter.NextStrokeStartPoint() == stroke->Points().back().Get())
        std::reverse(path.begin(), path.end());
    return path;
}

/// Traces the next stroke in stretches of at most `step` world units; false when there is none.
inline bool TraceNextStroke(testing_support::TestWorld& w, TraceableLetter& letter, float step = 0.1f) {
    const std::vector<engine::Vector3> path = NextStrokePath(letter);
    if (path.empty()) return false;
    w.PressPointer(ScreenOf(path.front()));
    w.Step();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Vector3 a = path[i - 1], b = path[i];
        const int frames = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
        for (int k = 1; k <= frames; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(frames);
            w.MovePointer(ScreenOf({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z}));
            w.Step();
        }
    }
    w.ReleasePointer();
    w.Step();
    return true;
}

} // namespace tracing_test
