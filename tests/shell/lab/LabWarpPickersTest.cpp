// The teacher's lab picker: codes without "Review" or the teachers' own, instances numbered over every
// section, units in course order, and the warp command a unit button posts.
#include "shell/lab/LabWarpPickers.h"
#include "shell/warp/WarpFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Fitters.h"

#include <string>
#include <vector>

using namespace ZestLib;
using namespace warp_test;
using Strings = std::vector<std::string>;

namespace {

// The template is switched off, so it serves only as a pattern for the buttons and does not appear
// as one. Its text sits on a child object, which is where the pickers' labels are looked for.
engine::SceneObject* Template(testing_support::TestWorld& world, const char* name) {
    engine::SceneObject* t = world.Create(name);
    world.Create("Label", t)->AddComponent<engine::Text>();
    t->SetActive(false);
    return t;
}

// Labels come in the order of the children, which is what the tests compare. The argument true
// also finds texts on inactive objects, and a child without any text is not allowed for.
Strings Labels(const engine::SceneObject* picker) {
    Strings out;
    for (const auto& child : picker->Children()) out.push_back(child->GetComponentInChildren<engine::Text>(true)->GetText());
    return out;
}

} // namespace

// The test follows the teacher's path from activity to section to unit, each choice filling the
// next list, and ends at the command the last button posts.
TEST_F(WarpFixture, TheLabPickerWalksCodesInstancesAndUnitsToAWarpCommand) {
    // The last step posts to a lab, and without a code the manager reports an error instead.
    LabManager::SetLabCode("room1");
    engine::SceneObject* activityTemplate = Template(world, "ActivityButton");
    activityTemplate->AddComponent<LabWarpActivityButton>();
    engine::SceneObject* sectionTemplate = Template(world, "SectionButton");
    sectionTemplate->AddComponent<LabWarpSectionButton>();
    engine::SceneObject* unitTemplate = Template(world, "UnitButton");
    unitTemplate->AddComponent<LabWarpUnitButton>();

    engine::SceneObject* sections = world.Create("Sections");
    // The template is assigned before the first frame runs, so it is in place when the picker
    // starts.
    sections->AddComponent<LabWarpSectionPicker>()->sectionButtonTemplate = sectionTemplate;
    engine::SceneObject* units = world.Create("Units");
    units->AddComponent<LabWarpUnitPicker>()->unitButtonTemplate = unitTemplate;
    engine::SceneObject* activities = world.Create("Activities");
    activities->AddComponent<LabWarpActivityPicker>()->activityButtonTemplate = activityTemplate;
    // The activity list fills by itself within these frames; the other two wait for a choice.
    world.Steps(2);

    // "memory" and "Memory" differ only in case and still get a button each, so codes are told
    // apart by exact spelling.
    EXPECT_EQ(Labels(activities), (Strings{"memory", "Memory", "Rud Id", "Spelling", "Zero Units"}));
    ASSERT_EQ(activities->Children().size(), 5u);
    EXPECT_EQ(activities->Children()[3]->Name(), "Spelling");

    // Index 1 is "Memory", which has two instances, in different sections. Both are offered.
    activities->Children()[1]->GetComponent<LabWarpActivityButton>()->Selected();
    EXPECT_EQ(Labels(sections), (Strings{"1.1.1", "2.4.1"}));
    // Another activity replaces the list: one section remains, not three.
    activities->Children()[3]->GetComponent<LabWarpActivityButton>()->Selected();
    ASSERT_EQ(Labels(sections), Strings{"4.1.1"});
    world.Step();
    sections->Children()[0]->GetComponent<LabWarpSectionButton>()->Selected();
    // Unit 3 stands before unit 1, so the list is not sorted by number.
    EXPECT_EQ(Labels(units), (Strings{"3", "1"}));
    EXPECT_EQ(units->GetComponent<engine::ContentSizeFitter>()->VerticalFit(), engine::ContentSizeFitter::FitMode::PreferredSize);

    // The button at index 1 is the second in the list and reads "1", so UnitNumber 1 is expected
    // in the command.
    units->Children()[1]->GetComponent<LabWarpUnitButton>()->Selected();
    ASSERT_TRUE(world.StepUntil([&] { return cloud.Requests("POST", "/lab/command").size() == 1; }));
    // The body is parsed once and Command is then taken out as a string, which removes the
    // escaping, so the inner JSON can be compared as it was written.
    const auto body = engine::Json::parse(cloud.Requests("POST", "/lab/command")[0].body);
    EXPECT_EQ(body["Command"].get<std::string>(),
              std::string(R"({"$type":"ZestLib.WarpCommand, ZestSchool.Shell","ActivityName":"Spelling","ActivityID":")") +
                  kSpelling + R"(","UnitNumber":1})");

    // A new code clears the units.
    activities->Children()[0]->GetComponent<LabWarpActivityButton>()->Selected();
    // Units left behind would belong to the activity chosen before.
    EXPECT_TRUE(units->Children().empty());
}
