// The pause overlay's unit: the student's current unit, or the teacher menu's choice once the shell's hook is set.
#include "widgets/pause/PauseInfo.h"

#include "learning/ProgressFixture.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"

#include <optional>
#include <string>

namespace {

std::optional<int> chosen;
std::optional<int> TeacherMenuChoice() { return chosen; }

class PauseUnit : public progress_fixture::StudentFlow {};

TEST_F(PauseUnit, TheTeacherMenusChoiceNeverFallsBackToTheStudentsUnit) {
    auto* info = w.Create("Overlay")->AddComponent<PauseInfo>();
    EXPECT_EQ(info->Unit(), ""); // nobody logged in
    LogIn();
    const ZestLib::Unit* current = ZestLib::StudentActivitySequenceManager::Instance()->CurrentUnit();
    ASSERT_NE(current, nullptr);
    const std::string students = std::to_string(current->Number);
    EXPECT_EQ(info->Unit(), students); // no hook: the student's unit, teacher menu or not

    PauseInfo::SetTeacherMenuUnitHook(&TeacherMenuChoice);
    chosen = 7;
    EXPECT_EQ(info->Unit(), students); // not in the teacher menu
    auto* context = ZestLib::ApplicationContextManager::Instance();
    context->PushContext(std::string(ZestLib::ApplicationContextManager::TeacherMenu));
    EXPECT_EQ(info->Unit(), "7");
    chosen.reset();
    EXPECT_EQ(info->Unit(), "");
    context->PopContext();
    EXPECT_EQ(info->Unit(), students);
}

} // namespace
