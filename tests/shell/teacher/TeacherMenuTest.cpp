// The teacher menu's sections, its three columns kept over a reload, and its launches.
#include "MenuFixture.h"

#include "shell/teacher/TeacherMenuManager.h"

#include "widgets/pause/PauseInfo.h"

#include "learning/progress/ApplicationContextManager.h"

#include "foundation/region/RegionManager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using namespace menu_fixture;
using ZestLib::TeacherMenuManager;

namespace {

// Checks the teacher menu at two levels: the section lists made from the installed course,
// flattened to plain names for comparison, and the live menu with its unit, section and item
// columns. The fixture builds the menu's scene by hand, clicks its buttons and reads back the
// texts they show. The selection lives in static state of the menu manager, outside the scene, so
// Open can destroy the scene and build a new one to act as a reload. SetUp and TearDown reset that
// state, or one test's choice would leak into the next.
struct SectionView {
    std::string name;
    std::vector<std::string> items; // Description2 for lesson plans, else the activity's ID
    bool operator==(const SectionView&) const = default;
};

// Lesson plans are told apart by an address that starts with "http" and are listed by their second
// description, so the expected tables need not spell out addresses.
std::vector<SectionView> Sections(int unit) {
    std::vector<SectionView> out;
    for (const auto& s : TeacherMenuManager::GetSections(unit)) {
        SectionView v{s->Name, {}};
        for (const auto& a : s->GetActivities())
            v.items.push_back(a->ActivityGuidOrURL().starts_with("http") ? a->Description2() : a->ActivityGuidOrURL());
        out.push_back(v);
    }
    return out;
}

class TeacherMenu : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* splash = nullptr;
    TeacherMenuManager* menu = nullptr;
    int launches = 0;
    std::vector<std::string> opened;

    void SetUp() override {
        // Must come before Open: a menu takes up the static selection when it starts, and a
        // leftover one would open a unit and hide the splash.
        TeacherMenuManager::ResetSelection();
        InstallCourse();
        // Takes the place of the platform's launcher so that nothing really opens. The last
        // argument is kept because for a lesson plan it is the address.
        engine::Platform::SetLauncher([this](const engine::Platform::Launch& l) {
            opened.push_back(l.argv.back());
            return true;
        });
        Open();
    }
    void TearDown() override {
        // The launcher holds a pointer to this fixture, so it has to go before the fixture does.
        engine::Platform::SetLauncher(nullptr);
        TeacherMenuManager::ResetSelection();
    }

    /// The menu's scene as a fresh load makes it.
    void Open() {
        // On the first call there is no old scene. On a later one the old scene goes first, and
        // root, splash and menu, which point into it, are replaced below.
        if (root) {
            world->DestroyImmediate(root);
            world.Step();
        }
        root = world.Create("Teacher Menu");
        // No field of the menu is set to the splash, so the object names and their nesting matter
        // here.
        splash = world.Create("SplashScreen", world.Create("TeacherMenuLessonUI", root));
        engine::SceneObject* templates = world.Create("Templates", root);
        engine::SceneObject* scroll = world.Create("Scroll", root);
        // Starts hidden, so a test can see that choosing a section is what shows it.
        scroll->SetActive(false);
        // Holds back the menu's awake until its columns, templates and listener are set. Without
        // this AddComponent would wake it with those fields still empty.
        world->BeginDeferredAwake();
        engine::SceneObject* o = world.Create("Menu", root);
        menu = o->AddComponent<TeacherMenuManager>();
        menu->unitContent = world.Create("Units", root);
        menu->sectionContent = world.Create("Sections", root);
        menu->activityContent = world.Create("Items", scroll);
        menu->ActivityScroll = scroll;
        menu->unitButtonTemplete = ButtonTemplate(world, templates, "Unit", {"Text"});
        menu->sectionButtonTemplete = ButtonTemplate(world, templates, "Section", {"Text"});
        menu->activityButtonTemplete =
            ButtonTemplate(world, templates, "Item", {"Description1Text", "Description2Text"}, true);
        // Added to each new menu, while the counter belongs to the fixture and so runs on over a
        // reload.
        menu->activityLaunched.AddListener([this] { ++launches; });
        world->EndDeferredAwake();
        world.Step();
    }
    engine::SceneObject* Units() { return menu->unitContent.Get(); }
    engine::SceneObject* SectionColumn() { return menu->sectionContent.Get(); }
    engine::SceneObject* Items() { return menu->activityContent.Get(); }
    // Units count from 1 and children from 0, so unit 4 is child 3. The unit must have a button,
    // as the index is not checked.
    engine::SceneObject* UnitButton(int unit) { return Units()->Children()[static_cast<std::size_t>(unit - 1)].get(); }
    // Hidden buttons are passed over, and null means that no shown section has this name.
    engine::SceneObject* SectionButton(const std::string& name) {
        for (const auto& c : SectionColumn()->Children())
            if (c->ActiveSelf() && TextAt(c.get(), "Text") == name) return c.get();
        return nullptr;
    }
    // Finds an item by its first description. A lesson plan's is empty, so tests pick the plan by
    // its place in the column instead.
    engine::SceneObject* Item(const std::string& description1) {
        for (const auto& c : Items()->Children())
            if (c->ActiveSelf() && TextAt(c.get(), "Description1Text") == description1) return c.get();
        return nullptr;
    }
};

