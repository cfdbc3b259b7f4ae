// The session managers' calls made by name through the registry, as scenes and the login screen make them.
#include "SessionFixture.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/PersistentCall.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ZestLib;
using engine::reflect::TypeOf;
using engine::reflect::Value;

namespace {

// Checks that the session managers can be driven through the reflection registry, by direct lookup
// and by listeners stored on a button. The fixture adds two helpers to the shared session world:
// one invokes a method on a live object by its name, the other builds the listener record that a
// scene would hold. The tests change state through a name, then read it back through the managers'
// typed accessors and, where persistence matters, through the stored preferences.
class SessionRegistration : public session_fixture::SessionWorld, public ::testing::Test {
protected:
    // Resolves the method on the object's runtime type and by name alone, so an overloaded method
    // needs the lookup by parameter type instead. A missing registration throws with the method's
    // name, which fails the test before a null method is used.
    static Value Call(engine::Object* self, const char* method, std::vector<Value> args) {
        const auto* type = engine::reflect::Registry::RuntimeType(self);
        const auto* m = type ? type->FindMethodByName(method) : nullptr;
        if (!m) throw std::runtime_error(std::string("not registered: ") + method);
        Value receiver = Value::FromObject(self);
        return m->Invoke(receiver, args);
    }

    /// A scene listener on the component of that type on the manager's object.
    static engine::PersistentCall Listener(engine::Component* manager, const char* componentType, const char* method,
                                           Value argument = {}) {
        engine::PersistentCall call;
        // The target is the owning scene object, not the manager itself; componentType then says
        // which component on that object receives the call.
        call.target = engine::Ref<engine::Object>(manager->Owner());
        call.componentType = componentType;
        call.method = method;
        // An argument left at its default is none and gives a call without arguments. This must be
        // decided before the next line moves the argument away.
        call.mode = argument.IsNone() ? engine::PersistentArgument::None : engine::PersistentArgument::Static;
        call.argument = std::move(argument);
        return call;
    }
};

TEST_F(SessionRegistration, TheDemoLoginIsCallableByName) {
    auto* m = StudentSessionManager::Instance();
    Call(m, "CreateDemoSession", {Value("Guest"), Value(session_fixture::kDemoCode)});
    ASSERT_NE(m->Session(), nullptr);
    EXPECT_EQ(m->Session()->StudentName, "Guest");
    EXPECT_EQ(m->Session()->Token, session_fixture::kDemoCode);

    // The scenes' demo check takes the class code as text.
    const auto* isDemo = TypeOf<StudentSessionManager>()->FindMethodWithParameter("IsDemoCourse", TypeOf<std::string>());
    // Choosing by parameter type picks the text form of the check. It is invoked below with an
    // empty receiver, so it needs no manager instance.
    ASSERT_NE(isDemo, nullptr);
    EXPECT_EQ(isDemo->Invoke(Value(), std::vector<Value>{Value("ABCD")}), Value(true)); // ignoring case
    EXPECT_EQ(isDemo->Invoke(Value(), std::vector<Value>{Value("other")}), Value(false));
}

TEST_F(SessionRegistration, SceneEventsLoadSaveAndResetTheSessions) {
    auto* students = StudentSessionManager::Instance();
    auto* accounts = AccountSessionManager::Instance();
    auto teacher = std::make_shared<AccountSession>();
    teacher->Expiration = WireTime::Now() + std::chrono::hours(1);
    teacher->RoleCode = "Teacher";
    // Gives the reset something to clear: without a current account session, the null check after
    // the click would hold even if ResetSession never ran.
    accounts->SetFromSession(teacher);
    int changes = 0;
    // Subscribed before the click so that the counter sees every change the listeners cause.
    students->SessionChanged.Add([&](std::shared_ptr<StudentSession>) { ++changes; });

    auto* button = world.Create("button")->AddComponent<engine::Button>();
    const auto eventType = TypeOf<engine::SceneEvent<>>();
    button->onClick.SetPersistentCalls(
        {Listener(students, "ZestLib.StudentSessionManager", "SetFromJson", Value(engine::Json(*Student(5)).dump())),
         Listener(students, "ZestLib.StudentSessionManager", "Changed"),
         Listener(accounts, "ZestLib.AccountSessionManager", "ResetSession")},
        eventType);
    button->onClick.Invoke();
    ASSERT_NE(students->Session(), nullptr);
    EXPECT_EQ(students->Session()->StudentID, 5);
    EXPECT_EQ(changes, 3); // made current, loaded, saved
    EXPECT_EQ(accounts->Session(), nullptr);
    EXPECT_FALSE(engine::Preferences::HasKey(AccountSessionManager::AccountSessionPref));

    // The first click left a student session current, so this reset has both a live session and
    // its preference to remove.
    button->onClick.SetPersistentCalls({Listener(students, "ZestLib.StudentSessionManager", "ResetSession")}, eventType);
    button->onClick.Invoke();
    EXPECT_EQ(students->Session(), nullptr);
    EXPECT_FALSE(engine::Preferences::HasKey(StudentSessionManager::StudentSessionPref));
    EXPECT_EQ(world.CountLog(engine::LogType::Error, ""), 0);
}

TEST_F(SessionRegistration, TheStepBackWithdrawsOneCompletionAndConditionsReadTheExpiry) {
    auto* m = StudentSessionManager::Instance();
    auto session = Student(3);
    const Guid activity = GuidUtility::NewGuid();
    StudentSessionActivity done;
    done.ActivityID = activity;
    done.ResultCode = ActivityResultCode::COM;
    StudentSessionProgress progress;
    // The same activity is completed in two units, so a withdrawal that matched on the activity
    // alone would also remove unit 3 and fail the count below. push_back copies the record, which
    // lets one variable serve both entries.
    for (int unit : {2, 3}) {
        done.UnitNumber = unit;
        progress.Activities.push_back(done);
    }
    session->Progress = progress;
    m->SetFromSession(session);

    Call(m, "UncompleteActivity", {Value(activity), Value(2)});
    // Fetches the manager's session on each call, so the counts reflect the list after the
    // withdrawal.
    auto count = [&](int unit) {
        const auto& entries = m->Session()->Progress->Activities;
        return std::count_if(entries.begin(), entries.end(),
                             [&](const StudentSessionActivity& e) { return e.ActivityID == activity && e.UnitNumber == unit; });
    };
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(count(3), 1);
    // Reads the session back from preferences to show that the withdrawal was saved too, not just
    // applied in memory.
    const auto stored = *SessionStore::Load<engine::Json>(StudentSessionManager::StudentSessionPref, "stored student session");
    EXPECT_EQ(stored["Progress"]["Activities"].size(), m->Session()->Progress->Activities.size());

    const auto* expired = TypeOf<StudentSessionManager>()->FindProperty("IsSessionExpired");
    ASSERT_NE(expired, nullptr);
    EXPECT_EQ(expired->Get(Value::FromObject(m)), Value(false));
    // Changes the session through the pointer already handed to the manager, without setting it
    // again. The second read turns true only if the manager shares this object and the property
    // compares the expiry anew on each Get.
    session->Expiration = WireTime::Now() - std::chrono::minutes(1);
    EXPECT_EQ(expired->Get(Value::FromObject(m)), Value(true));
}

} // namespace
