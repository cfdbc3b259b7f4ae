// The lab channel against the fake cloud: the poll every 5 s of real time, which commands are applied
// and skipped, the command ID and Fulfilled, and the teacher's posts.
#include "shell/lab/LabManagerAccessor.h"
#include "shell/login/ClassCodeManager.h"
#include "shell/warp/WarpFixture.h"

#include "foundation/toasts/Toast.h"

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"

#include <string>
#include <vector>

using namespace ZestLib;
using namespace warp_test;
using testing_support::FakeFault;
using Strings = std::vector<std::string>;

namespace {

// The fields are ready-made JSON members without a comma in front, which is added here only when
// there are some. Cmd("LogoutCommand") gives {"$type": "ZestLib.LogoutCommand, ZestSchool.Shell"},
// so a command without fields gets no stray comma.
std::string Cmd(const std::string& type, const std::string& fields = "") {
    return R"({"$type": "ZestLib.)" + type + R"(, ZestSchool.Shell")" + (fields.empty() ? "" : ", " + fields) + "}";
}

// The unit is written without quotes, because the reader refuses a string in UnitNumber. The
// activity name is fixed, so two warps made here differ only in ID and unit.
std::string WarpCmd(const char* id, int unit) {
    return Cmd("WarpCommand", std::string(R"("ActivityName": "Memory", "ActivityID": ")") + id + R"(", "UnitNumber": )" +
                                  std::to_string(unit));
}

} // namespace

// The tests put a command into the fake cloud for "room1", let a poll fetch it with Poll, and
// compare what the manager raised with Take. The listeners only record, except the warp one, which
// also changes the context that the manager looks at on the next poll.
class LabManagerTest : public WarpFixture {
protected:
    // Both managers come from their Instance() calls in SetUp and are only borrowed here, so the
    // fixture never deletes them.
    LabManager* lab = nullptr;
    WarpManager* warp = nullptr;
    // One list serves every listener, so the order between different events can be checked, such
    // as "unpause" before "logOut".
    Strings events;

    void SetUp() override {
        WarpFixture::SetUp();
        LabManager::SetLabCode("room1");
        lab = LabManager::Instance();
        warp = WarpManager::Instance();
        lab->logOutRequested.AddListener([this] { events.push_back("logOut"); });
        lab->pauseRequested.AddListener([this] { events.push_back("pause"); });
        lab->unpauseRequested.AddListener([this] { events.push_back("unpause"); });
        lab->changeClassCodeRequested.AddListener([this](const std::string& c) { events.push_back("classCode " + c); });
        lab->errorSendingCommand.AddListener([this](const std::string& e) { events.push_back("error " + e); });
        // As the warp scene does: launching pushes the context.
        warp->onWarpRequested.AddListener([this] {
            // Without the push the device would not count as being in a warp, and a second poll of
            // the same command would launch it again.
            events.push_back("warp");
            Context()->PushContext(std::string(ApplicationContextManager::Warp));
        });
        world.Step();
    }

    // Only requests for "room1" are counted. A poll sent for another lab code would not show here.
    std::size_t Gets() const { return cloud.Requests("GET", "/lab/room1/command").size(); }

