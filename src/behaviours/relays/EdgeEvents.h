// The start and end of something watched frame by frame, raised through SafeInvoke.
#pragma once

#include "engine/core/Event.h"
#include "foundation/extensions/EventExtensions.h"

namespace Tessel::Tidbits {

/// Raises `started` when `now` turns true, `ended` when it turns false; returns `now` to remember.
inline bool RaiseOnChange(bool was, bool now, engine::SceneEvent<>& started, engine::SceneEvent<>& ended) {
    if (now && !was) ZestLib::EventExtensions::SafeInvoke(started);
    else if (!now && was) ZestLib::EventExtensions::SafeInvoke(ended);
    return now;
}

} // namespace Tessel::Tidbits
