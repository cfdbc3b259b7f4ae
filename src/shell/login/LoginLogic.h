// LoginLogic: the login screens' logic: class code or parent account, the student list, the picture pass
// code.
#pragma once

#include "shell/login/LoginRecords.h"
#include "shell/login/PassCodeHandler.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Value.h"
#include "engine/web/WebRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace ZestLib {

/// The screens are scene data: every public operation is called from the scene, which follows the scene
/// events and binds the members. Requests go to RegionManager::CloudUrl(); no log line holds a password,
/// pass code or token, only student IDs.
class LoginLogic : public engine::Behaviour {
public:
    static constexpr const char* CourseCode = "K9-MWP";
    static constexpr const char* ClassPrefPrefix = "Class";
    static constexpr const char* ParentEmailPref = "ParentEmail";
    static constexpr const char* ParentPasswordPref = "ParentPassword";
    static constexpr const char* ParentStudentsPrefPrefix = "ParentStudents_";
    static constexpr const char* NoStudentsMessage = "Incorrect class code, or no students set up.";
    static constexpr const char* ExpiredMessage = "This class has expired.";
    static constexpr const char* WrongInformationMessage = "Incorrect StudentID, LoginCode, or PassCode";
    static constexpr const char* WrongParentMessage = "Incorrect email address or password.";
    static constexpr const char* TeacherMenuToast = "Teacher Menu Launching not implemented yet.";
    /// Seconds a simulated slow login waits (developer builds only).
    static constexpr float SlowLoginSeconds = 4;

    engine::Ref<PassCodeHandler> passCodeHandler;
    engine::Ref<engine::Text> chooseOrEnterText;
    engine::Ref<engine::SceneObject> loadingSpinner;
    /// Honoured only in a developer build.
    bool simulateSlowLogin = false;

    engine::SceneEvent<> onClassCodePrefilled;
    engine::SceneEvent<> onParentCredentialsPrefilled;
    engine::SceneEvent<> onChooseLoginType;
    engine::SceneEvent<> errorOccurred;
    engine::SceneEvent<> studentWithPasscodeSelected;
    engine::SceneEvent<> studentWithoutPasscodeSelected;
    engine::SceneEvent<> loggedIn;
    engine::SceneEvent<> onTeacherOrAdminLoggedIn;
    engine::SceneEvent<> wrongInformation;
    engine::SceneEvent<> invalidClassCode;
    engine::SceneEvent<> invalidParentCredentials;
    engine::SceneEvent<> wrongTeacherMenuPassword;

    /// The list's title, or the selected student's name.
    std::string titleText;
    /// The message of the last failed request.
    std::string errorText;
    /// Why the class code was refused; empty when it was not.
    std::string invalidClassCodeDetails;
    bool _receivedLoginStatusFromBackend = false;
    bool _studentListIsParents = false;

    /// Chooses the first screen by raising one of the opening events.
    void Initialize();
    /// The class path for the stored class code (a demo class code sends nothing).
    void GetClassStudents();
    /// The demo button: stores the settings' demo class code and takes the class path with it.
    void UseDemoClassCode();
    /// The parent path for the stored e-mail address and password.
    void GetParentStudents();
    /// None: logged, nothing changes.
    void SelectStudent(const std::optional<StudentHeader>& student);
    /// From a list copy: an element that is not a StudentHeader counts as none.
    void SelectStudent(const engine::reflect::Value& item);
    /// Without a selected student: logged, nothing sent.
    void LoginStudent();
    /// Awaits the answer of the last LoginStudent, showing loadingSpinner meanwhile.
    void CheckLogin();
    /// The toast when the text equals the "teacherMenu"/"password" setting exactly; with none set nothing
    /// matches, the empty text included.
    void TeacherMenu(const std::string& enteredPassword);

    const std::optional<StudentHeader>& Student() const { return student_; }
    /// None while loading or refused.
    const std::optional<std::vector<StudentHeader>>& Students() const { return students_; }

    static std::string classCode();
    static void SetClassCode(const std::string& code);
    static std::string parentEmail();
    static void SetParentEmail(const std::string& email);
    /// Kept only sealed (engine::ProtectedText); a stored text that does not open reads as empty.
    static std::string parentPassword();
    static void SetParentPassword(const std::string& password);

    /// "K7-MWP", "K8-MWP" and "K9-MWP" give their product names; any other code gives itself.
    static std::string Brand(std::string_view courseCode);
    /// The moment today began on the device's clock (local 00:00), in UTC.
    static UtcTime StartOfLocalDay(UtcTime now);

private:
    struct Outcome {
        bool ok = false;
        std::string text;
    };
    /// Waits for the request with its time-out and judges the reply into *outcome.
    static engine::Routine Exchange(engine::WebRequest request, std::shared_ptr<Outcome> outcome,
                                    bool replyHoldsToken);
    static engine::WebRequest JsonPost(const std::string& url, const std::string& body);

    bool IsDemoList() const;
    engine::Routine ClassStudents();
    engine::Routine ParentStudents();
    engine::Routine Login();
    engine::Routine SetPassCodeThenLogin();
    engine::Routine SlowLogin();
    engine::Routine LogIn();
    engine::Routine AwaitLogin();
    void ShowClass(const std::optional<ClassHeader>& record);
    void ShowParentList(const std::optional<ParentStudentsHeader>& record);
    std::string PassCode() const;

    std::optional<StudentHeader> student_;
    std::optional<std::vector<StudentHeader>> students_;
};

} // namespace ZestLib