    /// Five seconds of real time pass; when a poll goes out, its reply is awaited (without time passing).
    void Poll() {
        // The count is taken before time moves, so a request sent during the ten steps below is
        // noticed as well as one that shows up later.
        const std::size_t before = Gets();
        // Ten steps of 0.5 s make exactly the five seconds between two polls.
        world.Steps(10, 0.5);
        // The request may reach the fake cloud after the frame that sent it, so some frames are
        // added with the clock standing still, which cannot bring the next poll closer. When no
        // request comes, this returns without failing, so tests that expect silence use Poll as
        // well.
        if (Gets() == before && !world.StepUntil([&] { return Gets() > before; }, 1, 0)) return;
        // The reply is read in the frame after it arrives; then no later poll can be under way.
        world.StepUntil([] { return false; }, 0.3, 0);
    }
    // Taking also empties the list, so the next comparison sees only what was raised after this
    // call.
    Strings Take() { return std::exchange(events, {}); }
    // A toast whose text is not set is passed over, so the result lists only toasts that have
    // words to show.
    Strings Toasts() {
        Strings out;
        for (auto* toast : world->FindObjectsOfType<Toast>())
            if (auto* text = toast->text.Get()) out.push_back(text->GetText());
        return out;
    }
};

// The waiting logout command is the probe: as long as the info line says "Loading...", no reply
// with a command has been read.
TEST_F(LabManagerTest, PollsEveryFiveRealSecondsOnlyWithALabCodeAndNotWhilePaused) {
    EXPECT_EQ(lab->CurrentCommandInfo(), "Loading...");
    // Game time stands still from here on, so a poll that waited for game time would never be
    // sent.
    engine::Time::SetTimeScale(0);
    // The 4.5 s here and the 5 s in Poll make 9.5 s, which passes the first five-second mark but
    // not the second, hence one request.
    world.Steps(9, 0.5);
    EXPECT_EQ(Gets(), 0u); // 4.5 s
    Poll();
    EXPECT_EQ(Gets(), 1u); // a 404 for an empty lab: logged, nothing else
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Couldn't get lab command:\n  "), 1);

    // Three silent periods follow: two without a lab code, and one with the code back but the
    // manager paused by hand. The count checked after them covers both reasons.
    LabManager::SetLabCode("");
    Poll();
    Poll();
    lab->ManuallyPaused = true;
    LabManager::SetLabCode("room1");
    cloud.SetLabCommand("room1", Cmd("LogoutCommand"));
    Poll();
    EXPECT_EQ(Gets(), 1u);
    EXPECT_EQ(lab->CurrentCommandInfo(), "Loading...");
    // Lifting the pause is enough: the next period brings the second request, and its reply is the
    // logout command set above.
    lab->ManuallyPaused = false;
    Poll();
    EXPECT_EQ(Gets(), 2u);
    EXPECT_EQ(lab->CurrentCommandInfo(), "Log out");
    // The code is also kept in the preferences, under this key.
    EXPECT_EQ(engine::Preferences::GetString("LabCode"), "room1");
}

// Commands other than a pause raise "unpause" first, even when there is nothing else to do, so a
// paused device is freed by whatever command replaces the pause.
TEST_F(LabManagerTest, EachCommandIsAppliedUnlessTheDeviceIsThereAlready) {
    // The capitals matter: the first row sends "ab12", and the two must count as the same class
    // code, so neither a logout nor a change follows.
    ClassCodeManager::SetClassCode("AB12");
    // The rows depend on their order, because the class code carries over: AB12 stays in the first
    // row, becomes cd34 in the second and ef56 in the third. The logout is left out at the login
    // screen, where nobody is logged in.
    const struct {
        std::string command;
        bool atLogin;
        Strings events;
    } rows[] = {
        {Cmd("ChangeClassCodeCommand", R"("NewClassCode": "ab12")"), false, {"unpause"}},
        {Cmd("ChangeClassCodeCommand", R"("NewClassCode": "cd34")"), false, {"unpause", "logOut", "classCode cd34"}},
        {Cmd("ChangeClassCodeCommand", R"("NewClassCode": "ef56")"), true, {"unpause", "classCode ef56"}},
        {Cmd("LogoutCommand"), false, {"unpause", "logOut"}},
        {Cmd("LogoutCommand"), true, {"unpause"}},
        {Cmd("PauseDevicesCommand", R"("Pause": true)"), false, {"pause"}},
        {Cmd("PauseDevicesCommand", R"("Pause": false)"), false, {"unpause"}},
        {Cmd("NoOpCommand"), false, {"unpause"}},
    };
    for (const auto& row : rows) {
        // The context does not reset itself between rows; without this, a login screen pushed for
        // one row would still count in the next.
        Context()->ResetContext();
        if (row.atLogin) Context()->PushContext(std::string(ApplicationContextManager::Login));
        cloud.SetLabCommand("room1", row.command);
        // Anything raised before this point is dropped, so the comparison below holds this row's
        // poll only.
        Take();
        Poll();
        EXPECT_EQ(Take(), row.events) << row.command << (row.atLogin ? " at login" : "");
    }
    // The listener above only records the code, so the stored value was changed by the manager's
    // side and not by the test.
    EXPECT_EQ(ClassCodeManager::ClassCode(), "ef56");
}

// Two separate things hold back a second launch: being at that warp already, and the Fulfilled
// mark. The test takes them one after the other, then shows that a new command ID lifts the mark.
TEST_F(LabManagerTest, AWarpIsLaunchedOnceAndFulfilledUntilANewCommandId) {
    cloud.SetLabCommand("room1", WarpCmd(kMemory2, 1));
    Poll();
    EXPECT_EQ(Take(), (Strings{"unpause", "warp"}));
    EXPECT_EQ(Toasts(), Strings{"Lab requested activity launch"});
    EXPECT_EQ(lab->CurrentCommandInfo(), "Launch Memory , Unit 1");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, std::string("Lab Warping to ") + kMemory2 + " unit 1 interaction Memory"), 1);
    // The ID is kept to show later that the same command was read again and not a new one.
    const int id = lab->CurrentCommandRequest()->CommandID;
    Poll(); // already at that warp
    // The command is still applied, so "unpause" comes again; only the launch is left out.
    EXPECT_EQ(Take(), Strings{"unpause"});

    // The warp selection is still that of the command, so this completion counts as the command's
    // own.
    lab->HandleWarpActivityCompletion();
    EXPECT_TRUE(lab->CurrentCommandRequest()->Fulfilled);
    // This is needed for the next check to mean something: still in the warp, the launch would be
    // left out for that reason alone. Out of it, only Fulfilled can stop it.
    Context()->PopContext(); // the activity ended: back out of warp
    Poll();
    // A fulfilled command is skipped as a whole, so not even "unpause" is raised.
    EXPECT_EQ(Take(), Strings{});
    // The poll has read the same reply again; the mark has to survive that as long as the ID is
    // unchanged.
    EXPECT_TRUE(lab->CurrentCommandRequest()->Fulfilled);
    EXPECT_EQ(lab->CurrentCommandRequest()->CommandID, id);

    cloud.SetLabCommand("room1", WarpCmd(kMemory2, 1)); // the teacher posts it again: a new ID
    Poll();
    // Activity and unit are the same as before, so the new ID alone makes this a fresh command.
    EXPECT_EQ(Take(), (Strings{"unpause", "warp"}));
    EXPECT_FALSE(lab->CurrentCommandRequest()->Fulfilled);

    // Completion of something else does not fulfil it.
    warp->SetWarpSelection(G(kMemory1), 2);
    // The selection is now another activity and unit 2, while the command asked for kMemory2 and
    // unit 1, so the mark must stay unset.
    lab->HandleWarpActivityCompletion();
    EXPECT_FALSE(lab->CurrentCommandRequest()->Fulfilled);
}