TEST(TeacherMenuSections, OrderRepeatsAndTheLessonPlan) {
    testing_support::TestWorld world;
    InstallCourse();
    const std::string a = std::string(kBingo), m = std::string(kMemory), p = std::string(kPoster),
                      x = std::string(kExtra), z = std::string(kZeta), s = std::string(kSoon), g = std::string(kSing);
    const struct {
        int unit;
        std::vector<SectionView> expected;
    } cases[] = {
        // The repeated Memory is dropped; the lesson plan ends Resources although Poster has order 20;
        // the unlisted Extras and Zeta sort at 1000 in first-activity order.
        {1, {{"Games", {m, a}}, {"Resources", {p, "Lesson Plan"}}, {"Extras", {x}}, {"Zeta", {z}}}},
        {2, {{"Games", {a, s}}, {"Songs", {g}}, {"Resources", {"Lesson Plan"}}}},
        {3, {{"Games", {m}}, {"Songs", {g}}, {"Resources", {"Lesson Plan"}}}},
        // Nothing listed: Resources alone with the lesson plan.
        {4, {{"Resources", {"Lesson Plan"}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Sections(c.unit), c.expected) << "unit " << c.unit;

    // Unit 4 holds nothing but the plan, so the first activity of its first section is the plan.
    // The unit number goes into the file name, here Unit4.
    const auto plan = TeacherMenuManager::GetSections(4)[0]->GetActivities()[0];
    EXPECT_EQ(plan->ActivityGuidOrURL(), ZestLib::RegionManager::DocsURL() + "/LessonPlans/K9-MWP/Unit4LessonActivities.pdf");
    EXPECT_EQ(plan->Description1(), "");
    EXPECT_EQ(plan->ThumbnailName(), "LessonPlanIcon");
    // In unit 1 Memory comes before Bingo, so index 1 is Bingo.
    EXPECT_EQ(TeacherMenuManager::GetSections(1)[0]->GetActivities()[1]->Description1(), "Bingo game");
}

// The section is carried over by name and not by place: Resources is second in unit 1 but third in
// unit 2, and is still found. Games is then carried from unit 2 to unit 4, which does not have it.
TEST_F(TeacherMenu, TheChosenSectionFollowsAcrossUnits) {
    ASSERT_EQ(Units()->Children().size(), 4u);
    // Unit 4 gets a button too, although the course lists no activity for it.
    EXPECT_EQ(Shown(Units(), "Text"), (std::vector<std::string>{"01", "02", "03", "04"}));
    EXPECT_TRUE(splash->ActiveSelf());
    EXPECT_FALSE(menu->ActivityScroll->ActiveSelf());

    Click(UnitButton(1));
    // The first section is chosen by itself.
    EXPECT_EQ(Shown(SectionColumn(), "Text"), (std::vector<std::string>{"Games", "Resources", "Extras", "Zeta"}));
    EXPECT_TRUE(menu->ActivityScroll->ActiveSelf());
    Click(SectionButton("Resources"));
    // Poster comes before the plan in unit 1's Resources, hence the look at the last item.
    EXPECT_EQ(Shown(Items(), "Description2Text").back(), "Lesson Plan");

    Click(UnitButton(2));
    EXPECT_EQ(Shown(SectionColumn(), "Text"), (std::vector<std::string>{"Games", "Songs", "Resources"}));
    EXPECT_EQ(Shown(Items(), "Description2Text"), (std::vector<std::string>{"Lesson Plan"})) << "Resources again";
    Click(SectionButton("Games"));
    ASSERT_EQ(TeacherMenuManager::selectedSection->Name, "Games");
    // Bingo and the coming soon item: the latter is listed even though it can't be launched.
    EXPECT_EQ(Shown(Items(), "Description1Text").size(), 2u);

    Click(UnitButton(4));
    // Unit 4 has no Games: nothing is chosen and the items of unit 2 stay.
    EXPECT_EQ(Shown(SectionColumn(), "Text"), (std::vector<std::string>{"Resources"}));
    EXPECT_EQ(menu->lastselectedSectionGO.Get(), nullptr);
    EXPECT_EQ(Shown(Items(), "Description1Text").size(), 2u);
    ASSERT_NE(Item("Bingo game"), nullptr);
    // The unit moves on to 4 even when no section could be chosen in it.
    EXPECT_EQ(PauseInfo::GetTeacherMenuUnitHook()(), std::optional<int>(4));
}

TEST_F(TeacherMenu, ASceneReloadReopensTheUnitSectionAndPlaces) {
    Click(UnitButton(2));
    Click(SectionButton("Songs"));
    // The two columns get different offsets, so a mix-up of their saved places would show. They
    // are moved before the launch, which is the old menu's last act before Open destroys it.
    Units()->GetTransform()->SetPosition({0, 7, 0});
    SectionColumn()->GetTransform()->SetPosition({0, -3, 0});
    // Section 1 of unit 2 is Songs, whose one activity is launched here without a click.
    menu->selectedActivity = TeacherMenuManager::GetSections(2)[1]->GetActivities()[0];
    menu->LaunchActivity();
    ASSERT_EQ(launches, 1);

    Open();
    EXPECT_FALSE(splash->ActiveSelf()) << "the splash shows once a run";
    EXPECT_EQ(Shown(SectionColumn(), "Text"), (std::vector<std::string>{"Games", "Songs", "Resources"}));
    // This is a new component that nobody has clicked, so the name can only have come from the
    // state kept outside the scene.
    EXPECT_EQ(menu->lastselectedSectionName, "Songs");
    EXPECT_EQ(Shown(Items(), "Description2Text").size(), 1u);
    EXPECT_FLOAT_EQ(Units()->GetTransform()->Position().y, 7);
    EXPECT_FLOAT_EQ(SectionColumn()->GetTransform()->Position().y, -3);
}

TEST_F(TeacherMenu, LaunchesActivitiesOpensPlansAndNeverComingSoon) {
    Click(UnitButton(2));
    Click(SectionButton("Games"));
    ASSERT_EQ(Items()->Children().size(), 2u);
    // The coming soon item follows Bingo in unit 2's Games, so it is child 1.
    engine::SceneObject* soon = Items()->Children()[1].get();
    auto* soonText = soon->Find("Description1Text")->GetComponent<engine::Text>();
    EXPECT_EQ(soonText->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(soon->GetComponent<engine::Button>()->Colors().pressedColor, engine::Color(159 / 255.f, 223 / 255.f, 1, 1));
    Click(soon);
    EXPECT_EQ(launches, 0) << "coming soon is chosen, never launched";
    EXPECT_EQ(menu->selectedActivity->ActivityGuidOrURL(), kSoon);

    Click(Item("Bingo game"));
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(menu->currentInteractionCode, "Bingo");
    EXPECT_EQ(menu->currentArgs, "plain");
    EXPECT_EQ(menu->ActivityID().ToString(), kBingo);
    EXPECT_EQ(menu->UnitNumber(), 2);

    // No section click is needed: Games was chosen in unit 2 and unit 1 has a section of that
    // name, so its items show at once.
    Click(UnitButton(1));
    Click(Item("Bingo game"));
    // The same activity has its own arguments in each of the two units: plain text in unit 2, and
    // in unit 1 a JSON object written with an indent of two spaces.
    EXPECT_EQ(menu->currentArgs, "{\n  \"cards\": 3\n}");

    Click(SectionButton("Resources"));
    // Child 0 is Poster and child 1 the lesson plan.
    Click(Items()->Children()[1].get());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], TeacherMenuManager::LessonPlanURL(1));
    EXPECT_EQ(launches, 2) << "a lesson plan opens and launches nothing";
    // A plan has an address and no GUID, so the ID must become empty rather than stay at Bingo's
    // from the launch before.
    EXPECT_EQ(menu->ActivityID(), ZestLib::Guid{});
}

TEST_F(TeacherMenu, AnItemMissingFromTheActiveCourseOrNotOnTheWebLaunchesNothing) {
    // The selection is set by hand, because the menu offers no item like these two to click.
    menu->selectedActivity = std::make_shared<Tessel::TeacherMenu::Activity>(std::string(kSing), 9, 0);
    menu->LaunchActivity();
    // "httpx:notes" passes a bare test for "http", as the one in Sections, yet it is no web
    // address. It must be neither opened nor launched.
    menu->selectedActivity = std::make_shared<Tessel::TeacherMenu::Activity>("httpx:notes", 1, 10);
    menu->LaunchActivity();
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(opened.empty());
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for other entries. Two refused launches give two
    // warnings.
    for (const auto& e : world.Log()) warnings += e.type == engine::LogType::Warning;
    EXPECT_EQ(warnings, 2);
    world.ClearLog();
}

} // namespace
