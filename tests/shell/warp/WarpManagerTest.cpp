// The warp menu over a small course: its entries and order, the instance rows and summary, the
// selection and its events, and the remembered selection.
#include "shell/warp/WarpFixture.h"

#include "shell/admin/AdminAccess.h"

#include "learning/course/CourseRecords.h"

#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"

#include <string>
#include <vector>

using namespace ZestLib;
using namespace warp_test;
using Strings = std::vector<std::string>;

// Builds a warp manager over the fixture's small course and checks what it offers, what a
// selection shows and what a warp stores. Make creates the manager and counts its events; tests
// then select an activity, an instance and a unit, in that order or through one call that does all
// three. A warp request writes the selection to the preferences as JSON, and a manager made later
// reads it from there, so tests on the remembered selection must store the text before they call
// Make.
class WarpManagerTest : public WarpFixture {
protected:
    int selectionChanges = 0;
    int warps = 0;

    // The listeners are added after AddComponent, which is where a stored selection is read back,
    // so restoring one is not counted as a change.
    WarpManager* Make() {
        WarpManager* warp = world.Create("Warp")->AddComponent<WarpManager>();
        warp->onSelectionChanged.AddListener([this] { ++selectionChanges; });
        warp->onWarpRequested.AddListener([this] { ++warps; });
        return warp;
    }
    static Strings Codes(const WarpManager& warp) {
        Strings out;
        for (const auto& a : warp.Activities()) out.push_back(a->InteractionCode);
        return out;
    }
    // Compares with letter case, so "memory" and "Memory" are found as two entries. Returns null
    // when no entry has the code.
    static std::shared_ptr<WarpActivity> Entry(const WarpManager& warp, const std::string& code) {
        for (const auto& a : warp.Activities())
            if (a->InteractionCode == code) return a;
        return nullptr;
    }
    static std::string Stored() { return engine::Preferences::GetString(WarpManager::LastWarpSelectionPref); }
};

TEST_F(WarpManagerTest, TheMenuHoldsEachCodeOnceWithItsInstancesInMenuOrder) {
    WarpManager* warp = Make();
    // The order ignores letter case, which puts "memory" next to "Memory". Codes such as Beehive
    // are not in the course and come from the fixed entries. ZeroUnits is left out because it has
    // no unit above 0.
    EXPECT_EQ(Codes(*warp), (Strings{"Beehive", "InfiniteMap", "Level3EndCelebration", "memory", "Memory", "PictureTime",
                                     "RadiVeDurid", "Review", "ReviewMode", "RudId", "Spelling", "SurfingZize",
                                     "TeacherOnly", "VaduverEzuvuvo"}));
    // Two activities of the course share this code, so one entry holds both IDs, in course order.
    EXPECT_EQ(Entry(*warp, "Memory")->InstanceIDs, (std::vector<Guid>{G(kMemory1), G(kMemory2)}));
    // RudId is both a fixed entry and a course activity: the two merge into one entry that has the
    // course's ID.
    EXPECT_EQ(Entry(*warp, "RudId")->InstanceIDs, std::vector<Guid>{G(kRudId)});
    EXPECT_TRUE(Entry(*warp, "Beehive")->InstanceIDs.empty());
    // A location is the section's place, the sequence and the subsequence: the second Memory, in
    // section 2 with sequence 4 and subsequence 1, is at 2.4.1.
    EXPECT_EQ(warp->CourseLocations.at(G(kMemory1)), "1.1.1");
    EXPECT_EQ(warp->CourseLocations.at(G(kSpelling)), "4.1.1"); // the teachers' section counts
    EXPECT_EQ(warp->CourseLocations.count(G(kZero)), 0u);
    EXPECT_EQ(warp->ActivityInstances(), nullptr);
    EXPECT_FALSE(warp->IsSelectionValid());
}

TEST_F(WarpManagerTest, InstanceRowsAndTheSummaryLeaveOutUnhelpfulDescriptions) {
    WarpManager* warp = Make();
    EXPECT_EQ(warp->GetInstanceDescription(G(kMemory2)),
              std::string("2.4.1 Animals, Listen\n<color=#BDBDBDFF>(") + kMemory2 + ")</color>");
    // "Mem ory" only repeats the code: the second line stands alone.
    EXPECT_EQ(warp->GetInstanceDescription(G(kMemory1)),
              std::string("1.1.1 Find pairs\n<color=#BDBDBDFF>(") + kMemory1 + ")</color>");
    // This activity got no location, since its units are 0 and -1, so its row is just the
    // placeholder.
    EXPECT_EQ(warp->GetInstanceDescription(G(kZero)), "--");

    warp->SelectActivity(Entry(*warp, "Memory"));
    EXPECT_EQ(warp->SelectionSummary(), "Memory");
    EXPECT_FALSE(warp->nonCourseActivity());
    // Memory has instances, so the code alone is not enough to warp: an instance and a unit must
    // follow.
    EXPECT_FALSE(warp->IsSelectionValid());
    warp->SelectInstance(G(kMemory1));
    EXPECT_TRUE(warp->IsInstanceSelected(G(kMemory1)));
    // The lines are code, location, first and second description. The left-out "Mem ory" shows as
    // "--" here, whereas the row above drops it.
    EXPECT_EQ(warp->SelectionSummary(), "Memory\n1.1.1\n--\nFind pairs");
    ASSERT_TRUE(warp->Units());
    ASSERT_EQ(warp->Units()->size(), 2u);
    EXPECT_EQ((*warp->Units())[0]->Number, 1); // sorted by number
    warp->SetWarpSelection(G(kMemory2), 1);
    // The unit's own descriptions, Cats and Purr, take the place of the activity's Animals and
    // Listen.
    EXPECT_EQ(warp->SelectionSummary(), "Memory\n2.4.1\nCats\nPurr");
    EXPECT_TRUE(warp->IsSelectionValid());
}

