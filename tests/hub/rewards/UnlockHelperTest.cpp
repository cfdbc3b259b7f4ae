// The unlock helper over items built in code: which items it touches and which bindings it refreshes.
#include "RewardFixture.h"

#include "hub/rewards/UnlockHelper.h"
#include "hub/rewards/UnlockItem.h"
#include "scripting/bindings/Binding.h"
#include "scripting/statemachine/Timer.h"

using namespace reward_fixture;

namespace {

struct Item {
    engine::SceneObject* object = nullptr;
    UnlockItem* unlock = nullptr;
    ZestLib::Timer* lockMark = nullptr; // enabled as its binding copies the reward's state
};

/// A binding of the item's state onto a fresh timer's Enabled, on an object under `parent`.
ZestLib::Timer* BindState(engine::World& world, engine::SceneObject* parent, UnlockItem* item, bool enabled = true) {
    engine::SceneObject* holder = world.CreateObject("Mark", parent);
    auto* mark = holder->AddComponent<ZestLib::Timer>();
    mark->duration = 1e6f;
    mark->SetEnabled(false);
    auto* binding = holder->AddComponent<ZestLib::Binding>();
    binding->source = engine::Ref<engine::Object>(item);
    binding->sourceMemberName = "rewardinfo.isUnlock";
    binding->target = engine::Ref<engine::Object>(mark);
    binding->targetMemberName = "Enabled";
    binding->SetEnabled(enabled);
    return mark;
}

Item MakeItem(engine::World& world, engine::SceneObject* parent, std::string group, std::string itemID, std::string description,
              bool lockBinding = true) {
    Item item;
    item.object = world.CreateObject(itemID, parent);
    item.unlock = item.object->AddComponent<UnlockItem>();
    item.unlock->rewardinfo.Group = std::move(group);
    item.unlock->rewardinfo.ItemID = std::move(itemID);
    item.unlock->rewardinfo.Description = std::move(description);
    item.unlock->rewardinfo.isUnlock = true; // so an untouched item keeps it
    if (lockBinding) item.lockMark = BindState(world, world.CreateObject(UnlockHelper::kLockBindingName, item.object), item.unlock);
    return item;
}

} // namespace

TEST_F(RewardTest, TheHelperRefreshesRewardItemsAndTheirLockBindingsOnly) {
    UseRewardText(SampleRewardText());
    engine::SceneObject* root = world->CreateObject("Garage");
    engine::SceneObject* rows = world->CreateObject("Rows", root);
    engine::SceneObject* wheels = world->CreateObject("Wheels", rows);

    const Item none = MakeItem(world.world(), rows, "None", "W1", "Donut");
    const Item blank = MakeItem(world.world(), rows, "Wheels", "W1", "");
    const Item open = MakeItem(world.world(), wheels, "Wheels", "W0", "Regular");
    const Item locked = MakeItem(world.world(), wheels, "Wheels", "W1", "Donut");
    const Item bare = MakeItem(world.world(), wheels, "Wheels", "W2", "Pizza", false);
    const Item hidden = MakeItem(world.world(), wheels, "Wheels", "W2", "Pizza");
    hidden.object->SetActive(false);
    // Outside "LockBinding", and a disabled one inside it: neither is refreshed.
    ZestLib::Timer* outside = BindState(world.world(), open.object, open.unlock);
    ZestLib::Timer* disabled = BindState(world.world(), open.object->Find(UnlockHelper::kLockBindingName), open.unlock, false);
    open.lockMark->Owner()->SetActive(false); // an inactive binding object under "LockBinding" still counts

    auto* helper = root->AddComponent<UnlockHelper>();
    helper->selectedRoot = engine::Ref<engine::Transform>(wheels->GetTransform());
    world.Step(); // the helper starts with selectedRoot

    EXPECT_TRUE(open.unlock->rewardinfo.isUnlock);
    EXPECT_TRUE(open.lockMark->Enabled());
    EXPECT_FALSE(outside->Enabled());
    EXPECT_FALSE(disabled->Enabled());
    EXPECT_FALSE(locked.unlock->rewardinfo.isUnlock);
    EXPECT_FALSE(locked.lockMark->Enabled());
    EXPECT_FALSE(bare.unlock->rewardinfo.isUnlock);
    EXPECT_TRUE(hidden.unlock->rewardinfo.isUnlock);
    // Outside the area.
    EXPECT_TRUE(none.unlock->rewardinfo.isUnlock);
    EXPECT_TRUE(blank.unlock->rewardinfo.isUnlock);

    // The whole rows: "None" and description-less items stay as they are.
    Complete(kCounting, 1);
    helper->RefreshUnLockedItems(rows->GetTransform());
    EXPECT_TRUE(locked.unlock->rewardinfo.isUnlock);
    EXPECT_TRUE(locked.lockMark->Enabled());
    EXPECT_TRUE(none.unlock->rewardinfo.isUnlock);
    EXPECT_FALSE(none.lockMark->Enabled());
    EXPECT_TRUE(blank.unlock->rewardinfo.isUnlock);
    EXPECT_FALSE(blank.lockMark->Enabled());
}
