/*
 * Keeps one overlay registered in a static reference and lets it tell where the user is, reading
 * two lines from the context component last handed to it. Awake claims the reference and OnDestroy
 * gives it up. The accessor looks the instance up on each call, so without an overlay its read
 * gives false and its writes do nothing. The context is held as an engine component and cast back
 * to the interface at each read.
 */
#include "shell/demonav/DemoNav.h"

#include "learning/session/StudentSessionManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cctype>

namespace ZestLib {

void DemoNav::Awake() {
    // The reference is shared across scenes, so a second overlay must return before it replaces
    // the first or marks its own root as persistent.
    if (DemoNav* other = instance_.Get(); other && other != this) {
        engine::Debug::LogError(SecondInstanceMessage, this);
        if (engine::World* world = GetWorld()) world->Destroy(this);
        return;
    }
    instance_.Reset(this);
    // The overlay may sit deep in a hierarchy, so the climb goes on to the object without a parent
    // and the whole tree is kept.
    engine::SceneObject* root = Owner();
    while (root->Parent()) root = root->Parent();
    if (engine::World* world = GetWorld()) world->DontDestroyOnLoad(root);
}

void DemoNav::OnDestroy() {
    // A rejected duplicate ends here too; without the comparison it would clear the reference to
    // the surviving overlay.
    if (instance_.Get() == this) instance_.Reset(nullptr);
}

ILocationContext* DemoNav::LocationContext() const { return dynamic_cast<ILocationContext*>(context_.Get()); }

void DemoNav::SetLocationContext(ILocationContext* context) {
    // A context that is not also an engine component casts to null, so passing one clears the
    // current context just as null does.
    context_.Reset(dynamic_cast<engine::Component*>(context));
}

void DemoNav::SetLocationContext(engine::SceneObject* contextGo) {
    SetLocationContext(contextGo ? contextGo->GetComponent<ILocationContext>() : nullptr);
}

bool DemoNav::IsUnlocked() {
    return StudentSessionManager::IsDemoSession() && !StudentSessionManager::IsChinaSaleDemoSession();
}

std::string DemoNav::LocationInfo1() const {
    const ILocationContext* context = LocationContext();
    return context ? context->Info1().value_or(std::string()) : std::string();
}

std::string DemoNav::LocationInfo2() const {
    const ILocationContext* context = LocationContext();
    if (!context) return {};
    const std::optional<std::string> second = context->Info2();
    if (!second) return {};
    const std::string first = context->Info1().value_or(std::string());
    // With "Unit 3" and "UNIT 3" the sizes match and so does each letter, so the result is empty;
    // "Unit 4" as second line comes back unchanged. The size test must come first, because
    // std::equal reads as many characters from the second text as the first one has.
    const bool same = first.size() == second->size() &&
                      std::equal(first.begin(), first.end(), second->begin(), [](char a, char b) {
                          // std::tolower is undefined for negative values other than EOF, which a
                          // plain char can hold for non-ASCII bytes, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    return same ? std::string() : *second;
}

bool DemoNavAccessor::IsHidden() const {
    const DemoNav* nav = DemoNav::Instance();
    return nav && nav->IsHidden;
}

void DemoNavAccessor::SetIsHidden(bool hidden) {
    if (DemoNav* nav = DemoNav::Instance()) nav->IsHidden = hidden;
}

void DemoNavAccessor::SetLocationContext(engine::SceneObject* contextGo) {
    if (DemoNav* nav = DemoNav::Instance()) nav->SetLocationContext(contextGo);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DemoNav) {
    using T = ZestLib::DemoNav;
    // SetLocationContext has two overloads, so the cast below picks the one that takes a scene
    // object.
    type.Base<engine::Behaviour>()
        .Field("IsHidden", &T::IsHidden)
        .Property("IsUnlocked", [](T&) { return T::IsUnlocked(); })
        .Property("LocationInfo1", &T::LocationInfo1)
        .Property("LocationInfo2", &T::LocationInfo2)
        .Method("SetLocationContext", static_cast<void (T::*)(engine::SceneObject*)>(&T::SetLocationContext));
}

ZS_REFLECT(ZestLib::DemoNavAccessor) {
    using T = ZestLib::DemoNavAccessor;
    type.Base<engine::Behaviour>()
        .Property("IsHidden", &T::IsHidden, &T::SetIsHidden)
        .Method("SetLocationContext", &T::SetLocationContext);
}

ZS_REFLECT(ZestLib::SimpleLocationContext) {
    using T = ZestLib::SimpleLocationContext;
    type.Base<engine::Behaviour>()
        .Field("description1", &T::description1)
        .Field("description2", &T::description2)
        .Property("Info1", [](T& t) { return t.description1; })
        .Property("Info2", [](T& t) { return t.description2; });
}
