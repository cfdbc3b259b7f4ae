// The course queries over one fixture course.
#include "CourseFixture.h"

#include "engine/core/Random.h"
#include "learning/course/CourseExtensions.h"

#include <gtest/gtest.h>

using namespace ZestLib;
namespace fx = course_fixture;

namespace {

Guid G(std::string_view text) { return *GuidUtility::TryParse(text); }

class CourseQueries : public ::testing::Test {
protected:
    Course course = fx::Load();
    const Course* c = &course;

    const Activity* A(std::string_view id) { return CourseExtensions::GetActivity(c, G(id)); }

    std::vector<std::string> Ids(const std::optional<std::vector<ActivityUnit>>& sequence) {
        std::vector<std::string> out;
        if (sequence)
            for (const auto& au : *sequence) out.push_back(au.Activity->ID.ToString() + "@" + std::to_string(au.UnitNumber));
        return out;
    }
};

} // namespace

TEST_F(CourseQueries, StudentSectionsLeaveOutOnlyTheExactTeacherMenu) {
    std::vector<std::string> names;
    for (const Section* s : CourseExtensions::StudentSections(c)) names.push_back(s->ToString());
    EXPECT_EQ(names, (std::vector<std::string>{"Warm Up", "teachermenu", "Last"}));
    EXPECT_TRUE(CourseExtensions::StudentSections(nullptr).empty());
}

TEST_F(CourseQueries, LookupsSearchAllSectionsIncludingTheTeachers) {
    // IDs compare as GUIDs: the upper-case ID text of A1 is found by its lower-case GUID.
    ASSERT_NE(A(fx::kA1), nullptr);
    EXPECT_EQ(A(fx::kA1)->ToString(), "VideoLesson");
    ASSERT_NE(A(fx::kT1), nullptr);
    EXPECT_EQ(CourseExtensions::SectionByActivityID(c, G(fx::kT1))->ToString(), "TeacherMenu");
    EXPECT_EQ(CourseExtensions::SectionByActivityID(nullptr, G(fx::kT1)), nullptr);
    EXPECT_EQ(CourseExtensions::GetActivity(c, GuidUtility::NewGuid()), nullptr);

    // Interaction codes match exactly.
    EXPECT_EQ(CourseExtensions::GetActivityByInteractionCode(c, "TeacherOnly"), A(fx::kT1));
    EXPECT_EQ(CourseExtensions::GetActivityByInteractionCode(c, "teacheronly"), nullptr);
    EXPECT_EQ(CourseExtensions::GetActivityByInteractionCode(c, "Spelling"), A(fx::kS1));
    // A member spelled in other letter case is read when the exact name is absent.
    EXPECT_EQ(CourseExtensions::GetActivityByInteractionCode(c, "MemoryGame"), A(fx::kA2));

    EXPECT_EQ(CourseExtensions::SectionSequenceNumber(c, *A(fx::kL1)), 4);
    EXPECT_EQ(CourseExtensions::SectionSequenceNumber(c, &course.Sections[1]), 2);
    Section stranger;
    EXPECT_EQ(CourseExtensions::SectionSequenceNumber(c, &stranger), 0);

    // Look-ups by the very record object.
    const Unit* unit = &A(fx::kA2)->Units[0];
    EXPECT_EQ(CourseExtensions::GetActivity(c, unit), A(fx::kA2));
    EXPECT_EQ(CourseExtensions::GetSection(c, unit), &course.Sections[0]);
    EXPECT_EQ(CourseExtensions::GetUnit(c, &unit->Encounters[1]), unit);
    const Unit copy = *unit;
    EXPECT_EQ(CourseExtensions::GetActivity(c, &copy), nullptr);
    EXPECT_TRUE(CourseExtensions::IsTarget(unit->Encounters[0]));
    EXPECT_TRUE(CourseExtensions::IsDistractor(unit->Encounters[1]));
}

