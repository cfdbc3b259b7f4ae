// The gallery scene loaded in a headless world, with helpers to find a panel's objects and press them.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Offscreen.h"
#include "engine/transform/Transform.h"
#include "engine/transform/RectTransform.h"

#include "widgets/paging/PagedNavigator.h"

#include "support/GlProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

class GalleryFixture : public ::testing::Test {
protected:
    /// An OpenGL renderer drawing into an offscreen framebuffer the size of the screen.
    struct Offscreen {
        int width = engine::Screen::Width(), height = engine::Screen::Height();
        engine::gl::GlRenderer renderer;
        engine::gl::Framebuffer target{width, height};
        /// Draws the world as the app does; the framebuffer stays bound for reading back.
        void Draw(const engine::World& world) { renderer.Render(world, width, height, target.Id()); }
    };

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

    /// Shows the named panel alone, as its page of the gallery's navigator, so taps reach only its controls.
    void ShowOnly(std::string_view panel) {
        engine::SceneObject* panels = world.world().FindObject("Panels");
        ASSERT_NE(panels, nullptr);
        engine::SceneObject* shown = panels->Find(panel);
        ASSERT_NE(shown, nullptr) << panel;
        if (auto* navigator = panels->GetComponent<ZestLib::PagedNavigator>())
            navigator->Goto(shown->GetSiblingIndex());
        else
            for (auto& child : panels->Children()) child->SetActive(child.get() == shown);
    }

    /// An object by path under a panel's world stage (the root "<panel> stage"); null when there is none.
    engine::SceneObject* StageObject(std::string_view panel, std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject(std::string(panel) + " stage");
        return stage ? stage->Find(path) : nullptr;
    }

    /// A tap (press, one frame, release, one frame) at the centre of a UI object's rectangle on screen.
    void Tap(engine::SceneObject* target) { ASSERT_TRUE(world.Tap(target)); }

    /// Where the main camera shows a world object's position, in screen pixels.
    engine::Vector2 ScreenPoint(engine::SceneObject* target) {
        const engine::Camera* camera = engine::Camera::Main();
        if (!camera || !target) {
            ADD_FAILURE() << "no main camera or no object";
            return {};
        }
        const engine::Vector3 p = camera->WorldToScreenPoint(target->GetTransform()->Position());
        return {p.x, p.y};
    }

    /// A press on a world object, pointer moves to the screen points given (a few frames at each), release.
    void DragThrough(engine::SceneObject* from, std::initializer_list<engine::Vector2> points) { DragFrom(ScreenPoint(from), points); }

    /// The centre of a UI object's rectangle on screen (the overlay canvas works in pixels).
    engine::Vector2 UiPoint(engine::SceneObject* target) {
        auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            ADD_FAILURE() << "no UI object";
            return {};
        }
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    /// A press at a screen point, pointer moves to the points given (a few frames at each), release.
    void DragFrom(engine::Vector2 start, std::initializer_list<engine::Vector2> points) {
        world.PressPointer(start);
        world.Step();
        for (engine::Vector2 p : points) {
            world.MovePointer(p);
            world.Steps(4);
        }
        world.ReleasePointer();
        world.Step();
    }

    /// The offscreen renderer, or none (with the reason) where no OpenGL context can be made.
    std::unique_ptr<Offscreen> MakeOffscreen(std::string& why) {
        // Mesa's software rasteriser draws on this thread: no driver threads are left running at exit.
        setenv("LP_NUM_THREADS", "0", 0);
        testing_support::MarkGlProcess();
        if (!engine::gl::OffscreenContext::Shared(&why)) return nullptr;
        auto gl = std::make_unique<Offscreen>();
        EXPECT_TRUE(gl->renderer.Ok());
        EXPECT_TRUE(gl->target.Complete());
        return gl;
    }
};
