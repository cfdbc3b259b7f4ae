// The search party as a session plays it: the template launched with a unit of the course, the asked
// pictures found among the scattered ones by a tap and the check, until its task "Finished".
#include "activities/searchparty/SearchPartyManager.h"
#include "activities/searchparty/SearchPartyObject.h"

#include "support/ActivityHarness.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

struct Play : testing_support::ActivityHarness {
    SearchPartyManager* manager = nullptr;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("SearchParty", unit)) return false;
        manager = Find("Board")->GetComponent<SearchPartyManager>();
        // The manager is set up when the flow shows the board; then the first word is asked.
        const bool ok = world().StepUntil([&] { return manager->_searchPartyObjects.size() == 12 && !Asked().empty(); }, 10);
        if (!ok) {
            ADD_FAILURE() << manager->_searchPartyObjects.size() << " pictures, asked \"" << Asked() << "\"";
            for (const auto& e : world().Log())
                if (e.type != engine::LogType::Log) ADD_FAILURE() << e.message;
        }
        return ok;
    }
    std::string Asked() const { return Find("Asked word")->GetComponent<ZestLib::StringValue>()->value.value_or(""); }
    static std::string Sound(SearchPartyObject* p) { return p->Audio()->resource.value_or(""); }
    std::set<std::string> Sounds() const {
        std::set<std::string> out;
        for (auto& p : manager->_searchPartyObjects) out.insert(Sound(p.Get()));
        return out;
    }
    SearchPartyObject* Showing(const std::string& sound) const {
        for (auto& p : manager->_searchPartyObjects)
            if (p->Owner()->ActiveSelf() && Sound(p.Get()) == sound) return p.Get();
        return nullptr;
    }
    SearchPartyObject* AnyBut(const std::string& sound) const {
        for (auto& p : manager->_searchPartyObjects)
            if (p->Owner()->ActiveSelf() && Sound(p.Get()) != sound) return p.Get();
        return nullptr;
    }
    float Scale(SearchPartyObject* p) const { return p->Owner()->GetTransform()->LocalScale().x; }
    /// Finds the asked picture: a tap on it and one on the check.
    void FindAsked() {
        const std::string asked = Asked();
        SearchPartyObject* picture = Showing(asked);
        ASSERT_NE(picture, nullptr) << asked;
        Tap(picture->Owner());
        Tap(Find("Check"));
        EXPECT_FALSE(picture->Owner()->ActiveSelf()) << asked;
        world().Steps(40);
    }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

TEST(SearchPartyPlay, TheAskedPicturesAreFoundInTheParkAndAWrongOneIsDenied) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    const auto sounds = p.Sounds();
    for (const char* own : {"Word_car", "Word_cake", "Word_peach", "Word_watch"}) EXPECT_TRUE(sounds.count(own)) << own;
    EXPECT_FALSE(sounds.count("Word_bus")) << "a later unit's word";
    for (auto& picture : p.manager->_searchPartyObjects) EXPECT_LE(std::abs(picture->Owner()->GetTransform()->Position().x), 4.5f);
    EXPECT_EQ(p.Asked(), "Word_car");

    // A wrong picture grows when tapped, is denied at the check and shrinks back, still there.
    SearchPartyObject* wrong = p.AnyBut("Word_car");
    p.Tap(wrong->Owner());
    p.world().Steps(30);
    EXPECT_EQ(p.manager->Selected(), wrong);
    EXPECT_NEAR(p.Scale(wrong), 1.35f, 0.01f);
    p.Tap(p.Find("Check"));
    p.world().Steps(30);
    EXPECT_EQ(p.manager->Selected(), nullptr);
    EXPECT_NEAR(p.Scale(wrong), 1.0f, 0.01f);
    EXPECT_TRUE(wrong->Owner()->ActiveSelf());
    // A second tap on the selection only deselects it.
    SearchPartyObject* car = p.Showing("Word_car");
    p.Tap(car->Owner());
    p.Tap(car->Owner());
    EXPECT_EQ(p.manager->Selected(), nullptr);

    for (const char* asked : {"Word_car", "Word_cake", "Word_peach"}) {
        SCOPED_TRACE(asked);
        ASSERT_EQ(p.Asked(), asked);
        p.FindAsked();
    }
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

TEST(SearchPartyPlay, TheSecondUnitTakesTheWordBankOfTheFirstAndKeepsItsNumber) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.Find("Arguments/Unit")->GetComponent<ZestLib::IntValue>()->value, 2);
    const auto sounds = p.Sounds();
    for (const char* own : {"Word_sandwich", "Word_bee", "Word_bus", "Word_star"}) EXPECT_TRUE(sounds.count(own)) << own;
    for (const char* asked : {"Word_bus", "Word_bee", "Word_star"}) {
        SCOPED_TRACE(asked);
        ASSERT_EQ(p.Asked(), asked);
        p.FindAsked();
    }
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

} // namespace
