// A letter built in code for the tracing tests: strokes of points 0.25 apart with radius 0.1, each in a
// box area, played by a scripted finger (no camera: screen points are world points).
#pragma once

#include "reading/tracing/TraceableLetter.h"
#include "reading/tracing/TracingDrag.h"
#include "reading/tracing/TracingStroke.h"
#include "reading/tracing/TracingStrokeBounds.h"
#include "reading/tracing/TracingStrokePoint.h"
#include "reading/tracing/TracingValue.h"

#include "engine/physics/Colliders2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tracing_test {

using engine::Vector2;

/// Points every `spacing` along the polyline through the corners (the last corner included).
inline std::vector<Vector2> Along(const std::vector<Vector2>& corners, float spacing = 0.25f) {
    std::vector<Vector2> out{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector2 a = corners[i - 1], b = corners[i];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, static_cast<int>(std::lround(length / spacing)));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

struct Letter {
    testing_support::TestWorld& w;
    engine::SceneObject* root;
    TraceableLetter* letter;
    TracingDrag* drag;
    Vector2 at; // where the finger is

    explicit Letter(testing_support::TestWorld& world) : w(world) {
        root = w.Create("Letter");
        auto* dragObject = w.Create("Drag", root);
        auto* trail = dragObject->AddComponent<engine::TrailRenderer>();
        trail->SetTime(1000);
        trail->SetMinVertexDistance(0.01f);
        auto* circle = dragObject->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.02f);
        circle->SetIsTrigger(true);
        drag = dragObject->AddComponent<TracingDrag>();
        dragObject->SetActive(false);
        letter = root->AddComponent<TraceableLetter>();
        letter->tracingDrag.Reset(drag);
    }

    /// Must be called before the first Step (strokes are gathered on first use).
    TracingStroke* AddStroke(const char* name, const std::vector<Vector2>& points, float margin = 0.3f) {
        auto* object = w.Create(name, root);
        auto* stroke = object->AddComponent<TracingStroke>();
        float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
        for (const Vector2& p : points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            auto* point = w.Create("Point", object);
            // Nearer the camera than the area, so a press finds the point.
            point->GetTransform()->SetLocalPosition({p.x, p.y, -0.01f});
            auto* c = point->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(0.1f);
            c->SetIsTrigger(true);
            point->AddComponent<TracingStrokePoint>();
        }
        auto* area = object->AddComponent<engine::BoxCollider2D>();
        area->SetIsTrigger(true);
        area->SetOffset({(x0 + x1) / 2, (y0 + y1) / 2});
        area->SetSize({x1 - x0 + 2 * margin, y1 - y0 + 2 * margin});
        stroke->bounds.Reset(object->AddComponent<TracingStrokeBounds>());
        return stroke;
    }

    void Press(Vector2 p) {
        at = p;
        w.PressPointer(p);
        w.Step();
    }
    /// Moves the held finger to `to` in stretches of at most `step` units, a frame each.
    void DragTo(Vector2 to, float step = 0.5f) {
        const Vector2 from = at;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int frames = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 1; k <= frames; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(frames);
            at = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            w.MovePointer(at);
            w.Step();
        }
    }
    /// Presses the first point and drags through the others.
    void Trace(const std::vector<Vector2>& path, float step = 0.5f) {
        Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) DragTo(path[i], step);
    }
    void Lift() {
        w.ReleasePointer();
        w.Steps(2);
    }

    static std::vector<bool> Shown(TracingStroke* stroke) {
        std::vector<bool> out;
        for (const auto& p : stroke->Points()) out.push_back(p->Owner()->ActiveSelf());
        return out;
    }
};

} // namespace tracing_test
