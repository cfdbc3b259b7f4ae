// Do It Dudiv on a small scene made in code: two backgrounds under Content, each with Dudiv's holder
// (animator and director) and Dudiv, and a course whose "DoItDudiv" units name command and background.
#include "activities/doitdudiv/DoItDudiv.h"
#include "activities/doitdudiv/DoItDudivParticle.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/transform/Transform.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::SceneObject;

namespace {

// Runs Do It Dudiv's logic and its sparkle component directly, without launching the activity
// template. UseCourse installs a one-activity course in CourseManager, numbering its units from 1,
// and a Scene builds the backgrounds and wires values, events and counters to the component. The
// activity tests call InitialWords first, since it reads the course, fills the target list and
// picks the starting background. Matching, sliding and animation calls follow as the case needs,
// with simulated steps where time must pass. Results are read from object state, the event
// counters and the world's log.
void UseCourse(const std::vector<std::pair<std::string, std::string>>& units) {
    ZestLib::Activity activity;
    activity.InteractionCode = "DoItDudiv";
    int n = 0;
    for (const auto& [command, background] : units) {
        ZestLib::Unit unit;
        unit.Number = ++n;
        unit.Arguments = {{"TargetCommand", command}, {"Background", background}};
        activity.Units.push_back(unit);
    }
    ZestLib::Course course;
    course.Sections.push_back({});
    course.Sections[0].Activities.push_back(activity);
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>(course));
}

// The world is declared first because the other members create their objects in it while they are
// initialised. The listeners added in the constructor capture this, so a Scene has to stay where
// it was built and not be copied or moved.
struct Scene {
    testing_support::TestWorld w;
    SceneObject* content = w.Create("Content");
    DoItDudiv* dudiv = w.Create("Logic")->AddComponent<DoItDudiv>();
    ZestLib::StringValue* command = w.Create("Command")->AddComponent<ZestLib::StringValue>();
    ZestLib::ListValue* targets = w.Create("Targets")->AddComponent<ZestLib::ListValue>();
    // A trigger is named after its command with the words capitalised and joined, so "clap your
    // hands" needs "ClapYourHands" here. FlyIn and FlyOut belong to the slide and to the FlyOut
    // call instead.
    std::shared_ptr<const engine::AnimatorController> triggers =
        activities_test::TriggerController({"Jump", "ClapYourHands", "TurnAround", "FlyIn", "FlyOut"});
    int met = 0, notMet = 0, slid = 0;

    explicit Scene(std::string unitCommand) {
        for (const char* name : {"Park", "Beach"}) {
            SceneObject* bg = w.Create(name, content);
            bg->AddComponent<engine::SortingGroup>();
            bg->AddComponent<engine::SignalReceiver>();
            SceneObject* holder = w.Create("Holder", bg);
            holder->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(triggers);
            // With playOnAwake off, a Playing state can only come from the logic under test.
            holder->AddComponent<engine::PlayableDirector>()->playOnAwake = false;
            // Dudiv and both backgrounds start hidden, so whatever a test later finds active was
            // switched on by the logic.
            w.Create("Dudiv_Grp", holder)->SetActive(false);
            bg->SetActive(false);
        }
        command->SetValue(std::move(unitCommand));
        dudiv->Content = content;
        dudiv->currentCommand = command;
        dudiv->freeSpeechParams = targets;
        dudiv->MetTargetWordsEvent.AddListener([this] { ++met; });
        dudiv->NotMetTargetWordsEvent.AddListener([this] { ++notMet; });
        dudiv->TransitionBgCompleteEvent.AddListener([this] { ++slid; });
    }
    ~Scene() { ZestLib::CourseManager::SetStudentCourse(nullptr); }
    SceneObject* Bg(const char* name) const { return content->Find(name); }
    SceneObject* Holder(const char* name) const { return content->Find(std::string(name) + "/Holder"); }
    SceneObject* Dudiv(const char* name) const { return content->Find(std::string(name) + "/Holder/Dudiv_Grp"); }
    // A trigger that has been set and not yet consumed reads as true through GetBool. The holder
    // is used unchecked, so bg has to be Park or Beach.
    bool Triggered(const char* bg, const char* trigger) const { return Holder(bg)->GetComponent<engine::Animator>()->GetBool(trigger); }
};

