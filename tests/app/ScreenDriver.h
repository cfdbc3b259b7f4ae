// Drives the screens under one canvas of a loaded scene as a child would: find, tap and type by path.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

struct ScreenDriver {
    testing_support::TestWorld& world;
    /// The root object the paths start below ("Login Screens").
    std::string root;

    engine::SceneObject* Find(std::string_view path) {
        engine::SceneObject* screens = world->FindObject(root);
        return screens ? screens->Find(path) : nullptr;
    }
    bool Shows(std::string_view path) {
        engine::SceneObject* o = Find(path);
        return o && o->ActiveSelf();
    }
    /// Taps the object's centre and lets two frames pass.
    void Tap(std::string_view path) {
        engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        ASSERT_TRUE(world.Tap(o)) << path;
        world.Steps(2);
    }
    void Type(std::string_view path, std::string_view text) {
        Tap(path);
        world.TypeText(text);
        world.Steps(2);
    }
};
