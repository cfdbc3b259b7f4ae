// Scene and template files: one JSON format; loading (with problems reported and skipped) and saving.
//
//   {"objects": [{"id": 1, "name": "Root", "active": true, "tag": "Untagged", "layer": 0,
//                 "transform": {<fields of the Transform component>},
//                 "components": [{"id": 2, "type": "ZestLib.Counter", "enabled": true,
//                                 "fields": {"count": 3, "target": {"$ref": 1},
//                                            "onChanged": [{"target": {"$ref": 1}, "component": "ZestLib.Counter",
//                                                           "method": "SetCount", "mode": "static",
//                                                           "argumentType": "int", "argument": 5}]}}],
//                 "children": [...]}]}
//
// "$ref" names the id of an object or component of the same file. A listener's mode is "none", "static"
// (its "argument", read as "argumentType" when given) or "dynamic" (the event's own argument).
#pragma once

#include "engine/core/World.h"
#include "engine/reflect/Json.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

struct LoadReport {
    std::vector<SceneObject*> roots;
    /// One line per problem: "<file>: <object path>: <what>". Each is also logged as an error.
    std::vector<std::string> problems;
};

/// Builds a document's objects under `parent` (nullptr: as roots of the active scene). Awake and OnEnable
/// run once the whole document is built, so every Awake finds every object and field of the load.
LoadReport LoadDocument(World& world, const Json& document, std::string_view file, SceneObject* parent = nullptr);
/// The same from text; text that is not JSON is one problem and builds nothing.
LoadReport LoadDocumentText(World& world, std::string_view text, std::string_view file, SceneObject* parent = nullptr);

/// The document of these subtrees; references to objects outside them are written as null.
Json SaveDocument(std::span<SceneObject* const> roots);
Json SaveScene(const Scene& scene);

/// Whether the scene's text can be read.
bool CanReadScene(std::string_view name);
/// Single mode load (World::LoadScene): the scene file replaces every scene but the persistent one.
/// Traces "scene loaded: <name>". nullptr (old scene kept) when the file cannot be read or parsed.
Scene* LoadSceneSingle(World& world, std::string_view name);

/// A template file's first root, built under `parent`, named with "(Clone)"; nullptr when missing.
SceneObject* InstantiateTemplate(World& world, std::string_view name, SceneObject* parent = nullptr);

} // namespace engine::scene
