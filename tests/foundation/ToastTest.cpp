/*
 * Builds toasts through ToastManager from the templates in the content folder and reads them back
 * as the texts under its static toastContainer. The fixture points the process-wide content root
 * at that folder for each test and puts the old root back afterwards. Time moves only by TestWorld
 * steps, and two tests set the time scale to 0 to tell real time, which ages a toast, from game
 * time, which the repeat window counts. The logging test starts ToastLogging first, so that log
 * records reach the same container.
 */
#include "LoggerTestSupport.h"

#include "foundation/toasts/Toast.h"
#include "foundation/toasts/ToastLogging.h"
#include "foundation/toasts/ToastManager.h"
#include "support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZestLib;
using engine::LogType;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

/// The app's own content pack, with the real toast templates.
class ToastContent : public ::testing::Test {
protected:
    // The world is a member, so it exists before this body changes the root; the destructor body
    // likewise restores the root before the world is torn down.
    ToastContent() : previous_(engine::scene::ContentRoot()) { engine::scene::SetContentRoot(ZS_SOURCE_DIR "/content"); }
    ~ToastContent() override { engine::scene::SetContentRoot(previous_); }

    // Gives texts in child order and skips children without a Toast. The result is also empty when
    // there is no container at all.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        if (auto* container = ToastManager::toastContainer.Get())
            for (auto& child : container->Children())
                if (auto* toast = child->GetComponent<Toast>()) out.push_back(toast->text->GetText());
        return out;
    }

    TestWorld w;

private:
    std::filesystem::path previous_;
};

} // namespace

TEST_F(ToastContent, FullForTwoThirdsThenFadingAndGoneAfterItsRealTimeEvenWhilePaused) {
    ToastManager::Instance()->CreateToast("Saved!");
    ASSERT_EQ(Texts(), std::vector<std::string>{"Saved!"});
    EXPECT_EQ(w.CountLog(LogType::Error), 0); // the templates load cleanly
    Toast* toast = ToastManager::toastContainer->GetChild(0)->GetComponent<Toast>();
    const float bgAlpha = toast->bg->GetColor().a;
    ASSERT_GT(bgAlpha, 0.f);
    engine::Time::SetTimeScale(0); // real time runs on

    // 1.9 s, just short of the 2 s at which the fade begins.
    w.Steps(19, 0.1);
    EXPECT_NEAR(toast->bg->GetColor().a, bgAlpha, 1e-5);
    EXPECT_NEAR(toast->text->GetColor().a, bgAlpha, 1e-5);
    // The last third of a 3 s toast runs from 2 s to 3 s, so at 2.67 s about 0.33 of the alpha is
    // left.
    w.Step(0.77); // 2.67 s
    EXPECT_NEAR(toast->bg->GetColor().a, bgAlpha / 3, 0.01);
    EXPECT_NEAR(toast->text->GetColor().a, bgAlpha / 3, 0.01);
    // 3.01 s in total, just past the end.
    w.Step(0.34);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ToastContent, NewestOnTopAndTheSameTextNotAgainWithinThirtySecondsOfGameTime) {
    ToastManager* toasts = ToastManager::Instance();
    toasts->CreateToast("One");
    toasts->CreateToast("Two");
    toasts->CreateToast("One");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Two", "One"}));

    engine::Time::SetTimeScale(0);
    w.Steps(40, 1.0); // 40 s of real time, none of game time
    toasts->CreateToast("One");
    EXPECT_TRUE(Texts().empty());

    engine::Time::SetTimeScale(1);
    // The window is still open: 15 s of its 30 s have passed.
    w.Steps(60, 0.25); // 15 s of game time
    toasts->CreateToast("One");
    EXPECT_TRUE(Texts().empty());
    // 15.6 s more makes 30.6 s of game time since the first "One".
    w.Steps(60, 0.26); // past 30 s
    toasts->CreateToast("One");
    EXPECT_EQ(Texts(), std::vector<std::string>{"One"});
    toasts->CreateToast("One", 3, 0); // no window at all
    EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(ToastContent, NoticeToastsKeepOnlyTheirOwnDurationAsTheWindow) {
    ToastManager* toasts = ToastManager::Instance();
    toasts->CreateNoticeToast("Pause");
    w.Steps(10, 0.2);
    toasts->CreateNoticeToast("Pause"); // 2 s later: still within defaultDuration
    EXPECT_EQ(Texts().size(), 1u);
    // 4 s after the first call. The refused call at 2 s did not restart the window, or this one
    // would be refused too.
    w.Steps(10, 0.2);
    toasts->CreateNoticeToast("Pause");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Pause"}); // the first faded, a new one shows
}

TEST_F(ToastContent, RecordsForTheUserBecomeToasts) {
    logging_support::CleanLogger hub;
    ToastLogging::Initialize();
    // Only the audience decides: neither of the first two records becomes a toast, though one is
    // an error.
    Logger::Log("for developers");
    Logger::LogError("for developers too", Severity::Irrecoverable, Audience::Supervisor);
    Logger::Log("Hello!", std::nullopt, Audience::User);
    Logger::LogError("No connection.", Severity::Warning, Audience::User);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No connection.", "Hello!"}));
}

TEST_F(ToastContent, ASceneChangeMakesANewCanvasForTheNextManager) {
    // Gives the same empty object list for whatever scene is asked for, so "A" and "B" need no
    // files.
    engine::scene::SetSceneReader([](std::string_view) -> std::optional<std::string> { return R"({"objects": []})"; });
    ASSERT_TRUE(w->LoadScene("A"));
    ToastManager::Instance()->CreateToast("In A");
    // A Ref rather than a raw pointer, so that it can be tested after its object has gone with
    // scene A.
    engine::Ref<SceneObject> first = ToastManager::toastContainer;
    ASSERT_TRUE(w->LoadScene("B"));
    engine::scene::SetSceneReader({});
    EXPECT_FALSE(first);

    ToastManager::Instance()->CreateToast("In B");
    ASSERT_TRUE(ToastManager::toastContainer);
    EXPECT_EQ(ToastManager::toastContainer->GetScene()->Name(), "B");
    EXPECT_EQ(Texts(), std::vector<std::string>{"In B"});
}
