// The gallery scene loaded in a headless world, with helpers to find a panel's objects and press them.
#pragma once

#include "engine/core/World.h"
#include "engine/transform/RectTransform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string_view>

class GalleryFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;

    void SetUp() override {
        ASSERT_TRUE(world->LoadScene("Gallery"));
        world.Step();
        for (const auto& entry : world.Log())
            EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }

    /// The object at a slash-separated path below the gallery's "Panels" (a panel's name first).
    engine::SceneObject* Find(std::string_view path) {
        engine::SceneObject* panels = world.world().FindObject("Panels");
        return panels ? panels->Find(path) : nullptr;
    }

    /// Switches off every panel but the named one, so taps reach only its controls.
    void ShowOnly(std::string_view panel) {
        engine::SceneObject* panels = world.world().FindObject("Panels");
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(panels->Find(panel), nullptr) << panel;
        for (auto& child : panels->Children()) child->SetActive(child->Name() == panel);
    }

    /// A tap (press, one frame, release, one frame) at the centre of a UI object's rectangle on screen.
    void Tap(engine::SceneObject* target) {
        ASSERT_NE(target, nullptr);
        auto* rect = target->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const engine::Vector3 centre = rect->Position();
        world.PressPointer({centre.x, centre.y});
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
};
