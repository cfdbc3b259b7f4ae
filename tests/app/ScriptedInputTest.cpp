// Scripted input played on "Main" as the headless app plays it: taps found by path, wildcards and child
// texts, holds and waits on trace lines, and scripts that are refused or fail.
#include "app/ScriptedInput.h"

#include "learning/session/StudentSessionManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/ui/InputField.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Feeds JSON scripts to the scripted input and watches their effect on the Main scene, which talks
// to a fake cloud. A script is parsed into steps and refused with a reason if it is malformed. It
// is then played by giving it a turn before each frame and stepping the world after it, until it
// is done or the frame limit is reached. Tests that care about exact frames run this pair by hand;
// the others use the play loop. Results are read from the pointer, the session, the input fields,
// or the script's own done and failed states.
class ScriptedInputTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;

    void SetUp() override {
        // The app must be pointed at the fake cloud before the scene loads, so that nothing in the
        // scene starts out with another server.
        cloud.PointAppAtMe();
        ASSERT_TRUE(world->LoadScene("Main"));
        world.Steps(3);
    }
    std::unique_ptr<app::ScriptedInput> Script(const char* text) {
        std::string why;
        auto script = app::ScriptedInput::FromJson(engine::Json::parse(text), world.world(), world.input(), why);
        // A refused script is reported here with its reason but does not stop the test, so callers
        // assert on the returned pointer before using it.
        EXPECT_NE(script, nullptr) << why;
        return script;
    }
    /// Plays the script frame by frame as the app does, for at most that many frames.
    void Play(app::ScriptedInput& script, int frames = 2000) {
        // The limit keeps a script that never finishes from hanging the test. The loop then just
        // ends, so callers check the script's state themselves.
        for (int i = 0; i < frames && !script.Done(); ++i) {
            // The script's turn comes before the step, so a press it makes is seen by the world in
            // that same frame.
            script.BeforeFrame();
            world.Step();
        }
    }
};

TEST_F(ScriptedInputTest, TheDemoLoginIsPlayedByPathWildcardAndChildText) {
    // "Login*" stands for the root "Login Screens". The "*" under Names would match any student,
    // and "with" narrows it to the entry whose Name child reads Bobby. The longer timeouts cover
    // the steps that wait for the login data.
    auto script = Script(R"js({"steps": [
        {"tap": "Login Screens/ChooseType/Class code"},
        {"tap": "Login*/ClassCode/Demo"},
        {"tap": "Login Screens/Students/Names/*", "with": {"Name": "Bobby"}, "timeout": 600},
        {"tap": "Login Screens/PassCode/Animals/Animals 1"},
        {"tap": "Login Screens/PassCode/Colours/Colours 2"},
        {"tap": "Login Screens/PassCode/Fruit/Fruit 3"},
        {"tap": "Login Screens/PassCode/Enter"},
        {"waitFor": "(demo)", "timeout": 600}]})js");
    ASSERT_NE(script, nullptr);
    Play(*script);
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->Failed()) << script->Failure();
    const auto session = ZestLib::StudentSessionManager::Instance()->Session();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->StudentName, "Bobby");
}

TEST_F(ScriptedInputTest, AHoldLastsUntilItsTraceLineAndLinesAreTakenInOrder) {
    // The hold is waiting for "second" when "first" is written, so the hold passes over "first".
    // The next step starts reading after the line that ended the hold.
    auto script = Script(R"js({"steps": [
        {"hold": [0.25, 0.5], "until": "second"},
        {"waitFor": "first", "timeout": 5}]})js");
    ASSERT_NE(script, nullptr);
    script->BeforeFrame();
    world.Step();
    EXPECT_TRUE(world.input().PointerHeld(0));
    engine::Trace::Line("first");
    script->BeforeFrame();
    world.Step();
    EXPECT_TRUE(world.input().PointerHeld(0));
    engine::Trace::Line("second");
    // Ten frames are enough for the hold to let go and for the following wait, with its timeout of
    // 5, to give up.
    Play(*script, 10);
    EXPECT_FALSE(world.input().PointerHeld(0));
    // "first" came before the line the hold took: the wait does not see it again.
    EXPECT_TRUE(script->Failed());
    // Steps are numbered from 1 in messages, so the wait after the hold is step 2.
    EXPECT_NE(script->Failure().find("step 2"), std::string::npos) << script->Failure();
    EXPECT_NE(script->Failure().find("timed out"), std::string::npos);
}

TEST_F(ScriptedInputTest, AHoldOfSomeFramesLetsGoAfterThemAndTheScriptGoesOn) {
    auto script = Script(R"js({"steps": [{"hold": [0.25, 0.5], "frames": 3}, {"wait": 1}]})js");
    ASSERT_NE(script, nullptr);
    // The pointer has to be down in all three frames, the last included. Letting go belongs to the
    // script's next turn, which the play loop below supplies.
    for (int frame = 0; frame < 3; ++frame) {
        script->BeforeFrame();
        world.Step();
        EXPECT_TRUE(world.input().PointerHeld(0)) << frame;
    }
    Play(*script, 5);
    EXPECT_FALSE(world.input().PointerHeld(0));
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->Failed()) << script->Failure();
}

