// Review mode: its sections, the units it opens, the review marks and the rows it fills.
#include "../teacher/MenuFixture.h"

#include "shell/review/ReviewMode.h"

#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

#include "engine/core/World.h"
#include "engine/transform/Transform.h"

#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace menu_fixture;
using Tessel::ReviewMode::ReviewMode;
using Tessel::ReviewMode::SessionItem;

namespace {

/// Units 1 to 4; "Play" has six activities in unit 1 (P0..P5) and one in units 2 to 4 (P0); "Listen" has L
/// in every unit. The last is kept out of review.
std::string ReviewCourseJson() {
    // P0 is the one Play activity present in units 1 to 4; P1 to P5 exist in unit 1 alone. The
    // loop index becomes the last digit of the ID, so it has to stay a single digit for the GUID
    // to keep its length.
    std::string activities;
    for (int i = 0; i < 6; ++i) {
        const std::string units = i == 0 ? R"([{"Number": 1}, {"Number": 2}, {"Number": 3}, {"Number": 4}])" : R"([{"Number": 1}])";
        // Each entry ends with a comma, which is valid JSON only because the Listen activity is
        // appended straight after the loop's output.
        activities += R"({"ID": "c0000000-0000-0000-0000-00000000000)" + std::to_string(i) +
                      R"(", "InteractionCode": "P)" + std::to_string(i) + R"(", "ReviewMenuSection": "Play", "Units": )" + units + "},";
    }
    // Listen has order 1 although the Play activities come first in the list, so a test that sees
    // Listen in the top row proves that the order numbers decide. The activity N has "--" as its
    // section, which keeps it out of the rows.
    return R"({"Code": "K9-REVIEW", "ReviewMenuSections": [{"SectionName": "Listen", "Order": 1}, {"SectionName": "Play", "Order": 2}],
      "Sections": [{"ID": "5e000000-0000-0000-0000-0000000000c1", "Description": "Start", "Activities": [)" +
           activities + R"(
        {"ID": "c1000000-0000-0000-0000-000000000000", "InteractionCode": "L", "ReviewMenuSection": "Listen",
         "Units": [{"Number": 1}, {"Number": 2}, {"Number": 3}, {"Number": 4}]},
        {"ID": "c2000000-0000-0000-0000-000000000000", "InteractionCode": "N", "ReviewMenuSection": "--",
         "Units": [{"Number": 1}]}]}]})";
}
// Rebuilds the ID that ReviewCourseJson gives to activity i, so the two patterns must change
// together. Valid for 0 to 5.
std::string P(int i) { return "c0000000-0000-0000-0000-00000000000" + std::to_string(i); }
const std::string kL = "c1000000-0000-0000-0000-000000000000";
const std::string kN = "c2000000-0000-0000-0000-000000000000";

// Makes a completed progress entry, with the review mark held in SubResultCode and empty by
// default. The ID must parse as a GUID, since the result of TryParse is dereferenced without a
// check.
ZestLib::StudentSessionActivity Entry(const std::string& id, int unit, std::string mark = "") {
    ZestLib::StudentSessionActivity e;
    e.ActivityID = *ZestLib::GuidUtility::TryParse(id);
    e.UnitNumber = unit;
    e.ResultCode = ZestLib::ActivityResultCode::COM;
    e.SubResultCode = std::move(mark);
    return e;
}

/// Every activity of the units below `unit` played, so that `unit` is the current one.
std::vector<ZestLib::StudentSessionActivity> PlayedBelow(int unit) {
    std::vector<ZestLib::StudentSessionActivity> out;
    // Unit 1 adds eight entries and each later unit two, so PlayedBelow(3) gives ten.
    // PlayedBelow(1) gives an empty list, and PlayedBelow(5) covers the whole course.
    for (int u = 1; u < unit; ++u) {
        out.push_back(Entry(P(0), u));
        out.push_back(Entry(kL, u));
        if (u == 1) {
            for (int i = 1; i < 6; ++i) out.push_back(Entry(P(i), 1));
            // N is not shown in review but still belongs to unit 1, so it needs an entry too for
            // the unit to be played in full.
            out.push_back(Entry(kN, 1));
        }
    }
    return out;
}

