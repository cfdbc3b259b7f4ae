// TracingValue: what the child traced (lines of world points with one line style), drawn as line
// renderers and kept as JSON; CompositeTracing gathers several into one.
#pragma once

#include "foundation/values/ValueBase.h"

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class TrailRenderer;
}

namespace ZestLib {

/// Marks an object under which several tracing values are gathered into one.
class CompositeTracing : public engine::Component {};

/// JSON: {"$type": "ZestLib.TracingValue", "color": RRGGBBAA, "width", "numCapVertices",
/// "numCornerVertices", "sortOrder", "lines": [texts, each the JSON array of a line's {"x","y","z"}]}.
/// A token that is not an object resets the value (white, no width, no lines).
class TracingValue : public ValueBase {
public:
    std::vector<std::vector<engine::Vector3>> lines;
    engine::Color color = engine::Color::White();
    float width = 0;
    int numCapVertices = 0;
    int numCornerVertices = 0;
    int sortOrder = 0;
    /// Draw the lines whenever the value is loaded.
    bool drawOnLoad = false;

    /// Takes the trail's style and its points (a single point is doubled); draws the line when asked.
    void AddStroke(const engine::TrailRenderer* trail, bool drawStroke);
    /// Empties the lines; drawn objects stay.
    void Clear() { lines.clear(); }
    /// Replaces the children by one "Line" object per line; nothing when there are no lines or the first
    /// one is empty.
    void Draw();
    /// The lines and style of every line renderer below the object, in world space.
    void Set(const engine::SceneObject* source);
    /// The lines and style of every tracing value below the composite.
    void Set(const CompositeTracing* composite);

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;

private:
    void DrawLine(const std::vector<engine::Vector3>& points);
};

} // namespace ZestLib
