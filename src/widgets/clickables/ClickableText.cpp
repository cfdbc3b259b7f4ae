/*
 * Finds which word of a text was pressed and reports its index and bounds. OnPointerDown builds a
 * world ray from the screen point, brings it into the text's local space and passes it to
 * FindWord, which tests the words in reading order and stops at the first hit. The index counts
 * words, not characters, and a title with its surname counts as one.
 */
#include "widgets/clickables/ClickableText.h"

#include "foundation/extensions/VectorExtensions.h"
#include "foundation/helpers/TextExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/events/PointerEventData.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZestLib {
namespace {

// Slab test; a flat box (no depth) is hit where the ray crosses its plane inside it.
bool Intersects(const engine::Bounds& b, const engine::Ray& ray) {
    // Keeps the stretch of the ray that lies within all axes so far. A flat box at z 0 met from z
    // -10 by a unit ray along z has enter and exit both 10, which still counts as a hit.
    const engine::Vector3 min = b.Min(), max = b.Max();
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this pair of faces can't be divided by d; it either lies between them
        // throughout or misses.
        if (std::fabs(d) < 1e-12f) {
            if (o < min[i] || o > max[i]) return false;
            continue;
        }
        float a = (min[i] - o) / d, c = (max[i] - o) / d;
        // A negative direction meets the far face first.
        if (a > c) std::swap(a, c);
        enter = std::max(enter, a);
        exit = std::min(exit, c);
        if (enter > exit) return false;
    }
    // A negative exit means the whole box lies behind the origin; an origin inside the box still
    // hits.
    return exit >= 0;
}

bool IsTitle(const std::u32string& s, int i) {
    // Matches "Mr. " or "Ms. " and needs a character after the space, which also keeps the reads
    // below in range; "Mrs." doesn't match.
    if (i + 4 >= static_cast<int>(s.size()) || s[i] != U'M') return false;
    return (s[i + 1] == U'r' || s[i + 1] == U's') && s[i + 2] == U'.' && s[i + 3] == U' ';
}

} // namespace

// In "Mr. Fox ran", "Mr" is word 0, "Fox" is passed over without a number and "ran" is word 1.
TextClickData ClickableText::FindWord(const TextGlyphs& text, const engine::Ray& localRay) {
    const std::u32string& s = text.codePoints;
    int counter = -1;
    bool join = false;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const bool starts = CharExtensions::IsWordCharacter(s[i]) && (i == 0 || !CharExtensions::IsWordCharacter(s[i - 1]));
        if (!starts) continue;
        if (join) { // the surname after a title: part of the title's word
            join = false;
            continue;
        }
        ++counter;
        const engine::Bounds bounds = TextExtensions::GetWordBounds(text, i);
        // A word with zero-size bounds can't be hit, but it has already been counted, so later
        // indices stay the same.
        if (bounds.Size() != engine::Vector3::Zero() && Intersects(bounds, localRay)) return {counter, bounds};
        join = IsTitle(s, i);
    }
    return {};
}

void ClickableText::Start() {
    text_ = GetComponent<engine::Text>();
}

engine::Ray ClickableText::PointerRay(engine::Vector2 screen) const {
    if (const engine::Canvas* canvas = engine::Canvas::FindCanvas(Owner())) {
        // Render mode and camera are taken from the root canvas, not from the nearest one.
        engine::Canvas* root = const_cast<engine::Canvas*>(canvas)->RootCanvas();
        if (root->RenderMode() != engine::CanvasRenderMode::ScreenSpaceOverlay)
            if (const engine::Camera* cam = root->WorldCamera()) return cam->ScreenPointToRay(engine::Vector3(screen));
    } else if (const engine::Camera* cam = engine::Camera::Main()) {
        return cam->ScreenPointToRay(engine::Vector3(screen));
    }
    // An overlay's world units are screen pixels.
    constexpr float kFar = 1e4f;
    // Starts far back and points forward, so text near z 0 lies ahead of the origin. Canvases
    // without a world camera, and scenes without a main camera, end up here too.
    return engine::Ray(engine::Vector3(screen.x, screen.y, -kFar), engine::Vector3::Forward());
}

void ClickableText::OnPointerDown(engine::PointerEventData& data) {
    // Marked before any test, so a press that misses every word is used up as well.
    data.used = true;
    const engine::Text* text = text_.Get();
    if (!text || text->GetText().empty()) return;
    const engine::Ray world = PointerRay(data.position);
    const engine::Transform* t = Owner()->GetTransform();
    engine::Ray local;
    // Word bounds are in the text's own space, so the ray must be brought there before testing.
    local.origin = t->InverseTransformPoint(world.origin);
    local.direction = t->InverseTransformDirection(world.direction);
    const TextClickData hit = FindWord(TextGlyphs::Of(*text), local);
    if (hit.WordIndex() != -1) onClick.InvokeUnguarded(hit);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ClickableText) {
    using T = ZestLib::ClickableText;
    type.Base<engine::Behaviour>().Field("onClick", &T::onClick);
}
