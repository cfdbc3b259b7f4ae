// TeacherMenuCondition: met while the app is in the teacher-menu context (or, with convertNot, outside it).
#pragma once

#include "scripting/statemachine/ConditionBase.h"

namespace ZestLib {

class TeacherMenuCondition : public ConditionBase {
public:
    bool convertNot = false;
    std::string GetName() const override { return convertNot ? "IsNotTeacherMenu" : "IsTeacherMenu"; }

protected:
    bool InternalIsMet() override;
};

} // namespace ZestLib