// Holds the screen built by Open, the session installed by LogIn and two counters. A test logs in
// first, then opens the screen, then clicks; the course is already installed by SetUp.
class Review : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    ReviewMode* review = nullptr;
    engine::SceneObject* units = nullptr;
    engine::SceneObject* templ = nullptr;
    // Rows in the order they were made. These are plain pointers into the world, so the list must
    // be emptied when the screen is destroyed and opened again.
    std::vector<SessionItem*> rows;
    // Counts of the activityLaunched event and of session change notices; the tests take each
    // notice as one save.
    int launches = 0, saves = 0;

    void SetUp() override {
        // The selected unit is static and would carry over from one test to the next, so it is
        // cleared both here and in TearDown.
        ReviewMode::selectedUnit.reset();
        SetSetting("course", "demoCourseName", "demo");
        auto course = std::make_shared<ZestLib::Course>(ZestLib::ReadCourse(engine::Json::parse(ReviewCourseJson())));
        ZestLib::CourseManager::SetStudentCourseCode("K9-REVIEW");
        ZestLib::CourseManager::SetStudentCourse(course);
        // The same course also serves as the demo course, so a demo session sees the same units
        // and activities as a student's.
        ZestLib::CourseManager::SetDemoCourseCode("K9-REVIEW");
        ZestLib::CourseManager::SetDemoCourse(course);
    }
    void TearDown() override { ReviewMode::selectedUnit.reset(); }

    void LogIn(std::vector<ZestLib::StudentSessionActivity> entries, std::string token = "student-token") {
        auto session = std::make_shared<ZestLib::StudentSession>();
        session->Token = std::move(token);
        session->SessionID = ZestLib::GuidUtility::NewGuid();
        session->StudentID = 41;
        session->Expiration = ZestLib::WireTime::Now() + std::chrono::hours(24);
        session->Progress = ZestLib::StudentSessionProgress{"K9-REVIEW", std::nullopt, std::nullopt, std::move(entries)};
        auto* sessions = ZestLib::StudentSessionManager::Instance();
        sessions->SetFromSession(session);
        // The listener is added after the session is set, so the login itself is not counted as a
        // save.
        sessions->SessionChanged.Add([this](const std::shared_ptr<ZestLib::StudentSession>&) { ++saves; });
    }
    std::vector<ZestLib::StudentSessionActivity>& Entries() {
        // Returns the live list by reference, so the tests see changes the screen makes to the
        // marks. LogIn must have run, as neither the session nor its progress is checked.
        return ZestLib::StudentSessionManager::Instance()->Session()->Progress->Activities;
    }
    ZestLib::StudentSessionActivity& EntryFor(const std::string& id, int unit) {
        for (auto& e : Entries())
            if (e.ActivityID.ToString() == id && e.UnitNumber == unit) return e;
        // Throwing makes a wrong ID or unit fail the test at once, as there is no entry to return
        // a reference to.
        throw std::logic_error("no entry");
    }

    /// The screen with `rowCount` rows, started.
    void Open(int rowCount = 2) {
        engine::SceneObject* root = world.Create("Review Mode");
        engine::SceneObject* templates = world.Create("Templates", root);
        // Waking is held back until the templates, rows and listeners are wired, so that the
        // components do not wake with empty fields. EndDeferredAwake releases them and the Step
        // after it lets them start.
        world->BeginDeferredAwake();
        review = world.Create("Review", root)->AddComponent<ReviewMode>();
        units = world.Create("Units", root);
        review->unitContent = units;
        engine::SceneObject* unitTemplate = world.Create("Unit", templates);
        unitTemplate->AddComponent<engine::Button>();
        auto* unitButton = unitTemplate->AddComponent<Tessel::ReviewMode::UnitButton>();
        unitButton->theme = AddText(world, unitTemplate, "Theme")->GetComponent<engine::Text>();
        unitButton->unitNumber = AddText(world, unitTemplate, "Number")->GetComponent<engine::Text>();
        // The mask is left active in the template. A unit button that the screen never touches
        // therefore keeps showing it, which the test of units beyond the course relies on.
        world.Create("Mask", unitTemplate);
        unitTemplate->SetActive(false);
        review->reviewUnitButtonTemplate = unitTemplate;
        // The activity template gets its children by name, some of them nested, such as
        // "TextBg/Text" and "Badge/NewIdel". Renaming one would break lookups by that path.
        templ = ButtonTemplate(world, templates, "Activity", {});
        world.Create("Image", templ)->AddComponent<engine::SvgImage>();
        AddText(world, world.Create("TextBg", templ), "Text");
        world.Create("Idel", world.Create("NewIcon", templ));
        world.Create("NewIdel", world.Create("Badge", templ));
        world.Create("NewPlay", world.Create("Flyer", templ));
        review->activityTemplate = templ;
        for (int i = 0; i < rowCount; ++i) {
            engine::SceneObject* row = world.Create("Row " + std::to_string(i), root);
            auto* item = row->AddComponent<SessionItem>();
            item->themeName.emplace_back(AddText(world, row, "Name")->GetComponent<engine::Text>());
            item->activityContent = world.Create("Content", row);
            review->sessionItems.emplace_back(item);
            rows.push_back(item);
            // Rows start hidden, so a row found active later was turned on by the screen.
            row->SetActive(false);
        }
        review->newIconStart = world.Create("Start", root);
        review->newIconStart->SetActive(false);
        review->activityLaunched.AddListener([this] { ++launches; });
        world->EndDeferredAwake();
        world.Step();
    }
    // Unit numbers start at one and children at zero: unit 7 is child 6. Passing 0 would wrap to a
    // huge index.
    engine::SceneObject* UnitButtonAt(int n) { return units->Children()[static_cast<std::size_t>(n - 1)].get(); }
    // The unnamed bool only tells this overload apart from Open(int rowCount). A unit counts as
    // open when its button can be pressed and its mask is hidden; either one alone is not enough.
    bool Open(int n, bool) {
        auto* b = UnitButtonAt(n);
        return b->GetComponent<engine::Button>()->Interactable() && !b->Find("Mask")->ActiveSelf();
    }
    // Both indexes count from zero, and the unit must have been opened first so that the row has
    // its buttons. Button(1, 4) is the fifth button of the second row.
    engine::SceneObject* Button(int row, int i) {
        return rows[static_cast<std::size_t>(row)]->activityContent->Children()[static_cast<std::size_t>(i)].get();
    }
};

