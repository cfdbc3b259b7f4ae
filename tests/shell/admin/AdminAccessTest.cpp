// The admin lock: the passwords in developer and release builds, the state a new scene finds, the corner
// gesture, the developer's shortcut and the report form's tester name.
#include "shell/admin/AdminAccess.h"
#include "shell/admin/EmailLogsUI.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/InputField.h"

#include "shell/ShellFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using ZestLib::AdminAccess;

namespace {

// Exercises the admin lock: a password unlocks it as internal or external, and touched corners or
// a keyboard shortcut also lead to it. UseBuild chooses the kind of build and the passwords, and
// Make creates a manager whose events are added to `outcome` as words, so tests see which events
// came and in what order. The unlocked state is static: it outlives the manager that set it and
// lasts until Lock() or a new world. A manager that starts unlocked announces it on the next step,
// after Make has attached the listeners.
struct Admin : ::testing::Test {
    testing_support::TestWorld world;
    std::string outcome;

    void UseBuild(bool developer, bool withPasswords = true) {
        engine::PlatformFacts facts = TestFacts({});
        facts.developerBuild = developer;
        engine::Platform::SetFacts(facts);
        // An empty setting means that no password is set.
        SetSetting("admin", "internalPassword", withPasswords ? "qwert#" : "");
        SetSetting("admin", "externalPassword", withPasswords ? "zxcvbn" : "");
    }
    AdminAccess* Make() {
        auto* access = world.Create("Admin")->AddComponent<AdminAccess>();
        access->adminUnlocked.AddListener([this] { outcome += "unlocked "; });
        access->adminLocked.AddListener([this] { outcome += "locked "; });
        access->failedPassword.AddListener([this] { outcome += "failed "; });
        return access;
    }
};

} // namespace

TEST_F(Admin, ThePasswordsInDeveloperAndReleaseBuilds) {
    struct Case {
        bool developer, passwordsSet;
        std::string attempt;
        const char* result; // "internal", "external" or "failed"
    };
    // The attempt must match exactly: another letter case or a trailing space fails. An empty
    // attempt unlocks a developer build as internal, whether or not passwords are set. In a
    // release build it fails even when the password setting is empty as well, so an unset password
    // never matches.
    for (const Case& c : {Case{false, true, "qwert#", "internal"}, Case{false, true, "zxcvbn", "external"},
                          Case{false, true, "", "failed"}, Case{false, true, "QWERT#", "failed"},
                          Case{false, true, "qwert# ", "failed"}, Case{true, true, "", "internal"},
                          Case{true, true, "zxcvbn", "external"}, Case{true, true, "nope", "failed"},
                          Case{false, false, "", "failed"}, Case{true, false, "", "internal"},
                          Case{false, false, "anything", "failed"}}) {
        UseBuild(c.developer, c.passwordsSet);
        AdminAccess* access = Make();
        // The static state may still be unlocked from the row before. Locking can raise an event
        // of its own, which is why the outcome is cleared afterwards.
        access->Lock();
        outcome.clear();
        access->PasswordEntered(c.attempt);
        const std::string label = std::string(c.developer ? "developer" : "release") +
                                  (c.passwordsSet ? "" : ", no passwords") + ", \"" + c.attempt + "\"";
        if (std::string(c.result) == "failed") {
            EXPECT_EQ(outcome, "failed ") << label;
            EXPECT_FALSE(AdminAccess::IsUnlocked()) << label;
            // The report button follows the lock: hidden after a failure, shown after either
            // password.
            EXPECT_FALSE(access->showReportButton) << label;
        } else {
            EXPECT_EQ(outcome, "unlocked ") << label;
            EXPECT_TRUE(AdminAccess::IsUnlocked()) << label;
            EXPECT_TRUE(access->showReportButton) << label;
            EXPECT_EQ(AdminAccess::isInternalAdmin(), std::string(c.result) == "internal") << label;
        }
        world->Destroy(access->Owner());
        // The step carries out the destruction, so the next row's manager is alone.
        world.Step();
    }
}

TEST_F(Admin, ANewSceneFindsAdminModeAndLockEndsIt) {
    UseBuild(false);
    AdminAccess* first = Make();
    first->PasswordEntered("zxcvbn");
    // Destroying the manager leaves admin mode on, and the next manager finds it so.
    world->Destroy(first->Owner());
    world.Step();
    outcome.clear();
    AdminAccess* second = Make();
    world.Step();
    EXPECT_EQ(outcome, "unlocked ") << "a new manager raises adminUnlocked when it starts unlocked";
    // The kind of admin is carried over as well, not just the unlocked state.
    EXPECT_FALSE(AdminAccess::isInternalAdmin());
    second->Lock();
    EXPECT_EQ(outcome, "unlocked locked ");
    EXPECT_FALSE(AdminAccess::IsUnlocked());
    outcome.clear();
    Make();
    world.Step();
    // A manager that starts locked raises nothing, not even adminLocked.
    EXPECT_EQ(outcome, "");
}

