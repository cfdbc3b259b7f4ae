// MenuScenes: the grown-up screens' buttons to the scene of another screen.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace ZestLib {

class MenuScenes : public engine::Behaviour {
public:
    /// Loads the scene by name from the content's scenes (a name with ".." is refused by the loader).
    void Open(const std::string& scene);
};

} // namespace ZestLib