TEST(DoItDudiv, TheFirstUnitOfACommandDecidesItsBackgroundAndTheUnitsCommandShowsItIgnoringCase) {
    // "jump" is listed for Park in unit 1 and for Beach in unit 2, and the expected pairs keep
    // Park. "turn around" names Moon, which is not under Content, so unit 4 is logged and its
    // command is neither mapped nor listened for.
    UseCourse({{"jump", "Park"}, {"jump", "Beach"}, {"clap your hands", "Beach"}, {"turn around", "Moon"}});
    struct Case {
        const char* unitCommand;
        // Null means that no background is shown, as for "sing", which no unit names. "Jump" still
        // finds "jump", since this lookup ignores case.
        const char* shown;
    } cases[] = {{"Jump", "Park"}, {"clap your hands", "Beach"}, {"sing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitCommand);
        Scene s(c.unitCommand);
        s.dudiv->InitialWords();
        EXPECT_EQ(s.dudiv->CommandToBackground(), (std::vector<std::pair<std::string, std::string>>{{"jump", "Park"}, {"clap your hands", "Beach"}}));
        EXPECT_EQ(s.targets->GetStrings(), (std::vector<std::string>{"jump", "clap your hands"}));
        EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "unit 4 names the background \"Moon\""), 1);
        // Without a background currentBg is null, so the case ends before the checks below follow
        // the pointer.
        if (!c.shown) {
            EXPECT_EQ(s.dudiv->currentBg, nullptr);
            continue;
        }
        EXPECT_EQ(s.dudiv->currentBg->Owner(), s.Bg(c.shown));
        for (const char* bg : {"Park", "Beach"}) {
            EXPECT_EQ(s.Bg(bg)->ActiveSelf(), std::string(bg) == c.shown) << bg;
            EXPECT_EQ(s.Dudiv(bg)->ActiveSelf(), std::string(bg) == c.shown) << bg;
        }
    }
}

TEST(DoItDudiv, HeardWordsMatchACommandOrAWordMapKeyExactly) {
    UseCourse({{"jump", "Park"}});
    auto map = std::make_shared<DoItDudivWordMap>();
    // The key "hop" is accepted although no unit has it as a command. The phrases listed under it
    // are not: "jump up" alone gives no match.
    map->wordMaps.push_back({"hop", {"hop", "jump up"}});
    struct Case {
        std::vector<std::string> heard;
        // Null stands for no match. Case counts here, unlike in the choice of the unit's
        // background, so "Jump" does not match "jump".
        const char* match;
    } cases[] = {
        {{"hello", "jump"}, "jump"}, {{"Jump"}, nullptr}, {{"hop", "jump"}, "hop"}, {{"jump up"}, nullptr}, {{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.empty() ? "nothing" : c.heard.front());
        Scene s("jump");
        s.dudiv->wordMaps = map;
        s.dudiv->InitialWords();
        s.dudiv->MatchWords(c.heard);
        // Both branches are made optionals, so a null match becomes nullopt and no std::string is
        // built from a null pointer.
        EXPECT_EQ(s.dudiv->matchTarget, c.match ? std::optional<std::string>(c.match) : std::nullopt);
        // One call raises exactly one of the two events, even when nothing was heard.
        EXPECT_EQ(s.met, c.match ? 1 : 0);
        EXPECT_EQ(s.notMet, c.match ? 0 : 1);
    }
}

TEST(DoItDudiv, WithoutTheActivityNothingIsListenedForAndNothingMatches) {
    ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>());
    Scene s("jump");
    // The list is filled beforehand, so an empty result proves that InitialWords clears old
    // targets and does not just skip filling them.
    s.targets->SetFromStringList({"stale"});
    s.dudiv->InitialWords();
    EXPECT_TRUE(s.targets->GetStrings().empty());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no DoItDudiv activity"), 1);
    // "jump" is the unit's command, yet without the activity there is nothing to match it against,
    // and the not-met event is still raised.
    s.dudiv->MatchWords({"jump"});
    EXPECT_EQ(s.notMet, 1);
}

