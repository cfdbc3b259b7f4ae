/*
 * Fills in the tester's name when the bug report form starts, and on Send reads the controls,
 * stores the name and passes everything to LogReporting. A control that is not set yields an empty
 * text or false, so the report still goes out.
 */
#include "shell/admin/EmailLogsUI.h"

#include "shell/admin/AdminAccess.h"
#include "shell/admin/LogReporting.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace ZestLib {
namespace {

std::string TextOf(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.Get();
    return f ? f->Text() : std::string();
}

} // namespace

void EmailLogsUI::Start() {
    engine::InputField* tester = TesterName.Get();
    if (!tester) return;
    if (tester->Text().empty()) tester->SetText(engine::Preferences::GetString(NameOfTesterPref));
    // Comes after the stored name is filled in, so it replaces both that name and any text already
    // in the field.
    if (!AdminAccess::isInternalAdmin()) tester->SetText(ExternalCustomer);
}

void EmailLogsUI::Send() {
    const std::string tester = TextOf(TesterName);
    // Saved before the report is made, so the name is remembered even when filing fails.
    engine::Preferences::SetString(NameOfTesterPref, tester);
    engine::Preferences::Save();
    const engine::Toggle* stuck = UserStuck.Get();
    const engine::Dropdown* likelihood = LikelihoodDropdown.Get();
    // CaptionText is copied into a string here, and a missing drop-down gives an empty likelihood.
    LogReporting::Instance()->ReportDefect(TextOf(Subject), tester, TextOf(ReproductionSteps), stuck && stuck->IsOn(),
                                           likelihood ? std::string(likelihood->CaptionText()) : std::string());
}

void EmailLogsUI::SendFromChina() {
    Send();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::EmailLogsUI) {
    using T = ZestLib::EmailLogsUI;
    type.Base<engine::Behaviour>()
        .Field("Subject", &T::Subject)
        .Field("TesterName", &T::TesterName)
        .Field("ReproductionSteps", &T::ReproductionSteps)
        .Field("UserStuck", &T::UserStuck)
        .Field("LikelihoodDropdown", &T::LikelihoodDropdown)
        .Method("Send", &T::Send)
        .Method("SendFromChina", &T::SendFromChina);
}
