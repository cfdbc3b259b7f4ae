// PauseInfo: the unit number the pause overlay shows, for a binding.
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>

/// In the teacher menu the menu's selected unit, else the student's current unit, as decimal digits; the
/// empty text when there is none. The teacher menu belongs to a higher level, which tells this one about it
/// through SetTeacherMenuUnitHook at start-up; with no hook set the student's unit is shown.
class PauseInfo : public engine::Behaviour {
public:
    /// The number of the unit chosen in the teacher menu; nothing while none is chosen.
    using TeacherMenuUnitHook = std::optional<int> (*)();
    static void SetTeacherMenuUnitHook(TeacherMenuUnitHook hook);
    static TeacherMenuUnitHook GetTeacherMenuUnitHook();

    /// The teacher-menu case never falls back to the student's unit.
    std::string Unit() const;
};