// The context alone makes the difference: the same logout command raises events in the table test
// above when no context is pushed.
TEST_F(LabManagerTest, TheTeacherMenuReadsCommandsWithoutApplyingThem) {
    Context()->PushContext(std::string(ApplicationContextManager::TeacherMenu));
    cloud.SetLabCommand("room1", Cmd("LogoutCommand"));
    Poll();
    EXPECT_EQ(lab->CurrentCommandInfo(), "Log out");
    EXPECT_EQ(Take(), Strings{});
}

// A good pause command comes first, so there is something to keep; each bad reply must leave both
// the info line and the events untouched.
TEST_F(LabManagerTest, UnusableRepliesAndFailedPollsKeepTheLastCommand) {
    cloud.SetLabCommand("room1", Cmd("PauseDevicesCommand", R"("Pause": true)"));
    Poll();
    ASSERT_EQ(lab->CurrentCommandInfo(), "Pause devices");
    // The pause has raised its own event, which has to go before the loop expects none.
    Take();
    // These are, in turn, an unknown class, text that is not JSON, an object without "$type", and
    // a field of the wrong kind.
    for (const std::string& bad : {Cmd("FormatDiskCommand"), std::string("not json"), std::string(R"({"NewClassCode": "x"})"),
                                  Cmd("PauseDevicesCommand", R"("Pause": "yes")")}) {
        cloud.SetLabCommand("room1", bad);
        Poll();
        EXPECT_EQ(lab->CurrentCommandInfo(), "Pause devices") << bad;
        EXPECT_EQ(Take(), Strings{}) << bad;
    }
    // The count below must not include what the unusable replies above may have logged.
    world.ClearLog();
    // The last argument limits the fault to one request, so the poll after it gets its own answer.
    cloud.Fault("GET", "/lab/room1/command", FakeFault::HttpError(503, "down"), 1);
    Poll();
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Couldn't get lab command:\n  "), 1);
    // This reply succeeds and is well formed but carries no command. It must not count as a
    // failure, so the error count stays at the one from the 503.
    cloud.Fault("GET", "/lab/room1/command", FakeFault::HttpError(200, "{}"), 1);
    Poll();
    EXPECT_EQ(lab->CurrentCommandInfo(), "Pause devices");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 1);
}