TEST(ReviewSections, ByReviewSectionInCourseOrder) {
    testing_support::TestWorld world;
    InstallCourse();
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const auto& s : ReviewMode::BuildSections(1)) {
        got.push_back({s.Name, {}});
        for (const auto& a : s.GetActivities()) got.back().second.push_back(a->ActivityGuidOrURL());
    }
    // Play and Listen follow the course's own order. The unlisted sections come after them in the
    // order their activities appear, so Unsorted precedes Other although the alphabet would
    // reverse them. Extra is left out because its section is "--".
    const decltype(got) expected = {{"Play", {std::string(kBingo), std::string(kMemory2)}},
                                    {"Listen", {std::string(kMemory)}},
                                    {"Unsorted", {std::string(kPoster)}},
                                    {"Other", {std::string(kZeta)}}};
    EXPECT_EQ(got, expected);
    // Unit 4 has just the Hidden activity, which names no review section, so no section is built.
    EXPECT_TRUE(ReviewMode::BuildSections(4).empty());
}

TEST_F(Review, UnitsUpToTheCurrentOneOpen) {
    // With units 1 and 2 played, unit 3 is current and three units open. With all four played the
    // current unit would be 5, but the count stops at the four the course has.
    for (const auto& [current, open] : {std::pair{3, 3}, std::pair{5, 4}}) {
        LogIn(PlayedBelow(current));
        Open();
        // One button is made for each of 24 units, however few the course contains.
        ASSERT_EQ(units->Children().size(), 24u);
        EXPECT_EQ(TextAt(UnitButtonAt(7), "Theme"), "Favorite Animal");
        EXPECT_EQ(TextAt(UnitButtonAt(24), "Number"), "24");
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Open(n, true), n <= open) << "current " << current << ", unit " << n;
        // Beyond the course the buttons stay as made: the template's mask shows, the button is not locked.
        EXPECT_TRUE(UnitButtonAt(5)->Find("Mask")->ActiveSelf());
        EXPECT_TRUE(UnitButtonAt(5)->GetComponent<engine::Button>()->Interactable());
        EXPECT_EQ(review->items.size(), static_cast<std::size_t>(open));
        // Destroying the root removes the whole screen, so the second pass starts afresh. The row
        // pointers die with it and are cleared before Open fills the list again.
        world->DestroyImmediate(review->Owner()->Parent());
        rows.clear();
    }
}

