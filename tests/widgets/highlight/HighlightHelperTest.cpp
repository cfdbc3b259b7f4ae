// HighlightHelper blinking the UI images of its active immediate children, then leaving them clear.
#include "widgets/highlight/HighlightHelper.h"

#include "engine/ui/Image.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The row has three children that should blink, and two images that must not: one on an inactive
// child and one a level further down.
struct Cards {
    testing_support::TestWorld w;
    HighlightHelper* helper = nullptr;
    std::vector<engine::Image*> cards;
    engine::Image* hidden = nullptr;
    engine::Image* grandchild = nullptr;

    Cards() {
        auto* row = w.Create("Row");
        helper = row->AddComponent<HighlightHelper>();
        for (const char* name : {"A", "B", "C"}) cards.push_back(w.Create(name, row)->AddComponent<engine::Image>());
        auto* off = w.Create("Off", row);
        hidden = off->AddComponent<engine::Image>();
        // The child is switched off after its image was added, so the helper has to judge by the
        // object's active state and not by whether an image is there.
        off->SetActive(false);
        // The grandchild sits under A, which does blink, so a search that went deeper than one
        // level would change its alpha.
        grandchild = w.Create("Inner", cards[0]->Owner())->AddComponent<engine::Image>();
        w.Step();
    }
};

TEST(HighlightHelperTest, FourTogglesAThirdOfASecondApartThenTransparent) {
    Cards c;
    c.helper->HighlightAllChildren(1);
    // The first sample is taken before a frame runs, because the first toggle happens inside the
    // call.
    std::vector<float> seen{c.cards[0]->GetColor().a};
    // 120 frames are two seconds, well past the end of the blinking. A value is stored just when
    // it differs from the one before, so the list gives the order of changes without depending on
    // exact frames.
    for (int frame = 0; frame < 120; ++frame) {
        c.w.Step();
        if (c.cards[0]->GetColor().a != seen.back()) seen.push_back(c.cards[0]->GetColor().a);
    }
    // Toggled at 0, 0.33, 0.66 and 0.99 s, cleared at 1.32 s (the last toggle already left it at 0).
    EXPECT_EQ(seen, (std::vector<float>{0, 1, 0, 1, 0}));
    for (auto* card : c.cards) EXPECT_EQ(card->GetColor().a, 0);
    EXPECT_EQ(c.hidden->GetColor().a, 1);
    EXPECT_EQ(c.grandchild->GetColor().a, 1);
}

TEST(HighlightHelperTest, NoTimeLeavesThemTransparentAtOnce) {
    Cards c;
    // No frame is stepped, so the clearing has to be done within the call when the time is zero.
    c.helper->HighlightAllChildren(0);
    for (auto* card : c.cards) EXPECT_EQ(card->GetColor().a, 0);
    // Alpha alone is cleared, and the red channel keeps its value.
    EXPECT_EQ(c.cards[1]->GetColor().r, 1);
}

} // namespace
