/*
 * Copies a template block once per list item and runs the copies one at a time. Rebuild clears the
 * old children, fills blocks and resets index_; StartNext starts the block at index_ and advances
 * it; Update watches that block's machine. Nothing here moves on by itself: currentComplete only
 * reports, and each step needs another StartNext call.
 */
#include "scripting/templates/TemplatedCallBlockSequence.h"

#include "scripting/conditions/Block.h"
#include "scripting/statemachine/StateMachine.h"
#include "scripting/templates/TemplateCallEach.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ListValue.h"

namespace ZestLib {

using engine::SceneObject;

namespace {

/// The component of the copy that stands where `original` stands on its own object.
Block* CopiedBlock(const Block* original, const SceneObject* copy) {
    const auto& originals = original->Owner()->Components();
    const auto& copies = copy->Components();
    // An object may carry several blocks, so the match goes by position: an original at component
    // index 2 gives the block at index 2 of the copy.
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i].get() == original)
            if (auto* b = dynamic_cast<Block*>(copies[i].get())) return b;
    return copy->GetComponent<Block>();
}

} // namespace

void TemplatedCallBlockSequence::Rebuild() {
    TransformExtensions::DestroyChildren(Owner());
    blocks.clear();
    index_ = 0;
    allComplete = false;
    // Without a list, blocks stays empty, onRebuildComplete is still raised, and the next
    // StartNext sets allComplete.
    if (const ListValue* items = list.Get()) {
        for (ValueBase* item : items->Items()) {
            const Block* original = template_.Get();
            SceneObject* copy = original ? engine::Instantiate(original->Owner(), Owner()) : nullptr;
            Block* block = copy ? CopiedBlock(original, copy) : nullptr;
            if (!block) continue;
            blocks.emplace_back(block);
            TemplateCallEach::LoadParameters(block, item);
        }
    }
    EventExtensions::SafeInvoke(onRebuildComplete);
}

void TemplatedCallBlockSequence::StartNext() {
    // With 3 blocks, calls one to three start them and the fourth sets allComplete.
    if (index_ >= blocks.size()) {
        allComplete = true;
        return;
    }
    Block* block = blocks[index_].Get();
    if (!block || block->IsDestroying()) return;
    current_ = block;
    block->Owner()->SetActive(true);
    block->Restart();
    currentComplete = false;
    ++index_;
}

void TemplatedCallBlockSequence::Update() {
    if (Block* block = current_.Get()) {
        // A block without a machine never counts as complete.
        const StateMachine* machine = block->stateMachine.Get();
        currentComplete = machine && machine->IsFinished();
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TemplatedCallBlockSequence) {
    using T = ZestLib::TemplatedCallBlockSequence;
    type.Base<engine::Behaviour>()
        .Field("list", &T::list)
        .Field("template", &T::template_)
        .Field("blocks", &T::blocks)
        .Field("onRebuildComplete", &T::onRebuildComplete)
        .Field("allComplete", &T::allComplete)
        .Field("currentComplete", &T::currentComplete)
        .Method("Rebuild", &T::Rebuild)
        .Method("StartNext", &T::StartNext);
}