TEST_F(WarpManagerTest, ASelectionRaisesItsEventsAndAWarpStoresExactlyWhatItLaunches) {
    WarpManager* warp = Make();
    warp->SetWarpSelection(G(kMemory2), 1);
    // One change each for the activity, the instance and the unit.
    EXPECT_EQ(selectionChanges, 3);
    warp->WarpRequested();
    EXPECT_EQ(warps, 1);
    EXPECT_EQ(Stored(), std::string(R"({"InteractionCode":"Memory","ActivityID":")") + kMemory2 + R"(","UnitNumber":1})");

    // A fixed entry without instances: the zero GUID and unit 0.
    warp->SelectActivity(Entry(*warp, "InfiniteMap"));
    // An entry without instances is complete by itself, unlike Memory above.
    EXPECT_TRUE(warp->IsSelectionValid());
    warp->WarpRequested();
    EXPECT_EQ(Stored(), R"({"InteractionCode":"InfiniteMap","ActivityID":"00000000-0000-0000-0000-000000000000","UnitNumber":0})");
    EXPECT_EQ(warps, 2);

    // An instance without that unit: selected with no unit, and nothing stored or raised.
    selectionChanges = 0;
    // Spelling has units 3 and 1 but no 2. The three change events still come, the last with a
    // null unit.
    warp->WarpTo(G(kSpelling), 2);
    EXPECT_EQ(selectionChanges, 3);
    EXPECT_EQ(warp->selectedActivityID, G(kSpelling));
    EXPECT_EQ(warp->selectedUnit, nullptr);
    EXPECT_EQ(warps, 2);
    EXPECT_NE(Stored().find("InfiniteMap"), std::string::npos);

    // An ID no entry holds: the selection is emptied and the ID logged.
    warp->WarpTo(G(kZero), 0);
    EXPECT_EQ(warp->selectedActivity, nullptr);
    EXPECT_TRUE(warp->selectedActivityID.IsEmpty());
    EXPECT_EQ(warps, 2);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, kZero), 1);
}

TEST_F(WarpManagerTest, TheLastSelectionComesBackOnlyWhenItReads) {
    // The first two rows restore a selection, the second with an entry but no instance, as the
    // zero GUID stands for none. The others leave the selection empty: an unknown code, an ID that
    // is not among the entry's instances, an ID that is a number, an ID that is no GUID, a unit
    // given as text, text that is no JSON, and JSON that is no object.
    const struct {
        std::string stored;
        const char* entry; // "" for none
        const char* instance;
        int unit; // -1 for none
    } rows[] = {
        {std::string(R"({"InteractionCode":"Memory","ActivityID":")") + kMemory1 + R"(","UnitNumber":2})", "Memory", kMemory1, 2},
        {R"({"InteractionCode":"RudId","ActivityID":"00000000-0000-0000-0000-000000000000","UnitNumber":0})", "RudId", "", -1},
        {R"({"InteractionCode":"Gone","ActivityID":"00000000-0000-0000-0000-000000000000","UnitNumber":0})", "", "", -1},
        {std::string(R"({"InteractionCode":"Memory","ActivityID":")") + kZero + R"(","UnitNumber":0})", "", "", -1},
        {R"({"InteractionCode":"RudId","ActivityID":7,"UnitNumber":0})", "", "", -1},
        {R"({"InteractionCode":"RudId","ActivityID":"nope","UnitNumber":0})", "", "", -1},
        {R"({"InteractionCode":"RudId","UnitNumber":"1"})", "", "", -1},
        {"RudId", "", "", -1},
        {"[]", "", "", -1},
    };
    for (const auto& row : rows) {
        engine::Preferences::SetString(WarpManager::LastWarpSelectionPref, row.stored);
        WarpManager* warp = Make();
        EXPECT_EQ(warp->selectedActivity ? warp->selectedActivity->InteractionCode : "", row.entry) << row.stored;
        EXPECT_EQ(warp->selectedActivityID, *row.instance ? G(row.instance) : Guid{}) << row.stored;
        EXPECT_EQ(warp->selectedUnit ? warp->selectedUnit->Number : -1, row.unit) << row.stored;
        // The step lets the destruction finish, so the next row starts without the old manager.
        world->Destroy(warp->Owner());
        world.Step();
    }
}

TEST_F(WarpManagerTest, TheLimiterFileKeepsItsEntriesInADeveloperBuildOnly) {
    // The first line ends in CR LF and the others in LF, so a CR left on "Spelling" would lose
    // that match. "None" matches no entry, which leaves two.
    ASSERT_TRUE(engine::Files::WriteText(engine::Folders::PersistentData() / "WarpLimiter.txt", "Spelling\r\nBeehive\nNone\n"));
    for (bool developer : {false, true}) {
        auto facts = engine::Platform::Facts();
        facts.developerBuild = developer;
        engine::Platform::SetFacts(facts);
        WarpManager* warp = Make();
        EXPECT_EQ(Codes(*warp).size(), developer ? 2u : 14u);
        world->Destroy(warp->Owner());
        world.Step();
    }
    // The loop ended with the developer build on, so the file is in force here. Its one line
    // matches no entry, and then the full menu of 14 stays instead of an empty one.
    ASSERT_TRUE(engine::Files::WriteText(engine::Folders::PersistentData() / "WarpLimiter.txt", "Nothing\n"));
    EXPECT_EQ(Codes(*Make()).size(), 14u);
}