TEST_F(CourseQueries, UnitsAndActivityOrder) {
    EXPECT_EQ(CourseExtensions::GetUnitList(c), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(CourseExtensions::AnyActivities(c, 2));
    EXPECT_FALSE(CourseExtensions::AnyActivities(c, 9));
    EXPECT_FALSE(CourseExtensions::AnyActivities(nullptr, 1));

    std::vector<const Activity*> inOrder = CourseExtensions::ActivitiesInOrder(course.Sections[0]);
    EXPECT_EQ(inOrder, (std::vector<const Activity*>{A(fx::kA2), A(fx::kA3), A(fx::kA1)}));
    EXPECT_EQ(CourseExtensions::ActivitiesForUnit(course.Sections[0], 3), (std::vector<const Activity*>{A(fx::kA1)}));
}

TEST_F(CourseQueries, CompletionAgainstProgress) {
    const Section& warmUp = course.Sections[0];
    ProgressActivities progress{
        {G(fx::kA2), 1, ActivityResultCode::COM},
        {G(fx::kA3), 1, ActivityResultCode::SKP},
        {G(fx::kA1), 1, std::nullopt}, // started, never finished
        {G(fx::kA1), 3, ActivityResultCode::COM},
    };
    EXPECT_FALSE(CourseExtensions::AllActivitiesCompleteOrSkipped(warmUp, 1, &progress));
    EXPECT_TRUE(CourseExtensions::AllActivitiesCompleteOrSkipped(warmUp, 3, &progress));
    EXPECT_FALSE(CourseExtensions::AllActivitiesCompleteOrSkipped(warmUp, 3, nullptr));
    EXPECT_TRUE(CourseExtensions::AllCompleteOrSkipped({}, &progress, 1));
    EXPECT_FALSE(CourseExtensions::InAndCompleteOrSkipped(progress, G(fx::kA2), 2)); // other unit

    EXPECT_EQ(CourseExtensions::SectionForProgress(c, &progress, 1), &warmUp);
    progress[2].ResultCode = ActivityResultCode::COM;
    EXPECT_EQ(CourseExtensions::SectionForProgress(c, &progress, 1)->ToString(), "Last");
    // Without progress the first student section with the unit answers.
    EXPECT_EQ(CourseExtensions::SectionForProgress(c, nullptr, 1), &warmUp);
    // The teachers' section holds unit 3 too but never answers.
    EXPECT_EQ(CourseExtensions::SectionForProgress(c, &progress, 3), nullptr);
}

TEST_F(CourseQueries, LastActivitySequences) {
    const std::string a2 = std::string(fx::kA2), s1 = std::string(fx::kS1), s2 = std::string(fx::kS2), l1 = std::string(fx::kL1);
    // Warm Up, unit 1: Sequence values 2, 1, 2 in list order; the group of 1 appears last.
    EXPECT_EQ(Ids(CourseExtensions::LastActivitySequenceForSection(c, 0, 1)), (std::vector<std::string>{a2 + "@1"}));
    // A section without the unit steps back to the one before.
    EXPECT_EQ(Ids(CourseExtensions::LastActivitySequenceForSection(c, 1, 1)), (std::vector<std::string>{a2 + "@1"}));
    // Below the first section: the last sequence of the previous unit; before unit 1 there is none.
    EXPECT_EQ(Ids(CourseExtensions::LastActivitySequenceForSection(c, -1, 2)), (std::vector<std::string>{l1 + "@1"}));
    EXPECT_FALSE(CourseExtensions::LastActivitySequenceForSection(c, -1, 1).has_value());

    // The last student section with the unit; its group ordered by SubSequence.
    EXPECT_EQ(Ids(CourseExtensions::LastActivitySequenceForUnit(c, 2)), (std::vector<std::string>{s2 + "@2", s1 + "@2"}));
    EXPECT_EQ(Ids(CourseExtensions::LastActivitySequenceForUnit(c, 1)), (std::vector<std::string>{l1 + "@1"}));
    EXPECT_FALSE(CourseExtensions::LastActivitySequenceForUnit(c, 0).has_value());
    EXPECT_FALSE(CourseExtensions::LastActivitySequenceForUnit(c, 9).has_value());
    EXPECT_FALSE(CourseExtensions::LastActivitySequenceForUnit(nullptr, 1).has_value());
}

TEST_F(CourseQueries, DisplayTextsFallBackThroughInteractionToSpacedCode) {
    enum Field { Thumb, Line1, Line2 };
    struct Case {
        std::string_view activity;
        int unit; // 0: the activity-level form
        Field field;
        const char* expected;
    };
    const Case cases[] = {
        {fx::kA1, 0, Thumb, "VideoThumb"},       // "--" -> interaction matched ignoring case
        {fx::kA1, 0, Line1, "Watch"},            // empty -> interaction
        {fx::kA1, 0, Line2, "Own second line"},  // set at the activity
        {fx::kA2, 0, Line1, "Memory Game"},      // "--" here and in the interaction -> spaced code
        {fx::kA2, 0, Thumb, "MemoryGame"},       // interaction image empty -> code unspaced
        {fx::kA3, 0, Thumb, "CountItUp"},        // no interaction
        {fx::kA3, 0, Line2, "Count It Up"},      // null line, no interaction
        {fx::kA1, 1, Thumb, "UnitOneThumb"},     // the unit's own
        {fx::kA1, 1, Line2, "Own second line"},  // empty at the unit -> activity
        {fx::kA1, 3, Line1, "Unit three line"},
        {fx::kA1, 3, Line2, "Own second line"},
        {fx::kA1, 3, Thumb, "VideoThumb"},
        {fx::kA1, 2, Thumb, "ActivityNotInUnit"},
        {fx::kA1, 2, Line1, "ActivityNotInUnit"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.activity) + " unit " + std::to_string(k.unit) + " field " + std::to_string(k.field));
        const Activity* a = A(k.activity);
        ASSERT_NE(a, nullptr);
        std::string got;
        if (k.unit == 0) {
            got = k.field == Thumb ? CourseExtensions::GetThumbnailName(c, *a)
                  : k.field == Line1 ? CourseExtensions::GetDescription1(c, a).value()
                                     : CourseExtensions::GetDescription2(c, a).value();
        } else {
            got = k.field == Thumb ? CourseExtensions::GetThumbnailName(c, a, k.unit)
                  : k.field == Line1 ? CourseExtensions::GetDescription1(c, a, k.unit)
                                     : CourseExtensions::GetDescription2(c, a, k.unit);
        }
        EXPECT_EQ(got, k.expected);
    }
    // By ID, and without an activity.
    EXPECT_EQ(CourseExtensions::GetDescription1(c, G(fx::kA2)), "Memory Game");
    EXPECT_EQ(CourseExtensions::GetDescription2(c, G(fx::kA1), 1), "Own second line");
    EXPECT_FALSE(CourseExtensions::GetDescription1(c, static_cast<const Activity*>(nullptr)).has_value());
    EXPECT_EQ(CourseExtensions::GetDescription1(c, GuidUtility::NewGuid(), 1), "ActivityNotInUnit");
    EXPECT_EQ(CourseExtensions::GetThumbnailName(c, nullptr, 1), "ActivityNotInUnit");
}

