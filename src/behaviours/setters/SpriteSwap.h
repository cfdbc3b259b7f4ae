// SpriteSwap: dresses its object and those below it from one sprite sheet, by object name.
#pragma once

#include "engine/core/Component.h"

#include <string>

class SpriteSwap : public engine::Behaviour {
public:
    /// The sheet name part that a prefix or suffix completes.
    std::string baseName;

    /// Every active sprite renderer on the object or below whose object is named like a sprite of the
    /// sheet "dirName/fileName" takes that sprite; then every active sprite-mesh instance takes the mesh
    /// "dirName/<its current mesh's name>" where that resource exists.
    void DoSwap(const std::string& dirName, const std::string& fileName);
    /// DoSwap(prefix, prefix + baseName).
    void DoPrefixSwap(const std::string& prefix);
    /// DoSwap(suffix, baseName + suffix).
    void DoSuffixSwap(const std::string& suffix);
};
