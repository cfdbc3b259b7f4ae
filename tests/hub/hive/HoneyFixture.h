// Honeycomb tests' fixture: the fake cloud with students 7 and 8 (the artifact fixture), and a meter of
// cells.
#pragma once

#include "hub/hive/HoneyCombManager.h"

#include "learning/ArtifactFixture.h"
#include "support/UiScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <string>

namespace honey_tests {

inline const std::string kHoneyID(HoneyCombManager::HoneyArtifactID);

class HoneyFixture : public artifact_tests::ArtifactFixture {
protected:
    testing_support::UiScene ui{tw};
    HoneyCombManager* meter = nullptr;

    /// A manager with this many cells, 80 pixels apart, and drops flying under the canvas.
    void MakeMeter(int cells) {
        auto* canvas = ui.canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* holder = ui.Box("Meter", 100, 500, 400, 80);
        meter = holder->AddComponent<HoneyCombManager>();
        for (int i = 0; i < cells; ++i) {
            auto* cell =
                ui.Graphic<engine::Image>("Cell" + std::to_string(i), 100 + 80.0f * i, 500, 72, 64, holder);
            cell->SetType(engine::Image::Type::Filled);
            cell->SetFillMethod(engine::Image::FillMethod::Vertical);
            cell->SetFillAmount(0);
            meter->honeyCombs.emplace_back(cell);
        }
        meter->honeycombCanvasParent = canvas->GetRectTransform();
    }

    /// Logs student 7 in with this honey stored and steps until the meter read it.
    void LogInWithHoney(const std::string& stored) {
        cloud.SetArtifact(7, kHoneyID, stored);
        LogIn(7);
        ASSERT_TRUE(tw.StepUntil([&] { return meter->HoneyAmount().IsDataReceieved(); }));
    }

    float Fill(int cell) const { return meter->honeyCombs.at(static_cast<std::size_t>(cell))->FillAmount(); }
    /// The honey the fake holds for student 7, once the write queue delivered `writes` artifact writes.
    std::string ServerHoney(std::size_t writes) {
        EXPECT_TRUE(WaitForArtifactWrites(writes));
        return cloud.Artifact(7, kHoneyID).value_or("(none)");
    }
};

} // namespace honey_tests