TEST_F(Review, MarksGoFromMissingToReadyToPlayedWithASaveEach) {
    auto entries = PlayedBelow(2);
    for (auto& e : entries)
        if (e.UnitNumber == 1 && (e.ActivityID.ToString() == P(4) || e.ActivityID.ToString() == P(1))) e.SubResultCode = "MISSING";
    LogIn(entries);
    Open();
    // Opening the unit turns both MISSING marks into Ready. The two changes share one save, and
    // the two activities are remembered as missing for this visit.
    Click(UnitButtonAt(1));
    EXPECT_EQ(TextAt(review->Owner()->Parent()->Find("Row 0"), "Name"), "Listen");
    EXPECT_EQ(TextAt(review->Owner()->Parent()->Find("Row 1"), "Name"), "Play");
    EXPECT_EQ(EntryFor(P(1), 1).SubResultCode, "Ready");
    EXPECT_EQ(EntryFor(P(4), 1).SubResultCode, "Ready");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(review->MissingActivities().size(), 2u);
    EXPECT_TRUE(review->newIconStart->ActiveSelf());
    // P4 is the fifth of its row: the row slides to bring it into view.
    EXPECT_FLOAT_EQ(rows[1]->activityContent->GetTransform()->Position().x, 3 * -3.2f);
    review->InitScrollBars();
    EXPECT_FLOAT_EQ(rows[1]->activityContent->GetTransform()->LocalPosition().x, 0);

    // On the second visit the marks are already Ready, so nothing is missing and nothing needs
    // saving: the count stays at 1.
    Click(UnitButtonAt(1));
    EXPECT_TRUE(review->MissingActivities().empty());
    EXPECT_TRUE(Button(1, 1)->Find("Badge")->ActiveSelf()) << "Ready shows the new-activity badge";
    EXPECT_EQ(saves, 1);

    // The fifth button of the Play row is P4. Launching it records its code and unit, turns Ready
    // into COM and saves once more, making 2.
    Click(Button(1, 4));
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(review->currentInteractionCode, "P4");
    EXPECT_EQ(review->unitNumber, 1);
    EXPECT_EQ(EntryFor(P(4), 1).SubResultCode, "COM");
    EXPECT_EQ(saves, 2);
    Click(Button(1, 4));
    EXPECT_EQ(saves, 2) << "played already";
}

TEST_F(Review, ADemoSessionLeavesTheMarksAlone) {
    auto entries = PlayedBelow(2);
    for (auto& e : entries)
        if (e.ActivityID.ToString() == P(1)) e.SubResultCode = "MISSING";
    LogIn(entries, "demo");
    ASSERT_TRUE(ZestLib::StudentSessionManager::IsDemoSession());
    Open();
    Click(UnitButtonAt(1));
    // Playing still launches in a demo session, but P2 keeps its empty mark and P1 stays MISSING,
    // with no save from either click.
    Click(Button(1, 2));
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(EntryFor(P(1), 1).SubResultCode, "MISSING");
    EXPECT_EQ(EntryFor(P(2), 1).SubResultCode, "");
    EXPECT_EQ(saves, 0);
}

TEST_F(Review, UnknownMarksWarnAndMissingEntriesAreNotPlayable) {
    // PlayedBelow(1) is empty, so the entry for P0 is the only progress there is. Its unknown mark
    // does not stop it from being played, while P1 is locked for want of an entry.
    auto entries = PlayedBelow(1);
    entries.push_back(Entry(P(0), 1, "odd"));
    LogIn(entries);
    Open();
    Click(UnitButtonAt(1));
    EXPECT_TRUE(Button(1, 0)->GetComponent<engine::Button>()->Interactable());
    EXPECT_FALSE(Button(1, 1)->GetComponent<engine::Button>()->Interactable()) << "no progress entry";
    int warnings = 0;
    for (const auto& e : world.Log())
        warnings += e.type == engine::LogType::Warning && e.message == "other dirty data of subResultCode:odd";
    EXPECT_EQ(warnings, 1);
    world.ClearLog();
}

TEST_F(Review, MoreSectionsThanRowsFillsTheRowsItHas) {
    LogIn(PlayedBelow(2));
    // One row for two sections: Listen, first in order, takes it, and Play is reported with a
    // single error.
    Open(1);
    Click(UnitButtonAt(1));
    EXPECT_TRUE(rows[0]->Owner()->ActiveSelf());
    EXPECT_EQ(TextAt(rows[0]->Owner(), "Name"), "Listen");
    int errors = 0;
    for (const auto& e : world.Log()) errors += e.type == engine::LogType::Error;
    EXPECT_EQ(errors, 1);
    world.ClearLog();
}

TEST_F(Review, TheButtonScaleNeverCompounds) {
    LogIn(PlayedBelow(3));
    Open();
    // Repeated openings must work from the base scale. Multiplying the last result instead would
    // give 3, then 9, then 27.
    for (int i = 0; i < 3; ++i) Click(UnitButtonAt(1));
    EXPECT_FLOAT_EQ(templ->GetTransform()->LocalScale().x, 3) << "6 over two sections";
    review->RefreshSession({4, ""});
    // Unit 4 has two sections too; a unit without any keeps the base.
    EXPECT_FLOAT_EQ(templ->GetTransform()->LocalScale().x, 3);
    // An empty course leaves unit 1 without sections, so there is no count to divide by and the
    // scale must return to 1.
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>());
    review->RefreshSession({1, ""});
    EXPECT_FLOAT_EQ(templ->GetTransform()->LocalScale().x, 1);
}

} // namespace
