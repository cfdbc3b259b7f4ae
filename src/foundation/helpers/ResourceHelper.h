// ResourceHelper: a scene component whose operation scenes call to let go of resources nothing uses.
#pragma once

#include "engine/core/Component.h"

namespace ZestLib {

class ResourceHelper : public engine::Behaviour {
public:
    /// Resources are shared and freed as soon as their last user lets go, so there is never an unused one
    /// left to unload; the operation stays, under the name scenes call it by.
    void UnloadUnsusedAssets() {}
};

} // namespace ZestLib
