// IEventListener: lets code that knows an event only by its base add and remove a listener taking no argument.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>

namespace ZestLib {

class IEventListener {
public:
    virtual ~IEventListener() = default;
    /// Tied to `owner` when given: skipped once that object is destroyed.
    virtual engine::Connection AddNoArgListener(const engine::Object* owner, std::function<void()> listener) = 0;
    virtual void RemoveNoArgListener(engine::Connection connection) = 0;
};

} // namespace ZestLib
