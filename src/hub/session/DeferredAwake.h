// DeferredAwake: what is made inside the scope wakes when it ends (also when a load in it throws), so a
// copy can be given its values before any of its components wakes.
#pragma once

#include "engine/core/World.h"

namespace ZestLib {

class DeferredAwake {
public:
    explicit DeferredAwake(engine::World& world) : world_(world) { world_.BeginDeferredAwake(); }
    ~DeferredAwake() { world_.EndDeferredAwake(); }
    DeferredAwake(const DeferredAwake&) = delete;
    DeferredAwake& operator=(const DeferredAwake&) = delete;

private:
    engine::World& world_;
};

} // namespace ZestLib
