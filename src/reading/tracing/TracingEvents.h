// Scene events of the tracing components that carry one stroke or the strokes a drag may be tracing.
#pragma once

#include "foundation/events/OneArgEvent.h"

#include <vector>

class TracingStroke;

class TracingStrokeEvent : public ZestLib::OneArgEvent<TracingStroke*> {};
class TracingStrokesEvent : public ZestLib::OneArgEvent<const std::vector<TracingStroke*>&> {};
