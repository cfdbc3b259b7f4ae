// The one guard every callback and listener runs in: an exception is logged with its context and dropped.
#pragma once

#include "engine/core/Debug.h"

#include <exception>
#include <utility>

namespace engine {

template <class F>
void Guarded(const Object* context, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    } catch (...) {
        Debug::LogException("unknown exception", context);
    }
}

} // namespace engine
