// Do It Dudiv as a session plays it: the template launched with a unit of the course and played by
// commands typed into its field, as the typed speech engine hears them, until its task "Finished".
#include "activities/doitdudiv/DoItDudiv.h"

#include "support/ActivityHarness.h"

#include "speech/recognition/FreeSpeechRecognizer.h"

#include "foundation/values/ListValue.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

struct Play : testing_support::ActivityHarness {
    engine::Ref<DoItDudiv> logic;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("DoItDudiv", unit)) return false;
        logic = Find("Logic")->GetComponent<DoItDudiv>();
        return logic && world().StepUntil([&] { return logic->currentBg != nullptr; }, 5);
    }
    std::string Shown() const { return logic->currentBg ? logic->currentBg->Owner()->Name() : std::string(); }
    /// Taps the field, types the command and presses Return.
    void Type(const std::string& command) {
        Tap(Find("Say Canvas/Say"));
        world().TypeText(command);
        world().Step();
        world().PressKey(engine::KeyCode::Return);
        world().Step();
        world().ReleaseKey(engine::KeyCode::Return);
        world().Step();
    }
    /// A phrase that is none of the targets is the recogniser's own failure, which it logs.
    void ExpectNoErrors(bool unheard = false) {
        for (const auto& e : world().Log())
            if (!unheard || e.message.find("by Speech") == std::string::npos) {
                EXPECT_NE(e.type, engine::LogType::Error) << e.message;
            }
    }
};

TEST(DoItDudivPlay, AnotherCommandSlidesToItsBackgroundAndTheUnitsOwnCommandFinishes) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.Shown(), "Beach");
    EXPECT_EQ(p.Find("Commands")->GetComponent<ZestLib::ListValue>()->GetStrings(), (std::vector<std::string>{"jump", "clap your hands"}));
    EXPECT_EQ(p.Find("Speech")->GetComponent<ZestLib::FreeSpeechRecognizer>()->targets, (std::vector<std::string>{"jump", "clap your hands"}));
    p.world().Steps(150); // the prompt

    p.Type("jump");
    ASSERT_TRUE(p.world().StepUntil([&] { return p.Shown() == "Park"; }, 10));
    EXPECT_FALSE(p.Find("Content/Beach")->ActiveSelf());
    EXPECT_FLOAT_EQ(p.Find("Content/Park")->GetTransform()->LocalPosition().x, 0.0f);
    EXPECT_TRUE(p.Find("Content/Park/Dudiv/Dudiv_Grp")->ActiveSelf());
    p.world().Steps(240); // acted, and asked again
    EXPECT_FALSE(p.Finished());

    p.Type("clap your hands");
    ASSERT_TRUE(p.world().StepUntil([&] { return p.Shown() == "Beach"; }, 10));
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

TEST(DoItDudivPlay, TheFirstUnitIsPlayedInTheParkWithoutASlide) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    EXPECT_EQ(p.Shown(), "Park");
    p.world().Steps(150);
    p.Type("hello"); // not a command: not recognised, and asked again
    p.world().Steps(120);
    EXPECT_EQ(p.Shown(), "Park");
    EXPECT_FALSE(p.logic->matchTarget);
    p.Type("jump");
    ASSERT_TRUE(p.world().StepUntil([&] { return p.logic->matchTarget == "jump"; }, 10));
    EXPECT_EQ(p.Shown(), "Park");
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors(true);
}

} // namespace
