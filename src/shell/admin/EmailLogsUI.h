// EmailLogsUI: the bug report form.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class InputField;
class Toggle;
}

namespace ZestLib {

/// The likelihood options are scene data (the drop-down's own option texts).
class EmailLogsUI : public engine::Behaviour {
public:
    static constexpr const char* NameOfTesterPref = "NameOfTester";
    static constexpr const char* ExternalCustomer = "External Customer";

    engine::Ref<engine::InputField> Subject;
    engine::Ref<engine::InputField> TesterName;
    engine::Ref<engine::InputField> ReproductionSteps;
    engine::Ref<engine::Toggle> UserStuck;
    engine::Ref<engine::Dropdown> LikelihoodDropdown;

    /// An empty tester name takes the stored one; an admin who is not internal is "External Customer".
    void Start() override;
    /// Stores the tester name and files the report (LogReporting.ReportDefect).
    void Send();
    /// The China region's send button: the same report.
    void SendFromChina();
};

} // namespace ZestLib
