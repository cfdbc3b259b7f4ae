// TextClickEvent: raised by a clickable text with the word that was hit.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Bounds.h"

#include <cstdint>

namespace ZestLib {

struct TextClickData {
    TextClickData() = default;
    TextClickData(std::int32_t wordIndex, engine::Bounds wordBounds) : wordIndex_(wordIndex), wordBounds_(wordBounds) {}

    /// -1 when no word was hit.
    std::int32_t WordIndex() const { return wordIndex_; }
    /// The word's box (centre and extents).
    const engine::Bounds& WordBounds() const { return wordBounds_; }

    bool operator==(const TextClickData&) const = default;

private:
    std::int32_t wordIndex_ = -1;
    engine::Bounds wordBounds_;
};

/// A plain scene event: code listeners first, then those from scene data.
class TextClickEvent : public engine::SceneEvent<const TextClickData&> {};

} // namespace ZestLib
