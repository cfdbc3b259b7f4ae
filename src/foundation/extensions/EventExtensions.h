// EventExtensions: raising scene events from code so that no listener's exception reaches the caller.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

#include <exception>

namespace ZestLib {

struct EventExtensions {
    /// Raises the event when there is one. A listener's exception is written to the error log and not
    /// passed on; the listeners after the failing one are not called in this raise.
    template <class... Args, class... Given>
    static void SafeInvoke(engine::SceneEvent<Args...>* event, Given&&... args) {
        if (!event) return;
        try {
            event->InvokeUnguarded(std::forward<Given>(args)...);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        } catch (...) {
            engine::Debug::LogException("unknown exception");
        }
    }
    template <class... Args, class... Given>
    static void SafeInvoke(engine::SceneEvent<Args...>& event, Given&&... args) {
        SafeInvoke(&event, std::forward<Given>(args)...);
    }
};

} // namespace ZestLib
