// The per-frame measures of a word on a UI text: its local box and its world box through the canvas probe.
#include "foundation/helpers/TextExtensions.h"

#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <benchmark/benchmark.h>

namespace {

// A canvas holding one text among 50 empty siblings. The screen size is set before the canvas
// exists, and the siblings are created before the text object.
struct Scene {
    engine::World world;
    engine::Text* text = nullptr;
    Scene() {
        engine::Screen::SetSize(1280, 800);
        auto* canvas = world.CreateObject("canvas")->AddComponent<engine::Canvas>();
        for (int i = 0; i < 50; ++i) world.CreateObject("sibling", canvas->Owner());
        text = world.CreateObject("page", canvas->Owner())->AddComponent<engine::Text>();
        text->SetText("The little bee flew over the meadow to find Mr. Smith and his yellow flowers.");
        text->GetRectTransform()->SetSizeDelta({900, 200});
        // Lays the text out once during setup, before the measured loops ask for bounds.
        text->Layout();
    }
};

void BM_WordBoundsLocal(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(TextExtensions::GetWordBounds(*scene.text, "meadow"));
}
BENCHMARK(BM_WordBoundsLocal);

// Takes a character range instead of a word, so no search for the word is needed. The numbers 30
// and 35 are fixed positions in the string set by Scene; changing that text changes what they
// cover.
void BM_RangeBoundsWorld(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(TextExtensions::BoundsWorldSpace(*scene.text, 30, 35));
}
BENCHMARK(BM_RangeBoundsWorld);

} // namespace
