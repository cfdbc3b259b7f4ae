// Blocks run over list copies: a call per template copy, and a sequence of blocks built from a list value.
#include "MachineFixture.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplateBinding.h"
#include "scripting/templates/TemplateCallEach.h"
#include "scripting/templates/TemplatedCallBlockSequence.h"

#include "engine/reflect/TypeOf.h"
#include "engine/scene/PersistentCall.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/TupleValue.h"

using engine::SceneObject;
using engine::reflect::Value;
using namespace ZestLib;

namespace {

// Runs blocks on copies of a template, first through a binding whose refresh restarts each copy's
// block, then through a sequence that starts its blocks one after another. Both tests build the
// template with MakeBlock, feed it a list parsed from JSON by MakeList, and read a copy's own
// restart counter and loaded level with Restarts and Level. The template is complete before
// Build(), and the list is assigned after it.
class TemplateBlocksTest : public machinetest::MachineFixture {
protected:
    /// A block with an empty parameter tuple, a machine of one final state, and a counter of its restarts
    /// wired as scene data, so that every copy counts its own.
    Block* MakeBlock(const std::string& name) {
        StateMachine* m = Machine(name);
        auto* block = m->Owner()->AddComponent<Block>();
        block->stateMachine = m;
        // The tuple has no members here, so a level found in a copy can only have come from its
        // list element.
        block->parameters = world.Create("params", m->Owner())->AddComponent<TupleValue>();
        auto* restarts = world.Create("restarts", m->Owner())->AddComponent<IntValue>();
        engine::PersistentCall call;
        call.target = restarts;
        call.method = "Increment";
        block->onRestart.SetPersistentCalls({call}, engine::reflect::TypeOf<engine::SceneEvent<>>());
        // The only state is final, so the machine finishes by itself; the sequence test needs this
        // to see a block complete within two steps.
        State(m, "Only")->isFinalState = true;
        return block;
    }
    ListValue* MakeList(const char* json) { return static_cast<ListValue*>(ValueBase::Create(world.world(), engine::Json::parse(json), true, "list")); }

    // Works only on copies of a MakeBlock template: the "restarts" child is used without a null
    // check.
    static int Restarts(const SceneObject* copy) { return copy->Find("restarts")->GetComponent<IntValue>()->value; }
    // Returns -1 when the tuple has no "level"; no list in these tests holds -1, so it can't be
    // mistaken for a loaded value.
    static int Level(const Block* block) {
        const auto* level = block->parameters->GetChild<IntValue>("level");
        return level ? level->value : -1;
    }
};

TEST_F(TemplateBlocksTest, CallEachRestartsTheBlockOfEveryCopy) {
    Block* row = MakeBlock("Row");
    SceneObject* parent = world.Create("rows");
    auto* binding = parent->AddComponent<TemplateBinding>();
    binding->template_ = row->Owner();
    binding->sourceMemberName = "Items";
    auto* each = parent->AddComponent<TemplateCallEach>();
    Build();
    binding->source = MakeList(R"([{"level": 1}, {"level": 2}])");

    binding->Refresh();
    ASSERT_EQ(parent->ChildCount(), 2);
    for (int i : {0, 1}) {
        SceneObject* copy = parent->GetChild(i);
        EXPECT_EQ(Level(copy->GetComponent<Block>()), i + 1); // an empty tuple takes every member
        EXPECT_EQ(Restarts(copy), 1);
    }
    // The same two elements keep their copies, so the first copy's counter goes on from 1 to 2; a
    // new copy would read 1.
    binding->Refresh();
    EXPECT_EQ(Restarts(parent->GetChild(0)), 2);
    each->callOnRefresh = false;
    binding->Refresh();
    EXPECT_EQ(Restarts(parent->GetChild(0)), 2);

    // Elements that are not values restart the block and load nothing; a disabled component listens no more.
    binding->source = nullptr;
    // A text is walked letter by letter, so "ab" gives two elements and again two copies.
    binding->overrideSource = Value(std::string("ab"));
    binding->sourceMemberName = ".";
    binding->Refresh();
    ASSERT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(Level(parent->GetChild(0)->GetComponent<Block>()), -1);
    // A count of 1, not 3, shows that the letters got new copies instead of reusing the earlier
    // ones.
    EXPECT_EQ(Restarts(parent->GetChild(0)), 1);
    each->SetEnabled(false);
    binding->Refresh(); // letters: new copies every time
    EXPECT_EQ(Restarts(parent->GetChild(0)), 0);
    // Disabling the component also took its listener off the binding's event.
    EXPECT_EQ(binding->Instantiated.Count(), 0u);
}

TEST_F(TemplateBlocksTest, SequenceStartsOneBlockAfterAnother) {
    Block* step = MakeBlock("Step");
    // Copies of an inactive template start inactive, so a block becomes active only when StartNext
    // reaches it.
    step->Owner()->SetActive(false);
    auto* sequence = world.Create("sequence")->AddComponent<TemplatedCallBlockSequence>();
    // A leftover child that Rebuild has to clear: the count below is 3, not 4.
    world.Create("stale", sequence->Owner());
    Build();
    sequence->template_ = step;
    sequence->list = MakeList(R"([{"level": 1}, {"level": 2}, {"level": 3}])");
    int rebuilds = 0;
    sequence->onRebuildComplete.AddListener([&] { ++rebuilds; });

    sequence->Rebuild();
    EXPECT_EQ(rebuilds, 1);
    ASSERT_EQ(sequence->blocks.size(), 3u);
    EXPECT_EQ(sequence->Owner()->ChildCount(), 3);
    for (int i : {0, 1, 2}) {
        Block* b = sequence->blocks[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(b->Owner()->Parent(), sequence->Owner());
        EXPECT_EQ(Level(b), i + 1);
        EXPECT_FALSE(b->Owner()->ActiveSelf());
    }

    for (int i : {0, 1, 2}) {
        sequence->StartNext();
        Block* b = sequence->blocks[static_cast<std::size_t>(i)].Get();
        EXPECT_TRUE(b->Owner()->ActiveSelf());
        EXPECT_EQ(Restarts(b->Owner()), 1);
        EXPECT_FALSE(sequence->currentComplete);
        EXPECT_FALSE(sequence->allComplete);
        // Two steps let the started block's machine reach its final state, which sets
        // currentComplete.
        world.Steps(2);
        EXPECT_TRUE(sequence->currentComplete);
    }
    // Finishing the third block isn't enough for allComplete; it takes one more StartNext with no
    // block left.
    sequence->StartNext();
    EXPECT_TRUE(sequence->allComplete);

    // A destroyed next block holds the sequence where it is.
    sequence->Rebuild();
    EXPECT_FALSE(sequence->allComplete);
    world->DestroyImmediate(sequence->blocks[0]->Owner());
    // Two calls, because a sequence that skipped the destroyed block 0 would have activated block
    // 1 by now.
    sequence->StartNext();
    sequence->StartNext();
    EXPECT_FALSE(sequence->blocks[1]->Owner()->ActiveSelf());
    EXPECT_EQ(rebuilds, 2);
}

} // namespace