TEST_F(LabManagerTest, PostsCommandsToTheLabAndReportsFailures) {
    lab->PauseDevices(true);
    // The flag is already set before a frame has run, so a caller can lock its buttons right after
    // the call.
    EXPECT_TRUE(lab->IsSendingCommand());
    ASSERT_TRUE(world.StepUntil([&] { return !lab->IsSendingCommand(); }));
    auto posts = cloud.Requests("POST", "/lab/command");
    ASSERT_EQ(posts.size(), 1u);
    // The command is JSON inside a JSON string, hence the escaped quotes. LabCommandRequest
    // expects the same form and refuses a plain object there.
    EXPECT_EQ(posts[0].body,
              R"({"LabCode":"room1","Command":"{\"$type\":\"ZestLib.PauseDevicesCommand, ZestSchool.Shell\",\"Pause\":true}"})");
    // After a successful post the sender shows the command itself, without waiting for a poll.
    EXPECT_EQ(lab->CurrentCommandInfo(), "Pause devices");

    lab->SendClassCodeToLab(""); // nothing
    lab->SendActivityToLab(nullptr);
    // Some frames pass so that a post sent by mistake would have time to show in the count.
    world.Steps(3);
    EXPECT_EQ(cloud.Requests("POST", "/lab/command").size(), 1u);

    cloud.Fault("POST", "/lab/command", FakeFault::ErrorObject("Invalid", "No such lab"), 1);
    // The fault set above answers this post, so IsSendingCommand has to fall back after a failure
    // too.
    lab->LogOutDevices();
    ASSERT_TRUE(world.StepUntil([&] { return !lab->IsSendingCommand(); }));
    // The error is the only event so far, so sending the pause and the logout has not applied them
    // to the sending device.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("No such lab"), std::string::npos) << events[0];
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Couldn't set lab command:\n  "), 1);
    // A command that was not accepted must not show as the current one.
    EXPECT_EQ(lab->CurrentCommandInfo(), "Pause devices");
    Take();

    // The accessor forwards and re-raises.
    auto* accessor = world.Create("Lab screen")->AddComponent<LabManagerAccessor>();
    // The accessor gets a list of its own, so its re-raised error is not confused with the
    // manager's, which goes to events.
    Strings seen;
    accessor->errorSendingCommand.AddListener([&](const std::string& e) { seen.push_back(e); });
    world.Step();
    // Without a lab code the send ends with an error of its own and leaves nothing pending, as the
    // two checks below show.
    LabManager::SetLabCode("");
    accessor->ClassCode = "zz99";
    accessor->SendClassCodeToLab();
    world.Step();
    EXPECT_EQ(seen, Strings{"Must set lab name"});
    EXPECT_FALSE(accessor->IsSendingCommand());
    // The accessor changes the same lab code that the manager sends to. The class code in its
    // field is still there from the refused attempt, so nothing has to be entered again.
    accessor->SetLabCode("room2");
    accessor->SendClassCodeToLab();
    ASSERT_TRUE(world.StepUntil([&] { return cloud.Requests("POST", "/lab/command").size() == 2; }));
    ASSERT_TRUE(world.StepUntil([&] { return !lab->IsSendingCommand(); }));
    EXPECT_EQ(accessor->CurrentCommandInfo(), "Change class code to zz99");
}
