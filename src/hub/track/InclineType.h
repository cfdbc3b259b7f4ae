// InclineType: which way a track piece runs, from its first glue point to its last.
#pragma once

namespace InfiniteMap {

enum class InclineType { NotSet = 0, Upwards = 1, Downwards = 2, None = 3 };

} // namespace InfiniteMap
