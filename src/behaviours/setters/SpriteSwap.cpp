/*
 * Swaps sprites and meshes below an object by matching names against one resource directory.
 * Sprites are matched by the name of the renderer's object, meshes by the name of the mesh in use.
 * What finds no match keeps its present look, and the prefix and suffix forms only build the names
 * for DoSwap.
 */
#include "behaviours/setters/SpriteSwap.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteMeshInstance.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteSheet.h"

#include <map>

void SpriteSwap::DoSwap(const std::string& dirName, const std::string& fileName) {
    // If two sprites of the sheet share a name, emplace keeps the first.
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> byName;
    for (auto& sprite : engine::SpriteSheet::LoadAll(dirName + "/" + fileName)) byName.emplace(sprite->Name(), sprite);
    for (auto* renderer : Owner()->GetComponentsInChildren<engine::SpriteRenderer>())
        if (auto it = byName.find(renderer->Owner()->Name()); it != byName.end()) renderer->SetSprite(it->second);
    for (auto* instance : Owner()->GetComponentsInChildren<engine::SpriteMeshInstance>()) {
        if (!instance->GetMesh()) continue;
        // The key is the mesh now shown, so after a swap the next one searches by the new mesh's
        // name.
        const std::string name = dirName + "/" + instance->GetMesh()->Name();
        if (!engine::Resources::Exists(name, "meshes")) continue;
        if (auto mesh = engine::Resources::Load<engine::Mesh>(name)) instance->SetMesh(std::move(mesh));
    }
}

// With baseName _Side_SpriteSheet the prefix Zize loads Zize/Zize_Side_SpriteSheet.
void SpriteSwap::DoPrefixSwap(const std::string& prefix) { DoSwap(prefix, prefix + baseName); }

void SpriteSwap::DoSuffixSwap(const std::string& suffix) { DoSwap(suffix, baseName + suffix); }

ZS_REFLECT(SpriteSwap) {
    type.Base<engine::Behaviour>()
        .Field("baseName", &SpriteSwap::baseName)
        .Method("DoSwap", &SpriteSwap::DoSwap)
        .Method("DoPrefixSwap", &SpriteSwap::DoPrefixSwap)
        .Method("DoSuffixSwap", &SpriteSwap::DoSuffixSwap);
}