TEST(DoItDudiv, ACommandPlaysItsTimelineInTheCurrentBackgroundAndSetsItsTrigger) {
    UseCourse({{"jump", "Park"}});
    struct Case {
        const char* command;
        const char* trigger;
        // The timeline expected to be reported as missing, or null where no such error is checked.
        // Its path follows the current background and the trigger: Park and TurnAround give
        // TimeLines/Park/Dudiv_TurnAround.
        const char* missingTimeline;
    } cases[] = {
        {"jump", "Jump", nullptr},
        {"turn around", "TurnAround", "TimeLines/Park/Dudiv_TurnAround"},
        {"turn  around ", "TurnAround", "TimeLines/Park/Dudiv_TurnAround"},
        {"", nullptr, nullptr},
        {"  ", nullptr, nullptr},
    };
    // Extra spaces do not change the trigger: "turn  around " gives TurnAround as well. Text that
    // is empty or only spaces sets no trigger and starts no timeline.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.command + "\"");
        Scene s("jump");
        s.dudiv->InitialWords();
        s.dudiv->PlayFreeAnimation(std::string(c.command));
        auto* director = s.Holder("Park")->GetComponent<engine::PlayableDirector>();
        if (c.trigger) {
            // The trigger is set even when the timeline is missing, so "turn around" still reaches
            // the animator while the director stays idle.
            EXPECT_TRUE(s.Triggered("Park", c.trigger));
        } else {
            for (const char* t : {"Jump", "TurnAround"}) EXPECT_FALSE(s.Triggered("Park", t));
        }
        if (c.missingTimeline) {
            EXPECT_EQ(s.w.CountLog(engine::LogType::Error, c.missingTimeline), 1);
        }
        const bool plays = std::string(c.command) == "jump";
        EXPECT_EQ(director->State() == engine::PlayState::Playing, plays);
        if (plays) {
            EXPECT_EQ(director->PlayableAsset()->name, "Dudiv_Jump");
        }
    }
}

TEST(DoItDudiv, TheSlideBringsTheCommandsBackgroundInOverTheOldOneAndRaisesItsEventOnce) {
    UseCourse({{"jump", "Park"}, {"clap your hands", "Beach"}});
    Scene s("jump");
    s.dudiv->flyIn = engine::TimelineAsset::FromJson(R"({"name": "FlyIn", "duration": 0.5, "tracks": []})");
    s.dudiv->InitialWords();
    // "jump" belongs to Park, which is already shown, so no slide is needed.
    s.dudiv->MatchWords({"jump"});
    s.dudiv->IsNeedTrans();
    EXPECT_FALSE(s.dudiv->isNeedTrans);

    s.dudiv->MatchWords({"clap your hands"});
    s.dudiv->IsNeedTrans();
    EXPECT_TRUE(s.dudiv->isNeedTrans);
    EXPECT_EQ(s.dudiv->nextBgName, "Beach");
    s.dudiv->TransitionBackgroundTo();
    // The incoming background is drawn above the old one and starts 17.8 units to the right. When
    // the slide ends it stands at 0 and the old one at -17.8.
    EXPECT_EQ(s.Bg("Beach")->GetComponent<engine::SortingGroup>()->SortingOrder(), 1);
    EXPECT_EQ(s.Bg("Park")->GetComponent<engine::SortingGroup>()->SortingOrder(), 0);
    EXPECT_FLOAT_EQ(s.Bg("Beach")->GetTransform()->LocalPosition().x, 17.8f);
    EXPECT_TRUE(s.Bg("Beach")->ActiveSelf());
    // Dudiv stays hidden while the background moves and appears with the fly-in once it has
    // arrived.
    EXPECT_FALSE(s.Dudiv("Beach")->ActiveSelf());

    s.w.Steps(60); // one second: still sliding
    EXPECT_EQ(s.slid, 0);
    EXPECT_GT(s.Bg("Beach")->GetTransform()->LocalPosition().x, 0.0f);
    // With the 60 steps above this makes 86, about 1.43 seconds, by which time the slide is over.
    s.w.Steps(26);
    EXPECT_EQ(s.slid, 1);
    EXPECT_FLOAT_EQ(s.Bg("Park")->GetTransform()->LocalPosition().x, -17.8f);
    EXPECT_FLOAT_EQ(s.Bg("Beach")->GetTransform()->LocalPosition().x, 0.0f);
    EXPECT_TRUE(s.Dudiv("Beach")->ActiveSelf());
    EXPECT_TRUE(s.Triggered("Beach", "FlyIn"));
    EXPECT_EQ(s.Holder("Beach")->GetComponent<engine::PlayableDirector>()->PlayableAsset(), s.dudiv->flyIn);
    EXPECT_FALSE(s.Bg("Park")->ActiveSelf());
    EXPECT_EQ(s.dudiv->currentBg->Owner(), s.Bg("Beach"));
    // Another second also covers the half-second fly-in, so a second event raised at its end would
    // be counted here.
    s.w.Steps(60);
    EXPECT_EQ(s.slid, 1);
}

