/*
 * Creates toasts under a shared container and suppresses recent repeats. The short overloads fill
 * in times and end in the three-argument CreateToast, which checks the history, obtains the
 * container, makes the object, initializes its Toast and records the time. Container builds the
 * canvas on demand, so a toast can still be shown after the earlier container has gone.
 */
#include "foundation/toasts/ToastManager.h"

#include "foundation/logging/Logger.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"

namespace ZestLib {

namespace {

/// The first object at or below `root` with a component of type `layout` (or derived), depth first.
engine::SceneObject* FindWithComponent(engine::SceneObject* root, const engine::reflect::Type* layout) {
    // The root's own components come before its children, so the root itself can be the answer.
    for (auto& c : root->Components()) {
        const auto* t = engine::reflect::Registry::RuntimeType(c.get());
        if (t && layout->IsAssignableFrom(t)) return root;
    }
    for (auto& child : root->Children())
        if (auto* found = FindWithComponent(child.get(), layout)) return found;
    return nullptr;
}

} // namespace

void ToastManager::Awake() {
    // Called for its side effect: the canvas exists before the first toast is asked for.
    Container();
}

engine::SceneObject* ToastManager::Container() {
    // The reference is static, so a new manager reuses a container that is still alive instead of
    // adding a second canvas.
    if (auto* existing = toastContainer.Get()) return existing;
    engine::World* world = GetWorld();
    if (!world) return nullptr;
    engine::SceneObject* canvas = engine::scene::InstantiateTemplate(*world, kCanvasTemplate);
    if (!canvas) {
        Logger::LogError("The toast canvas could not be made.", Severity::Recoverable);
        return nullptr;
    }
    engine::SceneObject* container = nullptr;
    if (const auto* layout = engine::reflect::Registry::Find("VerticalLayoutGroup")) container = FindWithComponent(canvas, layout);
    // Falls back to the canvas root both when the layout type is unknown and when the canvas holds
    // no such component.
    toastContainer.Reset(container ? container : canvas);
    return toastContainer.Get();
}

engine::SceneObject* ToastManager::NewToastObject(engine::SceneObject* container) {
    // The prefab reference points at a component, so the object owning it is what gets copied.
    if (auto* prefab = toastPrefab.Get()) return engine::Instantiate(prefab->Owner(), container);
    // Dereferences the world unchecked; CreateToast has tested it before calling.
    return engine::scene::InstantiateTemplate(*GetWorld(), kToastTemplate, container);
}

void ToastManager::CreateToast(std::string message) {
    CreateToast(std::move(message), defaultDuration, 30);
}

void ToastManager::CreateNoticeToast(std::string message) {
    // The repeat window equals the display time, so with the default of 3 the same text may return
    // after 3 seconds instead of 30.
    CreateToast(std::move(message), defaultDuration, defaultDuration);
}

void ToastManager::CreateToast(std::string message, float duration, float recentTime) {
    const double now = engine::Time::TimeSinceStart();
    // With a window of 30, a text shown at 10 is refused at 39 and accepted at 40. A refusal
    // leaves the stored time alone, so repeated attempts do not extend the window.
    if (auto it = _pastToastTimes.find(message); it != _pastToastTimes.end() && now - it->second < recentTime) return;
    if (!GetWorld()) return;
    engine::SceneObject* container = Container();
    if (!container) return;
    engine::SceneObject* object = NewToastObject(container);
    if (!object) {
        Logger::LogError("The toast template could not be made.", Severity::Recoverable);
        return;
    }
    object->SetAsFirstSibling();
    if (auto* toast = object->GetComponent<Toast>()) {
        // The message is copied here because it is still needed as the history key below.
        toast->Initialize(duration, message);
    } else {
        Logger::LogError("The toast template holds no Toast.", Severity::Recoverable);
    }
    // Recorded only once an object was made, so a failure above does not block the next attempt.
    _pastToastTimes[std::move(message)] = now;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ToastManager) {
    using ZestLib::ToastManager;
    // The casts pick one overload each. Default arguments are not part of a function pointer's
    // type, so the longer form takes all three values.
    type.Base<engine::Behaviour>()
        .Field("toastPrefab", &ToastManager::toastPrefab)
        .Field("defaultDuration", &ToastManager::defaultDuration)
        .Method("CreateToast", static_cast<void (ToastManager::*)(std::string)>(&ToastManager::CreateToast))
        .Method("CreateToast", static_cast<void (ToastManager::*)(std::string, float, float)>(&ToastManager::CreateToast))
        .Method("CreateNoticeToast", &ToastManager::CreateNoticeToast);
}
