// The search party's word choice, scatter and selection on a small scene made in code: a manager, one
// picture template and a bank made from JSON.
#include "activities/searchparty/SearchPartyManager.h"
#include "activities/searchparty/SearchPartyObject.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Builds word banks as JSON and lets the manager turn them into pictures. Scene wires the manager
// while its object is inactive; Start activates it, whereupon it chooses the words, copies the
// template for each and scatters the copies. Tests of the choice alone call ChooseWords without
// Start. What comes out is read from the manager's list of pictures, or from a log of selection
// events filled by Listen.
engine::Json Word(int level, int unit, const std::string& name) {
    return {{"level", level},
            {"unit", unit},
            {"image", {{"$type", "ZestLib.ImageValue"}, {"resource", name}, {"lazyLoad", true}}},
            {"audio", {{"$type", "ZestLib.AudioValue"}, {"resource", "Word_" + name}, {"lazyLoad", true}}}};
}

/// `count` words of one level and unit, named "L<level>U<unit>-<i>".
void Add(engine::Json& bank, int level, int unit, int count) {
    // Numbering starts at 0 on each call, so two calls for the same level and unit give repeated
    // names such as "L2U3-0".
    for (int i = 0; i < count; ++i) bank.push_back(Word(level, unit, "L" + std::to_string(level) + "U" + std::to_string(unit) + "-" + std::to_string(i)));
}

struct Scene {
    testing_support::TestWorld w;
    // The world must stay declared above this member, whose initialiser already uses it.
    SceneObject* root = w.Create("SearchParty");
    SearchPartyManager* manager = nullptr;
    ZestLib::TupleValue* params = nullptr;
    std::vector<std::string> events;

    /// Arguments {"Unit", "Words"}; the manager starts on the first step.
    Scene(int unit, const engine::Json& bank, int ideal = 45) {
        params = dynamic_cast<ZestLib::TupleValue*>(ZestLib::ValueBase::Create(w.world(), {{"Unit", unit}, {"Words", bank}}, true, "Arguments"));
        SceneObject* templ = w.Create("Picture", root);
        // The tween works in world coordinates, the ones in which the shuffle test reads the
        // positions.
        templ->AddComponent<Tessel::Tidbits::TweenToPoint>()->moveLocal = false;
        auto* picture = templ->AddComponent<SearchPartyObject>();
        picture->minX = -4, picture->maxX = 4, picture->minY = -3, picture->maxY = 3;
        picture->minRotation = -20, picture->maxRotation = 20;
        w.Create("Image", templ)->AddComponent<ZestLib::ImageValue>();
        w.Create("Audio", templ)->AddComponent<ZestLib::AudioValue>();
        templ->SetActive(false);
        SceneObject* logic = w.Create("Manager");
        // Kept inactive while the fields are filled, so that the manager does not start with half
        // of them unset.
        logic->SetActive(false);
        manager = logic->AddComponent<SearchPartyManager>();
        manager->_idealListSize = ideal;
        manager->Params = params;
        // Unit and Words are children of the same tuple as Params and not copies, so the manager
        // sees one set of arguments.
        manager->Unit = params->GetChild<ZestLib::IntValue>("Unit");
        manager->Words = params->GetChild<ZestLib::ListValue>("Words");
        manager->template_ = picture;
    }
    void Start() {
        // Changes to the template or the manager's fields have to be made before this, since the
        // pictures are made in the step that follows.
        manager->Owner()->SetActive(true);
        w.Step();
    }
    // An empty name stands for a word without an image or an image without a resource.
    static std::string Name(const SearchPartyManager::WordData& w) { return w.image ? w.image->resource.value_or("") : ""; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Pictures are listed in the order in which the words were chosen, so a test can check
        // that order by the names.
        for (auto& p : manager->_searchPartyObjects) out.push_back(p->Image()->resource.value_or(""));
        return out;
    }
    // The listeners write into this scene's list through this, so the pictures must not raise
    // events after the scene has gone. Sharing one list keeps the order of events across pictures.
    void Listen(SearchPartyObject* p, const std::string& name) {
        for (auto [event, what] : {std::pair{&p->OnSelect, "select"}, {&p->OnDeselect, "deselect"}, {&p->OnConfirm, "confirm"}})
            event->AddListener([this, name, what = std::string(what)](SceneObject*) { events.push_back(what + " " + name); });
    }
};

