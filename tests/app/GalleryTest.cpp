// The gallery scene loads as the app would start it, and each panel sits under "Panels".
#include "GalleryFixture.h"

TEST_F(GalleryFixture, LoadsWithoutProblems) {
    EXPECT_NE(world.world().FindObject("Panels"), nullptr);
    world.Steps(30);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
}
