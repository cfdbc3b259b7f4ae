// The rewards preview played headless: unit 0 open, the rest locked, and a completed marker opening its rewards.
#include "hub/rewards/RewardFixture.h"

#include "engine/ui/Image.h"
#include "hub/rewards/UnlockHelper.h"
#include "learning/progress/ActivityContext.h"

#include <set>

using namespace reward_fixture;

namespace {

class PreviewRewards : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        ASSERT_TRUE(world->LoadScene("Preview_Rewards"));
        world.Step();
        // The scene change took the managers of the set-up with it.
        sessions = ZestLib::StudentSessionManager::Instance();
        activities = ZestLib::StartedActivityManager::Instance();
        for (const auto& entry : world.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }

    /// Item ID → whether its lock shows, for every item of the preview.
    std::map<std::string, bool> Locks() {
        std::map<std::string, bool> out;
        engine::SceneObject* rows = world->FindObject("Rows");
        if (!rows) return out;
        for (const auto& row : rows->Children())
            for (const auto& item : row->Children())
                if (engine::SceneObject* lock = item->Find("LockBinding/Lock"))
                    if (auto* image = lock->GetComponent<engine::Image>()) out[item->Name()] = image->Enabled();
        return out;
    }

    static std::set<std::string> Shown(const std::map<std::string, bool>& locks, bool shown) {
        std::set<std::string> out;
        for (const auto& [id, lock] : locks)
            if (lock == shown) out.insert(id);
        return out;
    }
};

} // namespace

TEST_F(PreviewRewards, UnitZeroIsOpenAndAPlayedMarkerOpensItsRewards) {
    auto locks = Locks();
    ASSERT_EQ(locks.size(), 13u);
    EXPECT_EQ(Shown(locks, false), (std::set<std::string>{"C0", "F0", "P0", "T0", "W0"}));

    LogIn(kAda);
    activities->ActivityStarted(ZestLib::ActivityContext::Create(G(kVideoLesson), 1, ZestLib::StartedActivityContext::Sequence));
    activities->ActivityCompleted();
    auto* helper = world->FindObjectOfType<UnlockHelper>();
    ASSERT_NE(helper, nullptr);
    helper->RefreshUnLockedItems(nullptr);
    EXPECT_EQ(Shown(Locks(), false), (std::set<std::string>{"C0", "F0", "P0", "T0", "W0", "W1", "P1", "T1", "C1"}));

    // Back in the garage later: worked out again from the progress the completion left.
    ASSERT_TRUE(world->LoadScene("Preview_Rewards"));
    world.Step();
    world.Step();
    EXPECT_EQ(Shown(Locks(), false), (std::set<std::string>{"C0", "F0", "P0", "T0", "W0", "W1", "P1", "T1", "C1"}));
}
