/*
 * Signs a teacher in and reports the outcome through onLoginSuccess or onLoginFailure. The typed
 * pair is first compared with the demo pair from the settings, which needs no request. Otherwise a
 * routine posts it to the account session address and waits for a reply or a timeout. An accepted
 * login is put in the offline cache, and that cache is the fallback when the request fails for a
 * reason other than wrong credentials.
 */
#include "shell/teacher/TeacherMenuLogin.h"

#include "learning/service/ServiceUtility.h"
#include "learning/service/WaitForRequestWithTimeout.h"
#include "learning/session/AccountSession.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/OfflineTeacherMenuLoginManager.h"
#include "learning/session/SessionStore.h"

#include "foundation/region/RegionManager.h"

#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"
#include "engine/ui/InputField.h"

#include <chrono>
#include <memory>

namespace ZestLib {

using Internal::ServiceUtility;

namespace {

std::string DemoSetting(const char* key) {
    const auto& group = engine::Settings::Value("teacherMenu");
    // A group that is not an object, an absent key and a value that is not a string all read as
    // empty, which turns the demo account off.
    if (!group.is_object()) return {};
    auto v = group.find(key);
    return v != group.end() && v->is_string() ? v->get<std::string>() : std::string();
}

std::string FieldText(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.Get();
    return f ? f->Text() : std::string();
}

} // namespace

std::string TeacherMenuLogin::GetAccountSessionURL() { return RegionManager::CloudUrl() + "/account-session"; }

void TeacherMenuLogin::AttemptLogin() {
    std::string emailText = FieldText(email);
    std::string passwordText = FieldText(password);
    const std::string demoEmail = DemoSetting("demoEmail");
    const std::string demoPassword = DemoSetting("demoPassword");
    // Without the two empty checks, unset settings would match two empty input fields.
    if (!demoEmail.empty() && !demoPassword.empty() && emailText == demoEmail && passwordText == demoPassword) {
        auto session = std::make_shared<AccountSession>();
        session->Name = "Demo User";
        session->RoleCode = "Demo";
        session->Expiration = std::chrono::time_point_cast<TimeTicks>(WireTime::Now() + std::chrono::hours(24));
        AccountSessionManager::Instance()->SetFromSession(std::move(session));
        onLoginSuccess.Invoke();
        return;
    }
    // The texts go in by value, so the routine's frame owns them and they outlast this call while
    // it waits.
    StartRoutine(Login(std::move(emailText), std::move(passwordText)));
}

engine::Routine TeacherMenuLogin::Login(std::string emailText, std::string passwordText) {
    const AccountSessionRequest body{emailText, passwordText};
    // Built before the await: GCC 12 mishandles temporaries inside a co_await expression.
    engine::WebRequest request = ServiceUtility::CreateJsonPostRequest(
        GetAccountSessionURL(), ServiceUtility::ObjectToRequestText(body), "POST", /*bodyHoldsSecret=*/true);
    Internal::WaitForRequestWithTimeout wait(std::move(request));
    co_await wait;
    bool ok = false;
    // Holds the reply when ok is true and the error message otherwise.
    std::string text;
    ServiceUtility::CheckError(
        wait.Request(),
        [&](const std::string& reply) {
            ok = true;
            text = reply;
        },
        [&](const std::string& message) { text = message; }, wait.errorMessage(), /*replyHoldsToken=*/true);
    if (ok) {
        OfflineTeacherMenuLoginManager::CacheAccountSession(emailText, passwordText);
        if (auto reply = SessionStore::Parse<AccountSessionResponse>(text, "account session reply"))
            AccountSessionManager::Instance()->SetFromSession(std::make_shared<AccountSession>(std::move(*reply)));
        onLoginSuccess.Invoke();
        co_return;
    }
    // Wrong credentials are the server's answer and must stand, so the cache is tried only after
    // other errors, such as a timeout.
    if (text != WrongCredentialsMessage && OfflineTeacherMenuLoginManager::TryLoginFromCache(emailText, passwordText)) {
        onLoginSuccess.Invoke();
        co_return;
    }
    // Set before the event, so that a listener can already read it.
    errorMessage = text;
    onLoginFailure.Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TeacherMenuLogin) {
    using T = ZestLib::TeacherMenuLogin;
    type.Base<engine::Behaviour>()
        .Field("email", &T::email)
        .Field("password", &T::password)
        .Field("onLoginSuccess", &T::onLoginSuccess)
        .Field("onLoginFailure", &T::onLoginFailure)
        .Field("errorMessage", &T::errorMessage)
        .Method("AttemptLogin", &T::AttemptLogin);
}