// The state is static but belongs to one world: the inner block destroys the first world before
// the second is made, so that nothing but a leftover could unlock it.
TEST(AdminState, ANewWorldStartsLocked) {
    {
        testing_support::TestWorld world;
        SetSetting("admin", "internalPassword", "qwert#");
        world.Create("Admin")->AddComponent<AdminAccess>()->PasswordEntered("qwert#");
        ASSERT_TRUE(AdminAccess::IsUnlocked());
    }
    testing_support::TestWorld world;
    EXPECT_FALSE(AdminAccess::IsUnlocked());
}

TEST(CornerTouch, EnoughCornersOnceEach) {
    AdminAccess::CornerTouch touch;
    EXPECT_EQ(touch.necessaryTouchNumber, 3);
    touch.Touch(AdminAccess::CornerTouch::TopLeft);
    // The same corner again adds nothing, so three touches make two corners, one short of the
    // three needed.
    touch.Touch(AdminAccess::CornerTouch::TopLeft);
    touch.Touch(AdminAccess::CornerTouch::TopRight);
    EXPECT_FALSE(touch.HasEnoughTouches()) << "a corner counts once";
    // Only the corners 0 to 3 exist; another number is ignored and doesn't count as a third
    // corner.
    touch.Touch(7);
    EXPECT_FALSE(touch.HasEnoughTouches());
    touch.Touch(AdminAccess::CornerTouch::BottomRight);
    EXPECT_TRUE(touch.HasEnoughTouches());
    touch.ResetTouches();
    EXPECT_FALSE(touch.HasEnoughTouches());
    // The number of corners needed can be given; with 4, every corner has to be touched.
    AdminAccess::CornerTouch all(4);
    for (int corner = 0; corner < 3; ++corner) all.Touch(corner);
    EXPECT_FALSE(all.HasEnoughTouches());
    all.Touch(3);
    EXPECT_TRUE(all.HasEnoughTouches());
}

TEST_F(Admin, TouchedCornersOpenTheEntryAndStartAgain) {
    AdminAccess* access = Make();
    int opened = 0;
    access->cornersTouched.AddListener([&] { ++opened; });
    // The third distinct corner, 2, raises the event; the repeated 1 doesn't count.
    for (int corner : {0, 1, 1, 2}) access->TouchCorner(corner);
    EXPECT_EQ(opened, 1);
    // Two new corners are too few because the event cleared the earlier ones; corner 2 then makes
    // three again.
    for (int corner : {3, 1}) access->TouchCorner(corner);
    EXPECT_EQ(opened, 1) << "the touches start again";
    access->TouchCorner(2);
    EXPECT_EQ(opened, 2);
}

TEST_F(Admin, LeftShiftAndATogglesTheLockInADeveloperBuildOnly) {
    // Both keys are down during one step and released before the next, so every call is a fresh
    // press and toggles once.
    const auto shortcut = [&] {
        world.PressKey(engine::KeyCode::LeftShift);
        world.PressKey(engine::KeyCode::A);
        world.Step();
        world.ReleaseKey(engine::KeyCode::A);
        world.ReleaseKey(engine::KeyCode::LeftShift);
        world.Step();
    };
    UseBuild(false);
    Make();
    world.Step();
    shortcut();
    EXPECT_FALSE(AdminAccess::IsUnlocked());
    // The build changes under a living manager, so the shortcut looks at the facts when pressed
    // and not when the manager was made.
    UseBuild(true);
    shortcut();
    EXPECT_TRUE(AdminAccess::IsUnlocked());
    // The shortcut unlocks as internal, without a password.
    EXPECT_TRUE(AdminAccess::isInternalAdmin());
    shortcut();
    EXPECT_FALSE(AdminAccess::IsUnlocked());
    // No word precedes "unlocked", so the press in the release build raised no event, not even a
    // failed password.
    EXPECT_EQ(outcome, "unlocked locked ");
}

TEST_F(Admin, TheFormShowsExternalCustomerForAnExternalAdmin) {
    UseBuild(false);
    // The stored name is what an internal admin sees; for an external admin the form shows a fixed
    // text instead.
    engine::Preferences::SetString(ZestLib::EmailLogsUI::NameOfTesterPref, "Robin");
    struct Case {
        const char* password;
        const char* shown;
    };
    for (const Case& c : {Case{"qwert#", "Robin"}, Case{"zxcvbn", "External Customer"}}) {
        // In the second pass the lock is still open as internal from the first. Entering the
        // external password changes the kind of admin without a Lock() in between.
        Make()->PasswordEntered(c.password);
        engine::SceneObject* form = world.Create("Form");
        auto* field = world.Create("Tester", form)->AddComponent<engine::InputField>();
        // The form is inactive while it is put together, so EmailLogsUI doesn't start before its
        // TesterName field is set.
        form->SetActive(false);
        auto* ui = form->AddComponent<ZestLib::EmailLogsUI>();
        ui->TesterName.Reset(field);
        form->SetActive(true);
        world.Step();
        EXPECT_EQ(field->Text(), c.shown) << c.password;
    }
}
