// TeacherMenuLogin: the teacher's e-mail and password against the account session, with the offline cache
// and the demo account.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class InputField;
}

namespace ZestLib {

/// The demo account is the settings "teacherMenu"/"demoEmail" and "demoPassword"; while either is unset
/// nothing matches it. No password is logged.
class TeacherMenuLogin : public engine::Behaviour {
public:
    static constexpr const char* WrongCredentialsMessage = "Incorrect email address or password.";

    engine::Ref<engine::InputField> email;
    engine::Ref<engine::InputField> password;
    engine::SceneEvent<> onLoginSuccess;
    engine::SceneEvent<> onLoginFailure;
    std::string errorMessage;

    void AttemptLogin();
    static std::string GetAccountSessionURL();

private:
    engine::Routine Login(std::string emailText, std::string passwordText);
};

} // namespace ZestLib
