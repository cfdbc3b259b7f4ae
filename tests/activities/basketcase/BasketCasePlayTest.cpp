// Basket Case as a session plays it: letters are dealt onto the basket and the child taps it whenever it
// shows the unit's letter, three times, until the task "Finished" completes.
#include "activities/basketcase/BasketCaseLogic.h"

#include "support/ActivityHarness.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/text/TextMesh.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

using engine::SceneObject;

namespace {

// Launches the whole activity through the harness and plays it by looking at the basket and
// tapping it. Shown gives the letter on the answer, empty while there is none, and Face gives the
// text drawn on one of the two faces. The test waits for a letter, checks its face, and taps or
// lets it pass until three targets are caught.
struct Play : testing_support::ActivityHarness {
    std::string Shown() const { return Find("Basket/Answer")->GetComponent<ZestLib::StringValue>()->value.value_or(""); }
    std::string Face(const char* name) const { return Find(std::string("Basket/") + name)->GetComponent<engine::TextMesh>()->GetText(); }
};

} // namespace

TEST(BasketCasePlay, TappingTheBasketOnEachOfThreeTargetLettersEndsTheActivity) {
    struct Case {
        int unit;
        char target;
        const char* audio;
    };
    // One unit has a small target and the other a capital, so both recording prefixes and both
    // faces are covered.
    for (const Case& c : {Case{1, 'b', "small_b"}, Case{2, 'M', "capital_M"}}) {
        SCOPED_TRACE(c.unit);
        Play p;
        engine::Screen::SetSize(1600, 900);
        ASSERT_TRUE(p.Launch("BasketCase", c.unit));
        ASSERT_TRUE(p.world().StepUntil([&] { return !p.Shown().empty(); }, 5));
        EXPECT_EQ(p.Find("Target Sound")->GetComponent<ZestLib::AudioValue>()->resource, c.audio);

        std::set<std::string> seen;
        int wrongTaps = 0;
        // Only a tap on the target advances the count, so the loop runs for as many letters as
        // three catches take.
        for (int caught = 0; caught < 3;) {
            ASSERT_TRUE(p.world().StepUntil([&] { return !p.Shown().empty(); }, 5));
            const std::string shown = p.Shown();
            seen.insert(shown);
            // The letter shows on the face of its case only.
            const bool capital = std::isupper(static_cast<unsigned char>(shown[0])) != 0;
            EXPECT_EQ(p.Face("Capital"), capital ? shown : "");
            EXPECT_EQ(p.Face("Small"), capital ? "" : shown);
            if (shown[0] == c.target) {
                p.Tap(p.Find("Basket/Answer"));
                ++caught;
                // There is no wait for a different letter here, because the target is dealt twice
                // in a batch and may come twice running.
                continue;
            }
            // Only the first wrong letter of a unit is tapped; later ones just pass.
            if (wrongTaps++ == 0) p.Tap(p.Find("Basket/Answer")); // a wrong letter is not caught
            ASSERT_TRUE(p.world().StepUntil([&] { return p.Shown() != shown || p.Finished(); }, 10));
        }
        // The offset starts at 0 for the next letter, so for "b" the allowed neighbours are c, d
        // and e.
        const auto after = [](char t, int k) { return BasketCaseLogic::LetterAfter(t, k); };
        for (const auto& letter : seen)
            EXPECT_TRUE(letter[0] == c.target || letter == after(c.target, 0) || letter == after(c.target, 1) || letter == after(c.target, 2))
                << letter;
        ASSERT_TRUE(p.StepUntilFinished());
        for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
        EXPECT_TRUE(p.StepUntilCompletionDelivered());
    }
}
