/*
 * Keeps traced strokes as lists of world-space points and moves them between live trails or line
 * renderers, drawn child objects and JSON. AddStroke and the Set overloads fill the lines, Draw
 * turns them into children, and Save and LoadInternal write and read them. All lines share one set
 * of style fields, so the last trail, renderer or tracing value read decides how each of them is
 * drawn the next time.
 */
#include "reading/tracing/TracingValue.h"

#include "behaviours/setters/LineRendererScale.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ColorValue.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/transform/Transform.h"

#include <memory>

namespace ZestLib {

namespace {

// A missing key or a value that is not a number gives the fallback instead of an exception. The
// fallback also picks the type read: 0.0 asks for a double, 0 for an int.
template <class T>
T Number(const Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<T>() : fallback;
}

} // namespace

void TracingValue::AddStroke(const engine::TrailRenderer* trail, bool drawStroke) {
    if (!trail) return;
    // The style is taken before the points are checked, so even a trail without points changes how
    // the stored lines are drawn next.
    color = trail->StartColor();
    width = trail->WidthMultiplier();
    numCapVertices = trail->NumCapVertices();
    numCornerVertices = trail->NumCornerVertices();
    sortOrder = trail->SortingOrder();
    std::vector<engine::Vector3> points = trail->Positions();
    if (points.empty()) {
        // An empty first line would stop every later Draw.
        engine::Debug::LogWarning("A traced stroke without points is not saved", this);
        return;
    }
    // A segment needs two ends: a lone point p is stored and drawn as {p, p}.
    if (points.size() == 1) points.push_back(points[0]);
    if (drawStroke) DrawLine(points);
    lines.push_back(std::move(points));
}

void TracingValue::Draw() {
    // Returning before the children are destroyed keeps what is on screen, so a Draw after Clear
    // does not wipe the earlier lines.
    if (lines.empty() || lines[0].empty()) return;
    TransformExtensions::DestroyChildren(Owner());
    for (const auto& line : lines) DrawLine(line);
}

void TracingValue::DrawLine(const std::vector<engine::Vector3>& points) {
    engine::SceneObject* object = GetWorld()->CreateObject("Line", Owner());
    // The object sits at the owner's origin and its renderer uses local space, so a drawn line
    // follows later moves of the owner.
    object->GetTransform()->SetLocalPosition({0, 0, 0});
    auto* renderer = object->AddComponent<engine::LineRenderer>();
    renderer->SetUseWorldSpace(false);
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    renderer->SetWidthMultiplier(width);
    renderer->SetNumCornerVertices(numCornerVertices);
    renderer->SetSortingOrder(sortOrder);
    renderer->SetNumCapVertices(numCapVertices);
    renderer->SetStartColor(color);
    renderer->SetEndColor(color);
    std::vector<engine::Vector3> local;
    local.reserve(points.size());
    // The position has to be set before this conversion, which depends on it. For an unrotated,
    // unscaled line object at world (2, 0, 0), the world point (5, 1, 0) becomes (3, 1, 0).
    for (const auto& p : points) local.push_back(object->GetTransform()->InverseTransformPoint(p));
    renderer->SetPositions(local);
    object->AddComponent<Tessel::Tidbits::LineRendererScale>();
}

// Neither Set overload draws; the caller follows with Draw when the lines should appear. A null
// source empties the lines and keeps the style.
void TracingValue::Set(const engine::SceneObject* source) {
    lines.clear();
    if (!source) return;
    for (auto* renderer : source->GetComponentsInChildren<engine::LineRenderer>()) {
        // The end color is enough for lines made by DrawLine, which gives both ends the same one.
        // Each renderer overwrites the style of the one before it.
        color = renderer->EndColor();
        width = renderer->EndWidth();
        numCapVertices = renderer->NumCapVertices();
        numCornerVertices = renderer->NumCornerVertices();
        sortOrder = renderer->SortingOrder();
        std::vector<engine::Vector3> points;
        // Stored points are in world space, so local ones go through the renderer's own transform,
        // the reverse of the step in DrawLine.
        for (const auto& p : renderer->Positions())
            points.push_back(renderer->UseWorldSpace() ? p : renderer->Owner()->GetTransform()->TransformPoint(p));
        lines.push_back(std::move(points));
    }
}

void TracingValue::Set(const CompositeTracing* composite) {
    lines.clear();
    if (!composite) return;
    for (auto* part : composite->Owner()->GetComponentsInChildren<TracingValue>()) {
        // This value may itself sit below the composite. Its lines were just cleared, and insert
        // must not be given iterators into the vector it is growing.
        if (part == this) continue;
        color = part->color;
        width = part->width;
        numCapVertices = part->numCapVertices;
        numCornerVertices = part->numCornerVertices;
        sortOrder = part->sortOrder;
        lines.insert(lines.end(), part->lines.begin(), part->lines.end());
    }
}

Json TracingValue::Save() const {
    Json out = Json::object();
    out["$type"] = "ZestLib.TracingValue";
    out["color"] = ColorValue::ToHex(color);
    out["width"] = ValueJson::FromSingle(width);
    out["numCapVertices"] = numCapVertices;
    out["numCornerVertices"] = numCornerVertices;
    out["sortOrder"] = sortOrder;
    Json texts = Json::array();
    for (const auto& line : lines) {
        Json points = Json::array();
        for (const auto& p : line)
            points.push_back(Json{{"x", ValueJson::FromSingle(p.x)}, {"y", ValueJson::FromSingle(p.y)}, {"z", ValueJson::FromSingle(p.z)}});
        // Each line becomes a string that holds JSON, not a nested array. LoadInternal skips items
        // that are not strings, so both sides must keep this form.
        texts.push_back(points.dump());
    }
    out["lines"] = std::move(texts);
    return out;
}

void TracingValue::LoadInternal(const Json& token, bool) {
    if (!token.is_object()) {
        color = engine::Color::White();
        width = 0;
        numCapVertices = numCornerVertices = sortOrder = 0;
        lines.clear();
    } else {
        std::string text;
        if (auto it = token.find("color"); it != token.end() && it->is_string()) text = it->get<std::string>();
        // The parser is given the form with a leading '#': a stored FF0000FF becomes #FF0000FF,
        // and a text that already has the sign is left alone.
        if (!text.empty() && text[0] != '#') text.insert(text.begin(), '#');
        // A colour text that does not parse reads as white.
        color = ColorValue::ParseHtml(text).value_or(engine::Color::White());
        width = static_cast<float>(Number(token, "width", 0.0));
        numCapVertices = Number(token, "numCapVertices", 0);
        numCornerVertices = Number(token, "numCornerVertices", 0);
        sortOrder = Number(token, "sortOrder", 0);
        // Cleared before the key is looked up, so a token without an array of lines leaves none of
        // the earlier ones behind.
        lines.clear();
        if (auto it = token.find("lines"); it != token.end() && it->is_array()) {
            for (const Json& item : *it) {
                if (!item.is_string()) continue;
                std::string refused;
                const Json points = engine::ParseOutsideJson(item.get_ref<const std::string&>(), "a traced line", &refused);
                std::vector<engine::Vector3> line;
                if (points.is_array())
                    for (const Json& p : points)
                        if (p.is_object())
                            line.push_back({static_cast<float>(Number(p, "x", 0.0)), static_cast<float>(Number(p, "y", 0.0)),
                                            static_cast<float>(Number(p, "z", 0.0))});
                // A text that holds no array still adds an empty line, which keeps the later lines
                // at their index. As the first line it makes Draw return early.
                lines.push_back(std::move(line));
            }
        }
    }
    // This also runs after a reset; with no lines, Draw returns at once and children drawn earlier
    // stay.
    if (drawOnLoad) Draw();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CompositeTracing) { type.Base<engine::Component>(); }

ZS_REFLECT(ZestLib::TracingValue) {
    using ZestLib::TracingValue;
    // The lines have no entry here and travel through Save and LoadInternal instead. The casts on
    // Set choose between its two overloads.
    type.Base<ZestLib::ValueBase>()
        .Field("drawOnLoad", &TracingValue::drawOnLoad)
        .Field("color", &TracingValue::color)
        .Field("width", &TracingValue::width)
        .Field("numCapVertices", &TracingValue::numCapVertices)
        .Field("numCornerVertices", &TracingValue::numCornerVertices)
        .Field("sortOrder", &TracingValue::sortOrder)
        .Method("AddStroke", &TracingValue::AddStroke)
        .Method("Clear", &TracingValue::Clear)
        .Method("Draw", &TracingValue::Draw)
        .Method("Set", static_cast<void (TracingValue::*)(const engine::SceneObject*)>(&TracingValue::Set))
        .Method("Set", static_cast<void (TracingValue::*)(const ZestLib::CompositeTracing*)>(&TracingValue::Set));
}
