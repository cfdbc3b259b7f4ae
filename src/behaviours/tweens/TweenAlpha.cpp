/*
 * Fades whatever draws an object by changing only the alpha of its colour. Run picks the objects
 * and RunOn handles each: it looks up the renderers, takes a starting colour, then either writes
 * the new alpha at once or starts a value tween that writes it step by step. RunUI does the same
 * for a canvas group, which has an alpha of its own. A time of 0 or less means a jump, and jumps
 * raise no completion event.
 */
#include "behaviours/tweens/TweenAlpha.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace Tessel::Tidbits {

namespace {

// The handles are copied into the tween's callback, so each running tween keeps its own set and
// isn't affected when RunOn moves on to the next object.
struct Renderers {
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::TextMesh> text;

    /// Sets the colour on the first renderer present, in the order line, sprite, trail, text.
    void SetColor(engine::Color c) const {
        if (auto* l = line.Get()) {
            l->SetStartColor(c);
            l->SetEndColor(c);
        } else if (auto* s = sprite.Get()) {
            s->SetColor(c);
        } else if (auto* t = trail.Get()) {
            t->SetStartColor(c);
            t->SetEndColor(c);
        } else if (auto* m = text.Get()) {
            m->SetColor(c);
        }
    }
};

// Depth first, parents before their children. An inactive child is skipped together with
// everything below it, and o itself isn't added; Run puts the root in the list beforehand.
void CollectActive(engine::SceneObject* o, std::vector<engine::SceneObject*>& out) {
    for (auto& child : o->Children()) {
        if (!child->ActiveInHierarchy()) continue;
        out.push_back(child.get());
        CollectActive(child.get(), out);
    }
}

} // namespace

void TweenAlpha::Run(float alpha, float seconds) {
    engine::SceneObject* root = target.Get() ? target.Get() : Owner();
    // The root is handled even when it is inactive, as the activity test applies to descendants
    // alone.
    std::vector<engine::SceneObject*> objects{root};
    if (applyToChildren) CollectActive(root, objects);
    for (auto* o : objects) RunOn(o, alpha, seconds);
}

void TweenAlpha::RunOn(engine::SceneObject* o, float alpha, float seconds) {
    Renderers r{o->GetComponent<engine::LineRenderer>(), o->GetComponent<engine::SpriteRenderer>(),
                o->GetComponent<engine::TrailRenderer>(), o->GetComponent<engine::TextMesh>()};
    lineRenderer_ = r.line;
    spriteRenderer_ = r.sprite;
    trailRenderer_ = r.trail;
    textMesh_ = r.text;
    // The starting colour is the last one found in the lookup order.
    engine::Color start;
    bool found = false;
    if (auto* l = r.line.Get()) start = l->StartColor(), found = true;
    if (auto* s = r.sprite.Get()) start = s->GetColor(), found = true;
    if (auto* t = r.trail.Get()) start = t->StartColor(), found = true;
    if (auto* m = r.text.Get()) start = m->GetColor(), found = true;
    // Without a renderer there is no colour to fade, so the object is passed over and raises no
    // completion event.
    if (!found) return;

    if (seconds <= 0) {
        // Red, green and blue come from the starting colour: (1, 0.5, 0, 1) taken to alpha 0.2
        // becomes (1, 0.5, 0, 0.2).
        r.SetColor(engine::Color(start.r, start.g, start.b, alpha));
        return;
    }
    // Each step writes through handles, so a renderer destroyed mid-tween is never touched; the tween
    // ends with its object.
    engine::TweenRunner::Of(*Owner()->GetWorld())
        .Value(start.a, alpha, seconds, [r, start](float a) { r.SetColor(engine::Color(start.r, start.g, start.b, a)); }, o)
        .OnComplete(RaiseComplete());
}

// The callback holds a handle instead of this, because the tween can outlast the component, above
// all when it runs on another object.
std::function<void()> TweenAlpha::RaiseComplete() {
    return [self = engine::Ref<TweenAlpha>(this)] {
        if (auto* me = self.Get()) ZestLib::EventExtensions::SafeInvoke(me->onTweenComplete);
    };
}

void TweenAlpha::RunUI(float alpha, float seconds) {
    // The group is looked up on the first call and then reused, until the handle comes up empty
    // again.
    if (!_canvasGroup.Get()) {
        auto* group = Owner()->GetComponent<engine::CanvasGroup>();
        _canvasGroup = group ? group : Owner()->AddComponent<engine::CanvasGroup>();
    }
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (seconds <= 0) {
        group->SetAlpha(alpha);
        return;
    }
    engine::TweenRunner::Of(*Owner()->GetWorld()).Alpha(group, alpha, seconds).OnComplete(RaiseComplete());
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::TweenAlpha) {
    using T = Tessel::Tidbits::TweenAlpha;
    type.Base<engine::Behaviour>()
        .Field("tweenTime", &T::tweenTime)
        .Field("minAlpha", &T::minAlpha)
        .Field("maxAlpha", &T::maxAlpha)
        .Field("applyToChildren", &T::applyToChildren)
        .Field("target", &T::target)
        .Field("onTweenComplete", &T::onTweenComplete)
        .Method("TweenToMax", &T::TweenToMax)
        .Method("TweenToMin", &T::TweenToMin)
        .Method("JumpToMax", &T::JumpToMax)
        .Method("JumpToMin", &T::JumpToMin)
        .Method("TweenToMaxUI", &T::TweenToMaxUI)
        .Method("TweenToMinUI", &T::TweenToMinUI)
        .Method("JumpToMaxUI", &T::JumpToMaxUI)
        .Method("JumpToMinUI", &T::JumpToMinUI);
}