TEST(SearchPartyManager, TheUnitsOwnTopLevelWordsComeFirstThenRandomEarlierOnesUpToTheIdealSize) {
    engine::Json bank = engine::Json::array();
    Add(bank, 1, 1, 12);
    Add(bank, 1, 2, 12);
    Add(bank, 2, 3, 2); // own words before the earlier ones in bank order too
    Add(bank, 1, 30, 12);
    Add(bank, 2, 1, 8);
    Add(bank, 2, 2, 8);
    Add(bank, 2, 3, 3);
    Add(bank, 2, 4, 6); // later: never chosen
    // A fixed seed makes the random draw repeatable.
    engine::Random::InitState(7);
    Scene s(3, bank);
    s.Start();
    const std::vector<std::string> names = s.Names();
    // 2 + 3 own words leave 40 places of the 45. Units 1 and 2 of both levels hold 12 + 12 + 8 + 8
    // = 40 earlier words, enough to fill them.
    ASSERT_EQ(names.size(), 45u);
    // The two groups of own words keep their bank order, and the repeated names show that equal
    // words are not merged.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"L2U3-0", "L2U3-1", "L2U3-0", "L2U3-1", "L2U3-2"}));
    std::set<std::string> earlier;
    for (std::size_t i = 5; i < names.size(); ++i) {
        // Any word of level 1 passes whatever its unit, but at level 2, the unit's own level, only
        // units 1 and 2 do.
        EXPECT_TRUE(names[i].starts_with("L1U") || names[i].starts_with("L2U1-") || names[i].starts_with("L2U2-")) << names[i];
        earlier.insert(names[i]);
    }
    EXPECT_EQ(earlier.size(), 40u) << "each earlier word at most once";
    // Every picture is an active copy under the manager with the word's sound.
    for (auto& p : s.manager->_searchPartyObjects) {
        EXPECT_TRUE(p->Owner()->ActiveSelf());
        EXPECT_EQ(p->Owner()->Parent(), s.manager->Owner());
        EXPECT_EQ(p->Audio()->resource.value_or(""), "Word_" + p->Image()->resource.value_or(""));
    }
}

TEST(SearchPartyManager, TheChoiceAtItsEdges) {
    engine::Json bank = engine::Json::array();
    Add(bank, 1, 1, 4);
    Add(bank, 1, 2, 5);
    bank.push_back("not a word");
    {
        SCOPED_TRACE("ideal size below the own words");
        Scene s(2, bank, 3);
        // The ideal size limits only the filling up: all 5 own words stay although 3 were asked
        // for. The string in the bank is passed over with one warning.
        EXPECT_EQ(s.manager->ChooseWords().size(), 5u);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no tuple; skipped"), 1);
    }
    {
        SCOPED_TRACE("no own words: the cut is level x 24 + unit");
        // The cut is 1 x 24 + 2 = 26. Unit 1 gives 25 and is taken, unit 3 gives 27 and is not.
        Scene s(2, engine::Json::array({Word(1, 1, "a"), Word(1, 3, "c"), Word(1, 1, "b")}), 10);
        std::vector<std::string> names;
        for (auto& w : s.manager->ChooseWords()) names.push_back(Scene::Name(w));
        // Compared as sets, because the earlier words come in random order.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"a", "b"}));
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no words of unit 2 at level 1"), 1);
    }
}

