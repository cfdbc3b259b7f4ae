// The picture pass code: its text as sent and its display over the three phases.
#include "shell/login/PassCodeHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using ZestLib::PassCodeHandler;

// Drives a PassCodeHandler through SetValue, ResetValue and SetPhaseValue, then checks what it
// reports and what it shows. The first test reads the value back as text, where the parts are
// joined with no separator. The second wires three objects and images to each phase and reads
// their state after each change. Phases are numbered from zero, while the choices within a phase
// count from one.
TEST(PassCodeHandlerTest, ValueAsTextJoinsThePartsAndWritesUnsetAsMinusOne) {
    testing_support::TestWorld world;
    auto* h = world.Create("Code")->AddComponent<PassCodeHandler>();
    const struct {
        std::vector<int> parts;
        const char* text;
    } rows[] = {{{2, 5, 1}, "251"}, {{12, 3, 4}, "1234"}, {{2, -1, 1}, "2-11"}, {{}, ""}};
    for (const auto& row : rows) {
        h->SetValue(row.parts);
        EXPECT_EQ(h->ValueAsText(), row.text);
    }
    h->ResetValue();
    EXPECT_EQ(h->ValueAsText(), "-1-1-1");
    h->SetPhaseValue(1, 7);
    EXPECT_EQ(h->ValueAsText(), "-17-1");
    // Phases run from 0 to 2, so 3 is refused with a single warning and the text stays as it was.
    h->SetPhaseValue(3, 2);
    EXPECT_EQ(h->ValueAsText(), "-17-1");
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "pass-code phase of 3"), 1);
}

TEST(PassCodeHandlerTest, TheDisplayFollowsEachPhase) {
    testing_support::TestWorld world;
    auto* h = world.Create("Code")->AddComponent<PassCodeHandler>();
    std::vector<engine::SceneObject*> animals;
    std::vector<engine::Image*> colours, fruit;
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    for (int k = 0; k < 3; ++k) {
        animals.push_back(world.Create("Animal"));
        colours.push_back(world.Create("Colour")->AddComponent<engine::Image>());
        fruit.push_back(world.Create("Fruit")->AddComponent<engine::Image>());
        h->phase1Objects.emplace_back(animals.back());
        h->phase2Images.emplace_back(colours.back());
        h->phase3Images.emplace_back(fruit.back());
    }
    h->phase2Colors = {red, blue};
    h->defaultColor = grey;
    // Gives three letters for the animals, then three for the fruit, with a dot for hidden.
    // Animals are judged by the object's active state, fruit by the image's enabled flag.
    auto shown = [&] {
        std::string s;
        for (int k = 0; k < 3; ++k)
            s += animals[k]->ActiveSelf() ? 'A' : '.';
        for (int k = 0; k < 3; ++k)
            s += fruit[k]->Enabled() ? 'F' : '.';
        return s;
    };
    h->ResetValue();
    EXPECT_EQ(shown(), "......");
    for (auto* c : colours)
        EXPECT_EQ(c->GetColor(), grey);
    // Choice 2 is the second animal and the second colour, blue, which tints all three images;
    // choice 3 is the third fruit.
    h->SetPhaseValue(0, 2);
    h->SetPhaseValue(1, 2);
    h->SetPhaseValue(2, 3);
    EXPECT_EQ(shown(), ".A...F");
    for (auto* c : colours)
        EXPECT_EQ(c->GetColor(), blue);
    // A colour past the list falls back to the default rather than reading beyond it.
    h->SetPhaseValue(1, 9);
    for (auto* c : colours)
        EXPECT_EQ(c->GetColor(), grey);
}
