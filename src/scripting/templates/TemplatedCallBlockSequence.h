// TemplatedCallBlockSequence: one block per item of a list value, run one after another on request.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <vector>

namespace ZestLib {

class Block;
class ListValue;

/// One block per item of a list value, copied from a template block; run one after another on request.
class TemplatedCallBlockSequence : public engine::Behaviour {
public:
    engine::Ref<ListValue> list;
    /// The block copied for each item (registered as "template").
    engine::Ref<Block> template_;
    /// The copies in item order.
    std::vector<engine::Ref<Block>> blocks;
    engine::SceneEvent<> onRebuildComplete;
    /// Set by the StartNext after the last block.
    bool allComplete = false;
    /// Whether the machine of the block started last is finished (read each frame).
    bool currentComplete = false;

    /// Replaces every child and block with new copies, one per item, their parameters loaded from it.
    void Rebuild();
    /// Starts the next block; past the last one sets allComplete. A destroyed next block holds the sequence.
    void StartNext();

protected:
    void Update() override;

private:
    std::size_t index_ = 0;
    engine::Ref<Block> current_;
};

} // namespace ZestLib
