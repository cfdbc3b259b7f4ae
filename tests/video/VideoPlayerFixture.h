// A headless world whose video players get a scripted media player, with helpers to pre-roll a clip.
#pragma once

#include "video/TesselVideoPlayer.h"

#include "support/ScriptedMediaPlayer.h"
#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class VideoPlayerFixture : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    /// The scripted players made so far, newest last.
    std::vector<testing_support::ScriptedMediaPlayer*> made;

    VideoPlayerFixture() {
        w->Subsystem<Tessel::Tidbits::MediaPlayerMaker>().make = [this](engine::SceneObject& o) -> engine::MediaPlayerBase* {
            made.push_back(o.AddComponent<testing_support::ScriptedMediaPlayer>());
            return made.back();
        };
    }

    engine::MeshRenderer* Quad(const std::string& name = "Screen") {
        auto* quad = w.Create(name);
        quad->AddComponent<engine::MeshFilter>();
        return quad->AddComponent<engine::MeshRenderer>();
    }

    testing_support::ScriptedMediaPlayer& Plugin() { return *made.back(); }

    /// The clip's time moves on by two frames, as a real clip does once it plays: the pre-roll ends.
    void Advance(double fromMs = 100) {
        Plugin().SetTime(fromMs);
        w.Step();
        Plugin().SetTime(fromMs + 100);
        w.Step();
    }

    /// Requests of the scripted player since the last call, joined by ", ".
    std::string Requests() {
        auto& r = Plugin().requests;
        std::string joined;
        for (std::size_t i = seen_; i < r.size(); ++i) joined += (joined.empty() ? "" : ", ") + r[i];
        seen_ = r.size();
        return joined;
    }
    int CountRequests(const std::string& prefix) {
        const auto& r = Plugin().requests;
        return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }

private:
    std::size_t seen_ = 0;
};
