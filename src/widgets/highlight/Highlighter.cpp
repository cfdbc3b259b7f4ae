/*
 * Builds one-sided band meshes from closed paths, and holds two independent helpers for rounding
 * and for copying components by reflection. A band comes from baking the same path twice, thin and
 * wide, and moving one edge of the wide mesh onto the thin one. The temporary line objects live
 * only inside BakeLoop, and callers receive the mesh together with the matrix it was baked under.
 * CopyComponent relies on the type registry, so only registered members take part.
 */
#include "widgets/highlight/Highlighter.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Members.h"
#include "engine/transform/Transform.h"

#include <exception>

namespace {

// A looped line through the points, baked and destroyed at once; the mesh and where the line sat.
Highlighter::PathMesh BakeLoop(engine::World& world, const std::string& name, const std::vector<engine::Vector3>& points,
                               float width) {
    engine::SceneObject* o = world.CreateObject(name);
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->SetUseWorldSpace(false);
    line->SetLoop(true);
    line->SetWidth(width);
    line->SetPositions(points);
    // The matrix is read while the object still exists. The mesh is owned by the result and
    // outlives the line.
    Highlighter::PathMesh out{std::make_shared<engine::Mesh>(), o->GetTransform()->LocalToWorldMatrix()};
    line->BakeMesh(*out.mesh);
    world.DestroyImmediate(o);
    return out;
}

} // namespace

std::vector<Highlighter::PathMesh> Highlighter::GetMeshesFromLineRenderer(const std::vector<std::vector<engine::Vector3>>& paths,
                                                                          float width, bool outside) {
    std::vector<PathMesh> meshes;
    engine::World& world = *GetWorld();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Both bakes use the same points, so vertex k of one corresponds to vertex k of the other.
        // The thin line stands in for the path itself, and a width of 5 gives a wide line of 0.1.
        const PathMesh thin = BakeLoop(world, "lineRendererBase_" + std::to_string(i), paths[i], 0.01f);
        PathMesh wide = BakeLoop(world, "lineRenderer_" + std::to_string(i), paths[i], width * 0.02f);
        // Every second vertex of the wide band sits on the path, so the band lies on one side of it.
        std::vector<engine::Vector3> vertices = wide.mesh->Vertices();
        const auto& base = thin.mesh->Vertices();
        // Moves vertices 1, 3, 5 and so on for outside, or 0, 2, 4 and so on for inside. The other
        // edge keeps its place, and the double bound protects against meshes of different sizes.
        for (std::size_t k = outside ? 1 : 0; k < vertices.size() && k < base.size(); k += 2) vertices[k] = base[k];
        wide.mesh->SetVertices(vertices);
        std::vector<int> triangles = wide.mesh->Triangles();
        const int n = static_cast<int>(vertices.size());
        // Joins the end of the strip to its first vertex: with 8 vertices it adds 0, 6, 7. Below 3
        // vertices the indices would repeat or turn negative.
        if (n >= 3) triangles.insert(triangles.end(), {0, n - 2, n - 1});
        wide.mesh->SetTriangles(triangles);
        meshes.push_back(std::move(wide));
    }
    return meshes;
}

int Highlighter::DivisibleBy(int number, int divider) {
    // A remainder by zero is undefined, so number comes back unchanged.
    if (divider == 0) return number;
    const int rest = number % divider;
    if (rest == 0) return number;
    // Towards the next multiple above number, whichever the signs.
    const int step = divider < 0 ? -divider : divider;
    // The remainder takes the sign of number. For 7 and 5 it is 2, giving 7 + 3 = 10; for -7 and 5
    // it is -2, giving -7 + 2 = -5.
    return rest > 0 ? number + (step - rest) : number - rest;
}

engine::Component* Highlighter::CopyComponent(const engine::Component& original, engine::SceneObject* destination) {
    using engine::reflect::Value;
    const engine::reflect::Type* type = engine::reflect::Registry::RuntimeType(&original);
    if (!type || !destination) return nullptr;
    std::vector<const engine::Component*> claimed;
    engine::Component* copy = nullptr;
    // Looks for the exact runtime type. There is no break, so the last matching component on
    // destination is the one overwritten.
    for (auto& c : destination->Components())
        if (engine::reflect::Registry::RuntimeType(c.get()) == type) copy = c.get();
    if (!copy) copy = engine::scene::AddOrReuse(destination, type, claimed);
    if (!copy) return nullptr;
    const Value from = Value::FromObject(&original, type);
    Value to = Value::FromObject(copy, type);
    // Climbs from the component's own type through its bases, so inherited members are copied as
    // well. Within one type, fields are set before properties.
    for (const engine::reflect::Type* t = type; t; t = t->Base()) {
        for (const auto* members : {&t->Fields(), &t->Properties()})
            for (const engine::reflect::Member& m : *members) {
                if (m.isStatic || m.event || !m.CanRead() || !m.CanWrite() || m.name == "name") continue;
                // Caught for each member separately, so one that throws is logged and the rest are
                // still copied.
                try {
                    m.Set(to, m.Get(from));
                } catch (const std::exception& e) {
                    engine::Debug::LogWarning("CopyComponent could not copy " + m.name + ": " + e.what(), &original);
                }
            }
    }
    return copy;
}

ZS_REFLECT(Highlighter) {
    using T = Highlighter;
    type.Base<engine::Behaviour>()
        .Field("outsideWidth", &T::outsideWidth)
        .Field("insideWidth", &T::insideWidth)
        .Field("isEnclosedMesh", &T::isEnclosedMesh)
        .Field("SpriteID", &T::SpriteID)
        .Field("wasEditedLater", &T::wasEditedLater)
        .Field("editedLaterNotes", &T::editedLaterNotes)
        .Method("GenerateHighlight", &T::GenerateHighlight);
}
