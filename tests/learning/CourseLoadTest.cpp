// Loading the courses: the build's content, demo courses, missing and unreadable courses, the session's course.
#include "CourseFixture.h"

#include "support/TestWorld.h"

#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "foundation/config/RuntimeInitializers.h"
#include "foundation/toasts/Toast.h"
#include "learning/course/CourseConfigSettings.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseSetup.h"
#include "learning/course/CourseUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ZestLib;
namespace fs = std::filesystem;

namespace {

// The Code here has no demo suffix, yet the tests expect "K9-MWP-DEMO" on the loaded course, so
// the loader must set that code and not take it from the file.
constexpr const char* kDemoJson = R"({"Code": "K9-MWP", "Sections": [{"Description": "Try It",
  "Activities": [{"ID": "f1000000-0000-0000-0000-000000000001", "InteractionCode": "Memory", "Units": [{"Number": 1}]}]}]})";

/// A world whose content folder holds only the toast templates and the files a test writes.
class CourseContent {
public:
    // Everything is prepared before a test calls CourseManager::Initialize: the folder is filled
    // first, then the engine is pointed at it and given its settings.
    CourseContent() : content_(world.TempFolder() / "content") {
        // copy_file does not create missing parent folders, so the target has to exist before the
        // templates are copied. Without the templates there would be no toast for Toasts() to
        // find.
        fs::create_directories(content_ / "Resources");
        for (const char* name : {"ToastCanvas.json", "ToastPrefab.json"})
            fs::copy_file(fs::path(ZS_SOURCE_DIR) / "content/Resources" / name, content_ / "Resources" / name);
        engine::Folders::SetContent(content_);
        // Lower case on purpose: "demo" must still lead to the course code K9-MWP-DEMO, which
        // shows that the suffix is put in capitals.
        engine::Settings::Use({{"course", {{"demoCourseName", "demo"}}}});
    }

    // Takes a path relative to the content folder and replaces a file already there. It must be
    // called before the load that should see the file.
    void Write(const std::string& relative, std::string_view text) {
        fs::create_directories((content_ / relative).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the loader opens it.
        std::ofstream(content_ / relative) << text;
    }

    // Gives the texts of the toasts now in the world, leaving out a toast whose text reference is
    // empty. An empty result therefore means that no readable notice is up.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (auto* toast : world->FindObjectsOfType<Toast>())
            if (auto* text = toast->text.Get()) out.push_back(text->GetText());
        return out;
    }

    // Must stay declared before content_: members are initialised in declaration order, and the
    // constructor asks the world for its temp folder.
    testing_support::TestWorld world;

private:
    fs::path content_;
};

// Comparing the whole list checks the number of toasts as well as the wording: a second copy of
// the notice would fail the test.
const std::vector<std::string> kNoCourseToast{"No course found!"};

} // namespace

TEST(CourseLoad, MissingCoursesToastAndLogAndLeaveNoCourse) {
    CourseContent env;
    CourseManager::Initialize("K9-MWP");
    EXPECT_EQ(CourseManager::StudentCourse(), nullptr);
    EXPECT_EQ(CourseManager::DemoCourse(), nullptr);
    EXPECT_EQ(CourseManager::ActiveCourse(), nullptr);
    // A missing student course counts as an error, a missing demo course only as a warning.
    EXPECT_EQ(env.world.CountLog(engine::LogType::Error, "No student course found!"), 1);
    EXPECT_EQ(env.world.CountLog(engine::LogType::Warning, "No demo course found!"), 1);
    EXPECT_EQ(env.Toasts(), kNoCourseToast); // the same notice is not repeated at once
    // The queries see no course and the app runs on.
    EXPECT_FALSE(CourseExtensions::AnyActivities(CourseManager::ActiveCourse(), 1));
    EXPECT_FALSE(CourseExtensions::LastActivitySequenceForUnit(CourseManager::ActiveCourse(), 1).has_value());
    env.world.Steps(3);
}

TEST(CourseLoad, AnUnreadableCourseIsLoggedAndTheNextStillLoads) {
    // Each text fails in its own way: cut off in the middle, no JSON at all, valid JSON with a
    // word where Sequence needs a number, and an empty file.
    const char* bad[] = {"{\"Sections\": [", "not json at all", R"({"Sections": [{"Activities": [{"Sequence": "two"}]}]})", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A new world for each text, because the counts of 1 below must cover this pass alone.
        CourseContent env;
        env.Write("Resources/K9-MWP.json", text);
        env.Write("Resources/K9-MWP-DEMO.json", kDemoJson);
        CourseManager::Initialize("K9-MWP");
        EXPECT_EQ(CourseManager::StudentCourse(), nullptr);
        EXPECT_EQ(env.world.CountLog(engine::LogType::Error, "The course K9-MWP could not be read"), 1);
        // The unreadable file gives two errors: one for the failed read and one because no student
        // course is left afterwards.
        EXPECT_EQ(env.world.CountLog(engine::LogType::Error, "No student course found!"), 1);
        EXPECT_EQ(env.Toasts(), kNoCourseToast);
        ASSERT_NE(CourseManager::DemoCourse(), nullptr);
        EXPECT_EQ(CourseManager::DemoCourse()->Code, "K9-MWP-DEMO");
    }
}

