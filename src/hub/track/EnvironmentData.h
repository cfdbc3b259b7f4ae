// EnvironmentData: the scene's one environment, its name and its loaded configuration.
#pragma once

#include "hub/track/EnvironmentConfig.h"

#include "learning/progress/ILocationContext.h"

#include <string>

class EnvironmentData : public engine::Behaviour, public ZestLib::ILocationContext {
public:
    static constexpr const char* kFallback = "Spring";

    static EnvironmentData* Instance() { return Registered().Get(); }

    std::string Environment;

    /// Loaded once from "Environments/<Environment>" (else "Environments/Spring", else an empty one) and kept.
    EnvironmentConfig* Config();
    std::optional<std::string> Info1() const override { return std::string("Driving"); }
    std::optional<std::string> Info2() const override;

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<EnvironmentData>& Registered();
    EnvironmentConfig* Load(const std::string& name);

    engine::Ref<EnvironmentConfig> _cachedEnvironment;
    engine::Ref<engine::SceneObject> holder_;
};
