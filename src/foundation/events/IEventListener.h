// IEventListener: a scene event with an argument that also takes listeners without one, reached without
// knowing its argument type.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>

namespace ZestLib {

class IEventListener {
public:
    virtual ~IEventListener() = default;
    /// Tied to `receiver` when given: skipped once it is destroyed.
    virtual engine::Connection AddListenerWithoutArgument(const engine::Object* receiver, std::function<void()> callback) = 0;
    virtual void RemoveListenerWithoutArgument(engine::Connection connection) = 0;
};

} // namespace ZestLib