TEST(SearchPartyManager, LaterUnitsTakeTheBankOfTheCoursesFirstUnitAndKeepTheirNumber) {
    ZestLib::Course course;
    ZestLib::Activity activity;
    activity.InteractionCode = "SearchParty";
    ZestLib::Unit first;
    first.Number = 1;
    first.Arguments = {{"Unit", 1}, {"Words", {Word(1, 1, "course1"), Word(1, 2, "course2")}}};
    activity.Units.push_back(first);
    course.Sections.push_back({});
    course.Sections[0].Activities.push_back(activity);
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>(course));

    // The bound words have other names than the course's, so the first picture tells which bank
    // was used.
    const engine::Json bound = engine::Json::array({Word(1, 1, "bound1"), Word(1, 2, "bound2")});
    for (int unit : {1, 2}) {
        SCOPED_TRACE(unit);
        Scene s(unit, bound);
        s.Start();
        EXPECT_EQ(s.manager->Unit->value, unit);
        // Own words come first, so unit 2 on the course's bank starts with "course2". That shows
        // both the change of bank and the unit number kept.
        EXPECT_EQ(s.Names().front(), unit == 1 ? "bound1" : "course2");
    }
    // The course is shared by the whole process; left in place it would feed its words to later
    // tests.
    ZestLib::CourseManager::SetStudentCourse(nullptr);
}

TEST(SearchPartyManager, TheShuffleKeepsEveryPairTheFinalDistanceApartAndEndsInATooSmallBox) {
    engine::Json bank = engine::Json::array();
    Add(bank, 1, 1, 45);
    struct Case {
        float halfSize;
        bool shrinks;
    } cases[] = {{40, false}, {0.5f, true}, {0, true}};
    // 45 pictures fit a box of 80 x 80 at the first distance, while a box of 1 x 1 makes it
    // shrink. With size 0 all of them lie on one point, so the distance has to come down to 0 for
    // the shuffle to end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfSize);
        engine::Random::InitState(11);
        Scene s(1, bank);
        // The limits are set on the template before Start, so the copies are made with them.
        auto* templ = s.manager->template_.Get();
        templ->minX = templ->minY = -c.halfSize;
        templ->maxX = templ->maxY = c.halfSize;
        s.Start();
        ASSERT_EQ(s.manager->_searchPartyObjects.size(), 45u);
        EXPECT_EQ(s.manager->ShrinkCount() > 0, c.shrinks);
        // Read after the shuffle, so it is the distance left after any shrinking, the one that all
        // pairs have to keep.
        const float distance = s.manager->WorkingDistance();
        auto& pictures = s.manager->_searchPartyObjects;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const engine::Vector3 at = pictures[i]->Owner()->GetTransform()->Position();
            // The tween back returns to the spot and the angle drawn.
            EXPECT_EQ(pictures[i]->Tween()->startPoint, at);
            const float angle = pictures[i]->Tween()->startRotation.z;
            EXPECT_TRUE(angle >= templ->minRotation && angle <= templ->maxRotation) << angle;
            // With j below i each pair is measured once, 45 x 44 / 2 = 990 in all.
            for (std::size_t j = 0; j < i; ++j) ASSERT_GE(engine::Vector3::Distance(at, pictures[j]->Owner()->GetTransform()->Position()), distance) << i << " " << j;
        }
    }
}

TEST(SearchPartyManager, ASecondTapOnTheSelectionOnlyDeselectsAndConfirmNeedsASelection) {
    engine::Json bank = engine::Json::array();
    Add(bank, 1, 1, 2);
    Scene s(1, bank);
    s.Start();
    SearchPartyObject* a = s.manager->_searchPartyObjects[0].Get();
    SearchPartyObject* b = s.manager->_searchPartyObjects[1].Get();
    s.Listen(a, "A");
    s.Listen(b, "B");
    s.manager->Confirm();
    // Confirm without a selection does nothing, and raises no event.
    EXPECT_TRUE(s.events.empty());
    s.manager->Click(a);
    // Choosing another picture lets go of the first one before the new one is selected.
    s.manager->Click(b);
    s.manager->Confirm();
    // Confirming keeps the selection, which is why the next tap on B counts as a second tap.
    EXPECT_EQ(s.manager->Selected(), b);
    s.manager->Click(b);
    EXPECT_EQ(s.manager->Selected(), nullptr);
    s.manager->Confirm();
    // The second tap adds only "deselect B", with no new select, and the last Confirm adds
    // nothing.
    EXPECT_EQ(s.events, (std::vector<std::string>{"select A", "deselect A", "select B", "confirm B", "deselect B"}));
}

} // namespace
