// Login tests: a LoginLogic with its pass-code handler in a headless world, talking to a fresh fake cloud.
#pragma once

#include "shell/login/LoginLogic.h"

#include "learning/session/StudentSessionManager.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Preferences.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// SetUp builds a login object wired to its pass-code handler, points the app at the fake cloud and
// records the scene events by name. Tests then start a request, wait with AwaitList, AwaitEvent or
// LogInAs, and compare the events. These helpers look at the whole list of events, so tests clear
// it between two steps; an old event would end the next wait at once.
class LoginFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;
    // Both are components of an object in world and belong to it, so they are valid only as long
    // as the world is.
    ZestLib::LoginLogic* login = nullptr;
    ZestLib::PassCodeHandler* passCode = nullptr;
    /// The scene events in the order they were raised.
    std::vector<std::string> events;

    void SetUp() override {
        // This comes before a login object exists, so no request can go anywhere but to the fake
        // cloud.
        cloud.PointAppAtMe();
        // This sets the demo class's name, which a login test enters in capitals.
        SetSetting("course", "demoCourseName", "demo");
        engine::SceneObject* o = world.Create("Login");
        passCode = o->AddComponent<ZestLib::PassCodeHandler>();
        login = o->AddComponent<ZestLib::LoginLogic>();
        // The handler is linked before the first frame, since selecting a student and logging in
        // both go through it.
        login->passCodeHandler = passCode;
        using L = ZestLib::LoginLogic;
        // Names are paired with pointers to members so that one loop can listen to them all. An
        // event without a row here stays invisible to the tests and cannot be awaited.
        const std::pair<const char*, engine::SceneEvent<> L::*> all[] = {
            {"onClassCodePrefilled", &L::onClassCodePrefilled},
            {"onParentCredentialsPrefilled", &L::onParentCredentialsPrefilled},
            {"onChooseLoginType", &L::onChooseLoginType},
            {"errorOccurred", &L::errorOccurred},
            {"studentWithPasscodeSelected", &L::studentWithPasscodeSelected},
            {"studentWithoutPasscodeSelected", &L::studentWithoutPasscodeSelected},
            {"loggedIn", &L::loggedIn},
            {"onTeacherOrAdminLoggedIn", &L::onTeacherOrAdminLoggedIn},
            {"wrongInformation", &L::wrongInformation},
            {"invalidClassCode", &L::invalidClassCode},
            {"invalidParentCredentials", &L::invalidParentCredentials},
            {"wrongTeacherMenuPassword", &L::wrongTeacherMenuPassword},
        };
        for (const auto& [name, member] : all) {
            // The listener outlives the loop and so needs its own copy of the name; a structured
            // binding cannot be captured by a lambda before C++20.
            std::string n = name;
            (login->*member).AddListener([this, n] { events.push_back(n); });
        }
        world.Step();
    }

    /// Steps until the list shows or an event is raised.
    bool AwaitList() {
        // Loading clears the old list first, so a list that is present belongs to the latest
        // request. Refusals and errors raise an event instead, which keeps the wait from running
        // out.
        return world.StepUntil([&] { return login->Students().has_value() || !events.empty(); });
    }
    bool AwaitEvent(const std::string& name) {
        // An event raised before the call counts as well, and the wait then ends at once.
        return world.StepUntil([&] { return std::find(events.begin(), events.end(), name) != events.end(); });
    }
    // No list and an empty list both give no names, so tests that care ask Students() itself.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        if (login->Students())
            for (const auto& s : *login->Students())
                out.push_back(s.Name);
        return out;
    }
    // The pointer leads into the login's own list and is valid only until that list is replaced.
    // The result is null for an unknown name, and the first match for a name that occurs twice.
    const ZestLib::StudentHeader* Find(const std::string& name) const {
        if (login->Students())
            for (const auto& s : *login->Students())
                if (s.Name == name) return &s;
        return nullptr;
    }
    /// Selects the student, enters the parts, logs in and awaits the answer as the scene does.
    void LogInAs(const std::string& name, std::vector<int> parts) {
        const ZestLib::StudentHeader* s = Find(name);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next line.
        ASSERT_NE(s, nullptr) << name;
        login->SelectStudent(*s);
        // Phases count from 0 and follow the order of parts: {41, 77, 93} is sent as "417793".
        // They are entered after the selection, because selecting clears the pass code.
        for (int phase = 0; phase < static_cast<int>(parts.size()); ++phase)
            passCode->SetPhaseValue(phase, parts[phase]);
        login->LoginStudent();
        login->CheckLogin();
        // Any of the three answers ends the wait, so a failed login comes back too and the test
        // judges it by the events.
        ASSERT_TRUE(world.StepUntil([&] {
            return std::any_of(events.begin(), events.end(), [](const std::string& e) {
                return e == "loggedIn" || e == "wrongInformation" || e == "errorOccurred";
            });
        }));
        // A failure can be followed by a second event, "wrongInformation", and these frames let it
        // arrive before the events are compared.
        world.Steps(2);
    }
    ZestLib::StudentSession* Session() const {
        // The result is null when nobody is logged in. The manager keeps the ownership, so the
        // pointer should not be held across another login.
        return ZestLib::StudentSessionManager::Instance()->Session().get();
    }
};
