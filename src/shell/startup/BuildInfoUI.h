// BuildInfoUI: the build facts as texts for a build-information panel.
#pragma once

#include "engine/core/Component.h"

#include <string>

class BuildInfoUI : public engine::Behaviour {
public:
    std::string packageName;
    std::string version;
    /// The build name, " - " and the build number.
    std::string buildNumber;
    std::string branch;
    std::string commit;
    std::string engineVersion;

protected:
    void Start() override;
};
