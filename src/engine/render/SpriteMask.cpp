/*
 * Tracks enabled masks in one process-wide list of non-owning pointers, which OnEnable appends to
 * and OnDisable removes from, and registers the mask's serialized properties.
 */
#include "engine/render/SpriteMask.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<SpriteMask*>& MaskList() {
    static std::vector<SpriteMask*> masks;
    return masks;
}
} // namespace

const std::vector<SpriteMask*>& SpriteMask::EnabledMasks() { return MaskList(); }
// Keeps a destroyed mask from leaving a dangling pointer; erasing one already removed does
// nothing.
SpriteMask::~SpriteMask() { std::erase(MaskList(), this); }
void SpriteMask::OnEnable() { MaskList().push_back(this); }
void SpriteMask::OnDisable() { std::erase(MaskList(), this); }

} // namespace engine

ZS_REFLECT(engine::SpriteMask) {
    using engine::SpriteMask;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Sprite", &SpriteMask::GetSprite, &SpriteMask::SetSprite)
        .SerializedProperty("AlphaCutoff", &SpriteMask::AlphaCutoff, &SpriteMask::SetAlphaCutoff);
}