// The frame a capture writes is drawn after the script's turn: a press begun by the next step in the same
// turn would show in it (a dragged picture already gone from its place).
TEST_F(ScriptedInputTest, ACaptureWritesAFrameTheNextStepHasNotTouched) {
    auto script = Script(R"js({"steps": [{"capture": "unused.png"}, {"hold": [0.25, 0.5], "frames": 2}]})js");
    ASSERT_NE(script, nullptr);
    script->BeforeFrame();
    world.Step();
    // The capture is only requested during the script's turn and stays pending until it is
    // fulfilled. The hold must not press before then, which the next check confirms.
    EXPECT_TRUE(engine::gl::ScreenCapture::HasPending());
    EXPECT_FALSE(world.input().PointerHeld(0)) << "the hold pressed in the captured frame";
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0); // as the app without a window does
    script->BeforeFrame();
    world.Step();
    EXPECT_TRUE(world.input().PointerHeld(0));
    Play(*script, 5);
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->Failed()) << script->Failure();
}

TEST_F(ScriptedInputTest, AnObjectThatNeverShowsFailsItsStep) {
    // The wait of 2 and the timeout of 30 fit well within the 100 frames played, so the failure
    // comes from the step itself and not from the loop's limit.
    auto script = Script(R"js({"steps": [{"wait": 2}, {"tap": "Login Screens/Nowhere", "timeout": 30}, {"wait": 1}]})js");
    ASSERT_NE(script, nullptr);
    Play(*script, 100);
    EXPECT_TRUE(script->Failed());
    // The message carries the step's number and its JSON, which lets the author of a long script
    // find the step that failed.
    EXPECT_NE(script->Failure().find("step 2 {\"tap\":\"Login Screens/Nowhere\""), std::string::npos) << script->Failure();
}

TEST_F(ScriptedInputTest, AnIncludedScriptAndTypedAnswersTakeAGrownUpPastTheGate) {
    const std::filesystem::path folder = world.TempFolder();
    engine::Files::WriteText(folder / "grownups.json",
                             R"js({"steps": [{"tap": "Login Screens/ChooseType/Grown-ups"}]})js");
    // The include names its file without a folder and is found beside the script that includes it,
    // so both files are written to the same folder. Its single tap opens the gate before the
    // remaining steps run.
    engine::Files::WriteText(folder / "gate.json", R"js({"steps": [
        {"include": "grownups.json"},
        {"type": "Login Screens/Gate/Answer", "product": ["Login Screens/Gate/Problem/A", "Login Screens/Gate/Problem/B"]},
        {"tap": "Login Screens/Gate/Check"},
        {"tap": "Login Screens/Settings/Teacher", "timeout": 60},
        {"type": "Login Screens/Teacher Login/Email", "setting": "teacherMenu/demoEmail"},
        {"type": "Login Screens/Teacher Login/Password", "text": "typed"}]})js");
    // The settings are copied, changed and put in force as a whole. This comes before the script
    // is loaded, because a "type" step that names an unset setting is refused at that point, as
    // the table of refused scripts shows.
    auto settings = engine::Settings::All();
    settings["teacherMenu"]["demoEmail"] = "someone@school.test";
    engine::Settings::Use(std::move(settings));
    std::string why;
    // Loading from a path, unlike parsing a text, gives the script a folder in which to look for
    // its includes.
    auto script = app::ScriptedInput::Load(folder / "gate.json", world.world(), world.input(), why);
    ASSERT_NE(script, nullptr) << why;
    Play(*script, 300);
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->Failed()) << script->Failure();
    // The empty last argument asks for no child texts, so the path alone picks the object.
    const engine::SceneObject* email = app::ScriptedInput::FindObject(world.world(), "Login Screens/Teacher Login/Email", {});
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->GetComponent<engine::InputField>()->Text(), "someone@school.test");
    const engine::SceneObject* password = app::ScriptedInput::FindObject(world.world(), "Login Screens/Teacher Login/Password", {});
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->GetComponent<engine::InputField>()->Text(), "typed");
}

TEST_F(ScriptedInputTest, ScriptsThatAreNotScriptsAreRefusedWithTheReason) {
    // The reason is a fragment and not the full message, so wording around it may change without
    // breaking the test.
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each case breaks a single rule, so the expected reason can come from that rule alone. For
    // example, "frames": 0 comes with a valid point, and "nth": 0 with a valid path, because
    // matches are counted from 1.
    for (const Case& c : {Case{R"js([])js", "an array \"steps\""}, Case{R"js({"steps": [{"jump": 3}]})js", "step 1 {\"jump\":3}: no step of that kind"},
                          Case{R"js({"steps": [{"hold": [1]}]})js", "viewport point"},
                          Case{R"js({"steps": [{"hold": [0.5, 0.5], "frames": 0}]})js", "lasts \"frames\""},
                          Case{R"js({"steps": [{"wait": -1}]})js", "number of frames"},
                          Case{R"js({"steps": [{"tap": ""}]})js", "text is missing"},
                          Case{R"js({"steps": [{"tap": "Board", "at": [0.5]}]})js", "point of the picture"},
                          Case{R"js({"steps": [{"trace": ""}]})js", "text is missing"},
                          Case{R"js({"steps": [{"type": "Field"}]})js", "needs \"text\", \"setting\" or \"product\""},
                          Case{R"js({"steps": [{"type": "Field", "setting": "teacherMenu/unsetKey"}]})js", "names a setting"},
                          Case{R"js({"steps": [{"type": "Field", "product": "A"}]})js", "paths of the texts"},
                          Case{R"js({"steps": [{"include": "no-such-script.json"}]})js", "cannot read"},
                          Case{R"js({"steps": [{"tap": "Board/*", "nth": 0}]})js", "counts the matches from 1"},
                          Case{R"js({"steps": [{"drag": "Board/Card"}]})js", "or \"onto\""}}) {
        std::string why;
        // Refusal happens while parsing: the result is null and no frame is played, so a bad step
        // is caught before any earlier step could act on the scene.
        EXPECT_EQ(app::ScriptedInput::FromJson(engine::Json::parse(c.text), world.world(), world.input(), why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
    }
}

} // namespace