TEST_F(CourseQueries, VideoNamesComeFromVideoValuesBelowTheArguments) {
    const auto videos = CourseExtensions::GetVideoNames(c);
    ASSERT_EQ(videos.size(), 2u);
    // Nested inside an array; the audio value and the video value without a name give nothing.
    EXPECT_EQ(videos[0].activityUnit, ActivityUnit(A(fx::kA1), 1));
    EXPECT_EQ(videos[0].videoNames, (std::vector<std::string>{"Intro"}));
    // The teachers' section is searched; A1's unit 3, whose Arguments are themselves a video value, is not listed.
    EXPECT_EQ(videos[1].activityUnit, ActivityUnit(A(fx::kT1), 2));
    EXPECT_EQ(videos[1].videoNames, (std::vector<std::string>{"TeacherClip"}));
}

TEST_F(CourseQueries, RandomStudentActivityNamesAUnitTheActivityHas) {
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        const auto picked = CourseExtensions::RandomStudentActivity(c);
        ASSERT_EQ(picked.size(), 1u);
        ASSERT_NE(picked[0].Unit(), nullptr) << picked[0].ToString();
        EXPECT_GT(picked[0].UnitNumber, 0);
        EXPECT_NE(CourseExtensions::SectionByActivityID(c, picked[0].Activity->ID.ToGuid())->ToString(), "TeacherMenu");
    }
    EXPECT_TRUE(CourseExtensions::RandomStudentActivity(nullptr).empty());
}

TEST_F(CourseQueries, ActivityUnitIdentity) {
    Activity sameId = *A(fx::kA1);
    const ActivityUnit a(A(fx::kA1), 1), b(&sameId, 1), other(A(fx::kA1), 3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(ActivityUnit() == ActivityUnit());
    EXPECT_EQ(a.ToString(), "Activity ID a1000000-0000-0000-0000-000000000001 Unit 1");
    EXPECT_EQ(other.Unit(), &A(fx::kA1)->Units[1]);
    EXPECT_EQ(ActivityUnit(A(fx::kA1), 2).Unit(), nullptr);
}
