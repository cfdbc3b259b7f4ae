// The 3D physics preview played headless: the first block lands on the floor, and each click on the floor
// drops another lettered block that stacks on the last, every landing logged with its highest contact.
#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PreviewPhysics3D : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->LoadScene("Preview_Physics3D"));
        world.Step();
        for (const auto& entry : world.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
    std::vector<engine::Rigidbody*> Blocks() { return world->FindObjectsOfType<engine::Rigidbody>(); }
    void ClickFloorAt(engine::Vector3 point) {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(point);
        world.PressPointer({screen.x, screen.y});
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
    void Seconds(double s) { world.Steps(static_cast<int>(s * 60), 1.0 / 60); }

    testing_support::TestWorld world;
};

TEST_F(PreviewPhysics3D, ClicksDropLetteredBlocksThatStackAndEachLandingIsLogged) {
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->Orthographic());
    auto* first = world->FindObject("Block");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<engine::MeshFilter>()->SharedMesh()->Name(), "Cube");
    EXPECT_EQ(first->GetComponentsInChildren<engine::TextMesh>().size(), 5u);
    Seconds(2);
    EXPECT_NEAR(first->GetTransform()->Position().y, 0.5f, 0.001f);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Block hit Floor at ("), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, ", 0.00, "), 1);

    for (int drop = 1; drop <= 2; ++drop) {
        ClickFloorAt({3, 0, -3});
        ASSERT_EQ(Blocks().size(), static_cast<std::size_t>(drop + 1));
        Seconds(3);
        float top = 0;
        for (auto* b : Blocks()) top = std::max(top, b->Position().y);
        EXPECT_NEAR(top, 0.5f + drop, 0.01f) << "drop " << drop;
    }
    EXPECT_EQ(world.CountLog(engine::LogType::Log, " hit "), 5); // the floor once, then both sides of each landing
    EXPECT_EQ(world.CountLog(engine::LogType::Log, ", 1.00, "), 1); // the second block on the first
    EXPECT_EQ(world.CountLog(engine::LogType::Log, ", 2.00, "), 1); // the third on the second
    for (const auto& entry : world.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

} // namespace