TEST(DoItDudiv, ASlideToAMissingOrTheCurrentBackgroundKeepsTheCurrentOneAndStillEnds) {
    UseCourse({{"jump", "Park"}});
    for (const char* match : {"sing", "jump"}) {
        SCOPED_TRACE(match);
        Scene s("jump");
        s.dudiv->InitialWords();
        // Set directly, because MatchWords would not accept "sing" and would leave no match to
        // slide to.
        s.dudiv->matchTarget = match;
        s.dudiv->TransitionBackgroundTo();
        // The event is raised inside the call, before any step, so whatever waits for the end of
        // the slide is not held up when there is nothing to slide.
        EXPECT_EQ(s.slid, 1);
        // 100 steps outlast the 86 within which a real slide ends, so a late second event or a
        // stray movement would show.
        s.w.Steps(100);
        EXPECT_EQ(s.slid, 1);
        EXPECT_EQ(s.dudiv->currentBg->Owner(), s.Bg("Park"));
        EXPECT_TRUE(s.Bg("Park")->ActiveSelf());
        EXPECT_FLOAT_EQ(s.Bg("Park")->GetTransform()->LocalPosition().x, 0.0f);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "no background"), std::string(match) == "sing" ? 1 : 0);
    }
}

TEST(DoItDudiv, FlyOutBindsTheSignalAndAnimationTracksAndStopsAtTheEnd) {
    UseCourse({{"jump", "Park"}});
    Scene s("jump");
    // Tracks are picked by name, not by type alone: "Extra" is a signal track too but stays
    // unbound, while both tracks called "Signal Track" get the receiver.
    s.dudiv->flyOut = engine::TimelineAsset::FromJson(R"({"name": "FlyOut", "duration": 1, "tracks": [
        {"name": "Signal Track", "type": "Signal"}, {"name": "Animation Track", "type": "Animation"},
        {"name": "Extra", "type": "Signal"}, {"name": "Signal Track", "type": "Signal"}]})");
    s.dudiv->InitialWords();
    s.dudiv->FlyOut();
    auto* director = s.Holder("Park")->GetComponent<engine::PlayableDirector>();
    // Bindings are looked up by the address of a track, so this has to be a reference; the tracks
    // of a copy would have no bindings.
    const auto& tracks = s.dudiv->flyOut->tracks;
    EXPECT_EQ(director->GetGenericBinding(&tracks[0]), s.Bg("Park")->GetComponent<engine::SignalReceiver>());
    EXPECT_EQ(director->GetGenericBinding(&tracks[1]), s.Holder("Park")->GetComponent<engine::Animator>());
    EXPECT_EQ(director->GetGenericBinding(&tracks[2]), nullptr);
    EXPECT_EQ(director->GetGenericBinding(&tracks[3]), s.Bg("Park")->GetComponent<engine::SignalReceiver>());
    EXPECT_EQ(director->extrapolationMode, engine::DirectorWrapMode::None);
    EXPECT_EQ(director->State(), engine::PlayState::Playing);
    EXPECT_TRUE(s.Triggered("Park", "FlyOut"));
    // 70 steps are just over the one-second duration. With wrap mode None the director stops there
    // and neither holds the last frame nor loops.
    s.w.Steps(70);
    EXPECT_EQ(director->State(), engine::PlayState::Stopped);
}

TEST(DoItDudivParticle, SparklesGoToTheNumberedPlace) {
    testing_support::TestWorld w;
    auto* particles = w.Create("Particles")->AddComponent<DoItDudivParticle>();
    SceneObject* a = w.Create("A");
    SceneObject* b = w.Create("B");
    a->SetActive(false);
    b->SetActive(false);
    SceneObject* place = w.Create("Place");
    place->GetTransform()->SetPosition({2, 3, 0});
    place->GetTransform()->SetLocalScale({2, 2, 1});
    // PlayParticle shows the first of these alone, while PlayMultParticles brings in b as well.
    // The number passed to them is an index into transforms, counted from 0.
    particles->particle = {a, b};
    particles->transforms = {nullptr, place->GetTransform()};
    particles->PlayParticle(1);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Position(), (engine::Vector3{2, 3, 0}));
    EXPECT_EQ(a->GetTransform()->LocalScale(), (engine::Vector3{2, 2, 1}));
    particles->PlayMultParticles(1);
    EXPECT_TRUE(b->ActiveSelf());
    // Place 0 is an empty entry and 5 lies past the end of the list; both calls end in a warning.
    particles->PlayParticle(0);
    particles->PlayParticle(5);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "no place"), 2);
}

} // namespace
