// The wide test course: the sample course as it stood with eight kinds of activity in three student
// sections and a teachers' one, for the tests of course, progress, sequence and reward logic. The pack's
// own courses name only activities whose templates exist, so they are too narrow for that logic.
#pragma once

namespace testing_support {

/// Puts the wide "K9-MWP" and its demo course "K9-MWP-DEMO" (read from tests/content/WideCourse) in place
/// of the loaded courses, as CourseManager::Initialize("K9-MWP") does with the demo name "demo". The
/// course manager's state goes back with the test world.
void UseWideCourses();

} // namespace testing_support
