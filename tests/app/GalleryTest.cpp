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