TEST(CourseLoad, TheActiveCourseFollowsTheKindOfSession) {
    CourseContent env;
    env.Write("Resources/K9-MWP.json", course_fixture::kCourseJson);
    env.Write("Resources/K9-MWP-DEMO.json", kDemoJson);
    CourseManager::Initialize("K9-MWP");
    ASSERT_NE(CourseManager::StudentCourse(), nullptr);
    ASSERT_NE(CourseManager::DemoCourse(), nullptr);
    EXPECT_TRUE(env.Toasts().empty());

    SessionKind kind = SessionKind::Student;
    // The lambda captures kind by reference, so assigning to kind below switches the session
    // without setting the source again.
    CourseManager::sessionKindSource = [&] { return kind; };
    EXPECT_EQ(CourseManager::ActiveCourse(), CourseManager::StudentCourse());
    EXPECT_EQ(CourseManager::ActiveCourseCode(), "K9-MWP");
    kind = SessionKind::Demo; // decided anew at every read
    EXPECT_EQ(CourseManager::ActiveCourse(), CourseManager::DemoCourse());
    EXPECT_EQ(CourseManager::ActiveCourseCode(), "K9-MWP-DEMO"); // the class code in capitals
    kind = SessionKind::ChinaSaleDemo;
    // No file was written for this course, so the check is only that both calls give the same
    // pointer, null included.
    EXPECT_EQ(CourseManager::ActiveCourse(), CourseManager::ChinaDemoCourse());

    // Pointers into a course stay valid when the courses are loaded again.
    const Activity* held = CourseExtensions::GetActivityByInteractionCode(CourseManager::StudentCourse(), "Spelling");
    ASSERT_NE(held, nullptr);
    CourseManager::Initialize("K9-MWP");
    EXPECT_EQ(held->ToString(), "Spelling");
    // The old record is still alive, so its address cannot have been reused: a different pointer
    // proves that the second load built new records.
    EXPECT_NE(CourseExtensions::GetActivityByInteractionCode(CourseManager::StudentCourse(), "Spelling"), held);
}

TEST(CourseLoad, DemoClassCodeMatchesIgnoringCase) {
    CourseContent env;
    EXPECT_TRUE(CourseConfigSettings::IsDemoCourseByClassCode("DEMO"));
    EXPECT_TRUE(CourseConfigSettings::IsDemoCourseByClassCode("Demo"));
    // Only letter case is ignored; the trailing space is not trimmed and makes the codes differ.
    EXPECT_FALSE(CourseConfigSettings::IsDemoCourseByClassCode("demo "));
    EXPECT_FALSE(CourseConfigSettings::IsDemoCourseByClassCode(""));
    engine::Settings::Use({});
    EXPECT_FALSE(CourseConfigSettings::IsDemoCourseByClassCode("")); // no demo code set: nothing matches
}

TEST(CourseLoad, StartUpLoadsTheCourseAndShowsItsNoticeOnceTheSceneIsUp) {
    {
        // The inner block ends this world before the second one is made, so its toast and held
        // notices cannot count in the next part.
        CourseContent env;
        // While notices are held, Initialize shows no toast; releasing the hold brings the notice
        // up without another load.
        CourseManager::HoldNotices(true);
        CourseManager::Initialize("K9-MWP");
        EXPECT_TRUE(env.Toasts().empty());
        CourseManager::HoldNotices(false);
        EXPECT_EQ(env.Toasts(), kNoCourseToast);
    }
    CourseContent env;
    // The scene has no objects, so a toast found afterwards can only come from loading the course.
    env.Write("Scenes/First.json", R"({"name": "First", "objects": []})");
    // Initialize is not called here: LoadFirstScene has to load the course itself, and it succeeds
    // even though there is none to find.
    EXPECT_TRUE(RuntimeInitializers::LoadFirstScene(env.world.world(), "First"));
    EXPECT_EQ(env.Toasts(), kNoCourseToast); // made after the scene change, so it is still there
    // The student course code is kept even when no course was found for it.
    EXPECT_EQ(CourseManager::StudentCourseCode(), CourseSetup::Code);
}

TEST(CourseLoad, TheSampleContentLoads) {
    // A bare TestWorld, since CourseContent would point the engine at its own temporary folder and
    // fixed settings.
    testing_support::TestWorld world;
    engine::Folders::SetContent({});
    engine::Settings::Load();
    CourseManager::Initialize(CourseSetup::Code);
    // Without a message text the count covers every error, and the next line every warning, so a
    // missing demo course would fail here too.
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);

    for (const Course* course : {CourseManager::StudentCourse(), CourseManager::DemoCourse()}) {
        ASSERT_NE(course, nullptr);
        for (const auto& section : course->Sections)
            for (const auto& activity : section.Activities) {
                SCOPED_TRACE(activity.ToString());
                // ID text that is no GUID reads as the empty GUID, so this catches mistyped IDs as
                // well as absent ones.
                EXPECT_FALSE(activity.ID.ToGuid().IsEmpty());
                EXPECT_GE(activity.Units.size(), 2u);
                for (const auto& unit : activity.Units) {
                    EXPECT_GT(unit.Number, 0);
                    EXPECT_FALSE(CourseExtensions::GetThumbnailName(course, &activity, unit.Number).empty());
                    // Arguments may be an object or a string holding one, since such text is
                    // parsed first. Null or a plain word would fail.
                    EXPECT_TRUE(CourseUtility::TokenFromArguments(unit.Arguments).is_object());
                }
            }
    }
    const Course* student = CourseManager::StudentCourse();
    // Exactly one section may be missing from the student list, the one named "TeacherMenu": with
    // five sections, four must remain.
    EXPECT_EQ(CourseExtensions::StudentSections(student).size() + 1, student->Sections.size());
    EXPECT_FALSE(CourseExtensions::GetVideoNames(student).empty());
    EXPECT_EQ(CourseManager::DemoCourse()->Code, "K9-MWP-DEMO");
    // Settings are shared by the whole process, so the loaded ones are cleared before another test
    // runs.
    engine::Settings::Use({});
}
