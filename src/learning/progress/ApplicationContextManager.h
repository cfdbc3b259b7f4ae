// ApplicationContextManager: the stack of screen-context names and the activity chosen for the next launch.
#pragma once

#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

class TemplateValue;
class GuidValue;
class IntValue;

/// Names compare ordinally, letter case included. Scenes push and pop the names as screens open and close.
class ApplicationContextManager : public ManagerBehaviour<ApplicationContextManager> {
public:
    static constexpr std::string_view Login = "Login";
    static constexpr std::string_view ChinaLogin = "ChinaLogin";
    static constexpr std::string_view TeacherMenu = "Teacher Menu";
    static constexpr std::string_view Warp = "Warp";
    static constexpr std::string_view ReviewMode = "Review Mode";
    static constexpr std::string_view Beehive = "Beehive";

    /// Bottom first.
    const std::vector<std::string>& ContextStack() const { return contextStack_; }

    const Guid& ActivityID() const { return activityID_; }
    void SetActivityID(const Guid& id) { activityID_ = id; }
    int UnitNumber() const { return unitNumber_; }
    void SetUnitNumber(int unitNumber) { unitNumber_ = unitNumber; }

    void PushContext(std::string newContext);
    /// Pushes the template's resource name spaced into words ("TeacherMenu" gives "Teacher Menu").
    void PushContext(const TemplateValue* newContext);
    /// Clears the activity choice, then removes the top entry (if any).
    void PopContext();
    /// Clears the activity choice and the stack.
    void ResetContext();
    void ResetContextAndPush(std::string newContext);
    void ResetContextAndPush(const TemplateValue* newContext);
    /// For scene events: the GUID or number held by a value.
    void SetActivityID(const GuidValue* id);
    void SetUnitNumber(const IntValue* unitNumber);

    bool IsTeacherMenu() const { return Contains(TeacherMenu); }
    bool IsWarp() const { return Contains(Warp); }
    bool IsReviewMode() const { return Contains(ReviewMode); }
    bool IsBeehive() const { return Contains(Beehive); }
    /// The stack is exactly ["Login"], or exactly ["ChinaLogin"].
    bool IsLogin() const { return IsOnly(Login) || IsChinaLogin(); }
    bool IsChinaLogin() const { return IsOnly(ChinaLogin); }

private:
    bool Contains(std::string_view name) const;
    bool IsOnly(std::string_view name) const { return contextStack_.size() == 1 && contextStack_.front() == name; }
    void ClearChoice();

    std::vector<std::string> contextStack_;
    Guid activityID_;
    int unitNumber_ = 0;
};

/// The context tests of the ApplicationContextManager for bindings and conditions.
class ApplicationContext : public engine::Behaviour {
public:
    bool IsTeacherMenu() const;
    bool IsLogin() const;
    bool IsWarp() const;
    bool IsReviewMode() const;
};

} // namespace ZestLib
