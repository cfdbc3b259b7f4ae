/*
 * Keeps one registered environment per scene and loads its configuration on first request.
 * Config() tries the named template, then the fallback, then makes an empty configuration, so
 * callers need no null check on its result. Loaded objects stay under one inactive holder.
 */
#include "hub/track/EnvironmentData.h"

#include "foundation/extensions/StringExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"

engine::Ref<EnvironmentData>& EnvironmentData::Registered() {
    static engine::Ref<EnvironmentData> instance;
    return instance;
}

void EnvironmentData::Awake() {
    // The newcomer wins: the old instance is destroyed and this one takes its place.
    if (EnvironmentData* old = Instance(); old && old != this) {
        engine::Debug::LogError("Another EnvironmentData already existed. Destroying the old one and taking over.", this);
        GetWorld()->Destroy(old);
    }
    Registered().Reset(this);
}

void EnvironmentData::OnDestroy() {
    // A replaced instance may be destroyed after its successor has registered, so it must not
    // clear the successor's entry.
    if (Instance() == this) Registered().Reset();
}

std::optional<std::string> EnvironmentData::Info2() const { return ZestLib::StringExtensions::AddSpacing(Environment); }

EnvironmentConfig* EnvironmentData::Load(const std::string& name) {
    if (!holder_) {
        // Kept inactive: the configuration is read, never played.
        engine::SceneObject* holder = GetWorld()->CreateObject("Environment", Owner());
        holder->SetActive(false);
        holder_.Reset(holder);
    }
    engine::SceneObject* built = engine::scene::InstantiateTemplate(*GetWorld(), "Environments/" + name, holder_.Get());
    EnvironmentConfig* config = built ? built->GetComponent<EnvironmentConfig>() : nullptr;
    // The configuration must sit on the template's root; a copy without one is removed so it does
    // not stay in the holder.
    if (built && !config) GetWorld()->Destroy(built);
    return config;
}

// With "Winter" missing, "Environments/Winter" is tried, then "Environments/Spring". Whatever is
// found is cached, the fallback included, so a later change of Environment has no effect while the
// cache holds.
EnvironmentConfig* EnvironmentData::Config() {
    if (EnvironmentConfig* cached = _cachedEnvironment.Get()) return cached;
    EnvironmentConfig* config = Load(Environment);
    if (!config) {
        engine::Debug::LogError("Couldn't find Environment named " + Environment + ".", this);
        // Skipped when the fallback itself has just failed, which also avoids logging the same
        // error twice.
        if (Environment != kFallback) config = Load(kFallback);
        if (!config) {
            if (Environment != kFallback) engine::Debug::LogError(std::string("Couldn't find Environment named ") + kFallback + ".", this);
            // holder_ is set by now, because Load makes it before trying any template. The new
            // component carries the default bounds and no decoration lists, so its draws return
            // null.
            config = GetWorld()->CreateObject("Empty", holder_.Get())->AddComponent<EnvironmentConfig>();
        }
    }
    _cachedEnvironment.Reset(config);
    return config;
}

ZS_REFLECT(EnvironmentData) {
    using T = EnvironmentData;
    type.Base<engine::Behaviour>()
        .Field("Environment", &T::Environment)
        .Property("Config", &T::Config)
        .Property("Info1", &T::Info1)
        .Property("Info2", &T::Info2)
        .Property("Instance", &T::Instance);
}
