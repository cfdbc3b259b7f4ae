// The gallery scene loads as the app would start it, and shows its panels one at a time.
#include "GalleryFixture.h"

TEST_F(GalleryFixture, LoadsWithoutProblems) {
    EXPECT_NE(world.world().FindObject("Panels"), nullptr);
    world.Steps(30);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
}

TEST_F(GalleryFixture, ShowsOnePanelAtATimeAndTheButtonsTurnThem) {
    engine::SceneObject* panels = world.world().FindObject("Panels");
    auto shown = [&] {
        std::string names;
        for (auto& child : panels->Children())
            if (child->ActiveSelf()) names += (names.empty() ? "" : ",") + child->Name();
        return names;
    };
    EXPECT_EQ(shown(), panels->GetChild(0)->Name());
    ASSERT_TRUE(world.Tap(world.world().FindObject("Next panel")));
    EXPECT_EQ(shown(), panels->GetChild(1)->Name());
    ASSERT_TRUE(world.Tap(world.world().FindObject("Previous panel")));
    EXPECT_EQ(shown(), panels->GetChild(0)->Name());
}

// A panel's world-space stage ("<panel> stage", a root of its own) shows with its panel and only then, so
// no panel draws over another's.
TEST_F(GalleryFixture, EachStageShowsOnlyWithItsPanel) {
    engine::SceneObject* panels = world.world().FindObject("Panels");
    std::vector<engine::SceneObject*> stages;
    for (auto& root : world.world().ActiveScene()->Roots())
        if (root->Name().ends_with(" stage")) stages.push_back(root.get());
    ASSERT_FALSE(stages.empty());
    for (auto& panel : panels->Children()) {
        SCOPED_TRACE(panel->Name());
        ShowOnly(panel->Name());
        world.Step();
        for (auto* stage : stages) EXPECT_EQ(stage->ActiveSelf(), stage->Name() == panel->Name() + " stage") << stage->Name();
    }
}
