// The avatar record: an empty record leaves the defaults, saves are exact, the easter egg and the colour slots.
#include "hub/avatar/AvatarFixture.h"

#include "hub/avatar/ColorArray.h"
#include "foundation/helpers/ColorStructExtentions.h"
#include "hub/avatar/InvisibleEasterEgg.h"

using namespace avatar_fixture;
using reward_fixture::kAda;

namespace {

// Checks AvatarData against records held by the fake cloud: which records are applied, what a save
// writes and how colours are read. Tests that use the server log Ada in before creating the avatar
// and wait on AvatarRead before looking at its fields. MakeAvatar hooks a counter to
// OnDataReceived, so received tells an applied record from an ignored one.
class AvatarRecordTest : public AvatarTest {
protected:
    AvatarData* MakeAvatar() {
        avatar = world.Create("Avatar")->AddComponent<AvatarData>();
        avatar->OnDataReceived.AddListener([this] { ++received; });
        return avatar;
    }
    AvatarData* avatar = nullptr;
    int received = 0;
};

TEST_F(AvatarRecordTest, ARecordWithAnEmptyFirstColourChangesNothing) {
    // Eyes, Head and Color2 all differ from the defaults, so a record applied only in part would
    // show. The empty Color1 makes the whole record count as absent, without an event or an error.
    cloud.SetArtifact(kAda, kAvatar, R"({"Eyes":"Star_Eyes","Color1":"","Color2":"#00FF00FF","Head":"Cat_Head"})");
    LogIn(kAda);
    MakeAvatar();
    ASSERT_TRUE(AvatarRead());
    world.Steps(3);
    EXPECT_EQ(avatar->Eyes, "Boy_Eyes");
    EXPECT_EQ(avatar->Head, "Round_Head_Icon");
    EXPECT_EQ(avatar->Color2, AvatarData::kDefaultColor2);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(AvatarRecordTest, ASavedAvatarIsExactWithADecimalCommaAndComesBack) {
    ScopedDecimalComma comma;
    LogIn(kAda);
    MakeAvatar();
    ASSERT_TRUE(AvatarRead());
    // Each part is scaled to a byte: 0.2 × 255 = 51 = 33 hex, 0.4 gives 66 and 0.6 gives 99, hence
    // #336699FF below.
    avatar->Color1 = {0.2f, 0.4f, 0.6f, 1};
    avatar->Glasses = "Star_Glasses";
    avatar->SaveCustomData();
    ASSERT_EQ(ServerRecord(kAvatar).dump(),
              R"({"Eyes":"Boy_Eyes","Color1":"#336699FF","Color2":"#F5919EFF","Color3":"#C72E30FF",)"
              R"("Head":"Round_Head_Icon","Glasses":"Star_Glasses","Hat":null})");

    world->Destroy(world->FindObject("Avatar"));
    world->Destroy(AvatarDataManager::Instance()->Owner());
    world.Step();
    ForgetCache();
    MakeAvatar();
    ASSERT_TRUE(AvatarRead());
    // The counter runs on across both avatars, so 1 means that only one of the two reads raised
    // the event.
    EXPECT_EQ(received, 1);
    EXPECT_EQ(avatar->Glasses, "Star_Glasses");
    EXPECT_EQ(avatar->Hat, "");
    EXPECT_EQ(ColorStructExtentions::Serialize(avatar->Color1), "#336699FF");
}

TEST_F(AvatarRecordTest, TheEasterEggHidesAllThreeColoursAndTheSlotsCopyIn) {
    MakeAvatar();
    auto* slots = avatar->Owner()->AddComponent<ColorArray>();
    slots->colorArray = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1}};
    avatar->colorArray.Reset(slots);
    avatar->OverwriteFromColorArray();
    EXPECT_EQ(avatar->Color2, (engine::Color{0, 1, 0, 1}));

    auto* egg = avatar->Owner()->AddComponent<InvisibleEasterEgg>();
    egg->avatarData.Reset(avatar);
    egg->ActivateEasterEgg();
    for (engine::Color c : {avatar->Color1, avatar->Color2, avatar->Color3}) EXPECT_EQ(c, (engine::Color{0, 0, 0, 0}));
}

TEST_F(AvatarRecordTest, AnUnreadableColourGivesBlackWithAnError) {
    cloud.SetArtifact(kAda, kAvatar, R"({"Eyes":"Boy_Eyes","Color1":"not a colour","Color2":"#FFFFFFFF","Color3":"red"})");
    LogIn(kAda);
    MakeAvatar();
    ASSERT_TRUE(AvatarRead());
    world.Steps(3);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(avatar->Color1, (engine::Color{0, 0, 0, 0}));
    // A colour name is accepted as well, and the unreadable Color1 does not stop the later slots
    // from being read.
    EXPECT_EQ(avatar->Color3, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "not a colour"), 1);
}

} // namespace
