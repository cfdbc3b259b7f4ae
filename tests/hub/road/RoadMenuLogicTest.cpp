// The road menu on the hub template: the driving clock, the choice of building, the arrival, the hint and
// the tap.
#include "RoadFixture.h"

#include "hub/usage/DailyUsageManager.h"

#include "scripting/bindings/Binding.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneSource.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace road_tests;

namespace {

using engine::LogType;

TEST_F(RoadFixture, OnlyDrivenUnpausedTimeCountsAndTheDrawIsTenToFourteenWholeSeconds) {
    MakeHub();
    // Each Initialize draws a new time. Sixty draws make it very unlikely that one of five even
    // choices is missed, and the seed fixed in SetUp makes the outcome the same in each run.
    // Comparing whole sets also rejects a fraction or a value outside 10 to 14.
    std::set<float> draws;
    for (int i = 0; i < 60; ++i) {
        road->Initialize();
        draws.insert(road->TargetTime());
    }
    EXPECT_EQ(draws, (std::set<float>{10, 11, 12, 13, 14}));

    struct Case {
        float speed;
        const char* state;
        float timeScale;
        bool counts;
    } cases[] = {
        {0, "Normal", 1, false},   {1, "Normal", 1, false}, // speed 1 or less: stopped
        {1.5f, "Normal", 1, true}, {0.5f, "Drag", 1, true}, // driving, or carried by the finger
        {5, "Normal", 0, false},                            // paused
    };
    // The car component is switched off in HoldCar, so the speed and state given here stay put for
    // the 60 steps and nothing but the menu's own rule decides whether the clock runs.
    for (const Case& c : cases) {
        HoldCar(c.speed, c.state);
        engine::Time::SetTimeScale(c.timeScale);
        const float before = road->elapsedTime;
        w.Steps(60);
        // Sixty steps are one second, so the difference is either a full second or nothing.
        EXPECT_NEAR(road->elapsedTime - before, c.counts ? 1.0f : 0.0f, 1e-3f) << c.speed << " " << c.state << " " << c.timeScale;
    }
    // The time scale is shared by the whole world; left at 0 it would keep the clock standing in
    // the rest of the test.
    engine::Time::SetTimeScale(1);

    // The building comes once the drawn time is passed, not reached.
    HoldCar(0);
    // The clock equals the drawn time and the car is stopped, so nothing may come. At speed 2 a
    // single frame adds 1/60 s, which is enough to pass the limit.
    road->elapsedTime = road->TargetTime();
    w.Step();
    EXPECT_EQ(road->CurrentBuilding(), nullptr);
    HoldCar(2);
    w.Step();
    ASSERT_NE(road->CurrentBuilding(), nullptr);
    EXPECT_TRUE(road->IsWaitingForCar());
    // The building hangs two levels below its track piece, so its grandparent must be the last
    // piece of the track, the one farthest ahead of the car.
    EXPECT_EQ(road->trackManager->TailPiece()->Owner(), road->CurrentBuilding()->Owner()->Parent()->Parent());
    EXPECT_FALSE(road->trackManager->TailPiece()->allowRoadObstacles);
    // While a building is current the clock stands.
    const float atBuilding = road->elapsedTime;
    w.Steps(60);
    EXPECT_EQ(road->elapsedTime, atBuilding);
}

/// The template file's text, read past any reader a test installs.
std::optional<std::string> TemplateFile(std::string_view name) {
    std::ifstream in(engine::scene::ContentRoot() / "Resources" / (std::string(name) + ".json"));
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one template look absent for as long as the object lives. The destructor installs an empty
// reader, so the hiding cannot leak into the next case or test.
struct HiddenTemplate {
    explicit HiddenTemplate(std::string name) {
        // The name is captured by value because the reader is called long after the constructor's
        // argument is gone.
        engine::scene::SetTemplateReader([name](std::string_view asked) -> std::optional<std::string> {
            if (asked == name) return std::nullopt;
            // This reader stands in for the usual one, so it has to turn down unsafe names itself
            // before TemplateFile joins them to a path.
            if (!engine::scene::IsSafeName(asked)) return std::nullopt;
            return TemplateFile(asked);
        });
    }
    ~HiddenTemplate() { engine::scene::SetTemplateReader({}); }
};

TEST_F(RoadFixture, TheBuildingChosenForEachCase) {
    // The state of the day is looked at before the lesson: when the limit is met or the course is
    // done, an EndOfSession building comes although Thumb_Counting is set.
    enum class Day { Open, LimitMet, CourseDone };
    struct Case {
        const char* what;
        Day day;
        const char* environment;
        const char* lesson;
        bool generics;
        const char* hidden;
        const char* made;  // the object name starts with it; null: nothing placed
        const char* label; // the text backup; null: not checked
    } cases[] = {
        {"limit met", Day::LimitMet, "Spring", "Thumb_Counting", true, nullptr, "EndOfSession_Spring", nullptr},
        {"limit met elsewhere", Day::LimitMet, "Autumn", "Thumb_Counting", true, nullptr, "EndOfSession_Generic", nullptr},
        {"course done", Day::CourseDone, "Spring", "Thumb_Counting", true, nullptr, "EndOfSession_Spring", nullptr},
        {"thumbnail", Day::Open, "Spring", "Thumb_Counting", true, nullptr, "Building_Generic", ""},
        {"no thumbnail", Day::Open, "Spring", "MatchThumb", true, nullptr, "Building_Generic", "Match Thumb"},
        {"unsafe name", Day::Open, "Spring", "../Scenes/Main", true, nullptr, "Building_Generic", nullptr},
        {"no generic", Day::Open, "Spring", "SomeLesson", false, nullptr, "Building_Placeholder", "Some Lesson"},
        {"nothing at all", Day::Open, "Spring", "SomeLesson", false, "Building_Placeholder", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the reader is taken away at the end of the pass, after the
        // hub has been destroyed.
        std::optional<HiddenTemplate> hidden;
        if (c.hidden) hidden.emplace(c.hidden);
        if (c.day == Day::CourseDone) {
            std::vector<ZestLib::StudentSessionActivity> all;
            // The number is how many units the activity is entered for, counted from 1: kP1 with 2
            // gives entries for units 1 and 2. The first pair is spelled out so that the type of
            // the braced list can be deduced.
            for (auto [id, units] : {std::pair{progress_fixture::kP1, 2}, {progress_fixture::kP2, 2}, {progress_fixture::kP3, 1},
                                     {progress_fixture::kP4, 2}, {progress_fixture::kP5, 2}, {progress_fixture::kQ1, 3}})
                for (int u = 1; u <= units; ++u) all.push_back(progress_fixture::Entry(id, u));
            // Added by itself because it is entered for unit 2 alone, which the loop counting up
            // from 1 cannot express.
            all.push_back(progress_fixture::Entry(progress_fixture::kQ2, 2));
            LogIn(all);
        }
        MakeHub(c.lesson);
        if (c.day == Day::LimitMet)
            for (int i = 0; i < 5; ++i) ZestLib::DailyUsageManager::Instance()->IncreaseFinishedActivityCount();
        // Set after the hub has run its start events and before PlaceLesson, so the choice is made
        // with this environment.
        road->EnvironmentParam->SetValue(c.environment);
        if (!c.generics) road->genericBuildings.clear();
        HoldCar(0);
        // The car is held, so the clock cannot move by itself. A value other than 0 is needed to
        // see it set back when nothing could be placed.
        road->elapsedTime = 20;
        w.ClearLog();
        Building* b = PlaceLesson();
        if (!c.made) {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(road->elapsedTime, 0); // the clock starts again
            EXPECT_GT(w.CountLog(LogType::Error, "No building could be placed"), 0);
        } else {
            ASSERT_NE(b, nullptr);
            // Searching backwards from position 0 can match at the very start only, so this tests
            // for a prefix and allows the object's name to go on after it.
            EXPECT_EQ(b->Owner()->Name().rfind(c.made, 0), 0u) << b->Owner()->Name();
            // The building name follows the environment even where the object does not: in Autumn
            // the object is EndOfSession_Generic while the name is EndOfSession_Autumn.
            const std::string expected = c.day == Day::Open ? c.lesson : std::string("EndOfSession_") + c.environment;
            EXPECT_EQ(b->BuildingName(), expected);
            // An empty label is a real expectation: with a thumbnail on show the text must be
            // blank. Without one the lesson name is split at its capitals, so "MatchThumb" reads
            // "Match Thumb".
            if (c.label) {
                EXPECT_EQ(b->textMeshBackup->GetText(), c.label);
            }
            if (std::string(c.what) == "thumbnail") {
                ASSERT_NE(b->thumbnailMesh->SharedMaterial(), nullptr);
                EXPECT_NE(b->thumbnailMesh->SharedMaterial()->MainTexture(), nullptr);
            }
            if (std::string(c.made) == "Building_Placeholder") {
                EXPECT_EQ(w.CountLog(LogType::Warning, "placeholder"), 1);
            }
        }
        LeaveHub();
        // Logs out after the hub has gone, because leaving writes a record for the student who is
        // logged in. The next case then starts with nobody.
        if (c.day == Day::CourseDone) sessions->ResetSession();
    }
}

TEST_F(RoadFixture, ArrivalRunsInOrderAndTheHintComesAfterFiveSeconds) {
    MakeHub();
    HoldCar(0);
    Building* b = PlaceLesson();
    ASSERT_NE(b, nullptr);
    std::vector<std::string> order;
    // The checks sit inside the listener to prove the order: the log line is written and the car
    // has its new destination before the event is raised.
    road->arrivedAtBuilding.AddListener([&] {
        EXPECT_EQ(w.CountLog(LogType::Log, "enter a building"), 1);
        EXPECT_EQ(car->OverrideDestination(), b->Entrance.Get());
        order.push_back("arrivedAtBuilding");
    });
    b->onCarArrival.AddListener([&](engine::SceneObject* o) { order.push_back("onCarArrival " + o->Name()); });
    engine::Camera* camera = Zoom()->Camera();
    auto* zoomBinding = Zoom()->GetComponent<ZestLib::Binding>();
    // Checked before the arrival so that finding it off afterwards shows a change and not a
    // binding that was never on.
    ASSERT_TRUE(zoomBinding->Enabled());

    w.Steps(10);
    EXPECT_TRUE(order.empty()); // the car is far away
    MoveCarToEntrance();
    w.Step();
    w.Step();
    ASSERT_EQ(order, (std::vector<std::string>{"arrivedAtBuilding", "onCarArrival LadyBug"}));
    EXPECT_FALSE(road->IsWaitingForCar());
    EXPECT_TRUE(road->IsAtBuilding());
    EXPECT_FALSE(zoomBinding->Enabled());
    EXPECT_EQ(Zoom()->targetLevel, b->cameraZoomLevel);
    EXPECT_FALSE(Rig()->Enabled());

    // The camera goes to the building in one second, linearly, keeping its depth.
    const engine::Vector3 from = camera->Owner()->GetTransform()->Position();
    const engine::Vector3 to = b->Owner()->GetTransform()->Position();
    w.Steps(30);
    // The share of the way covered after half of the one-second move. The band of 0.45 to 0.55
    // rules out a jump and leaves room for the frames around the reading of the start point.
    const float share = (camera->Owner()->GetTransform()->Position().x - from.x) / (to.x - from.x);
    EXPECT_GT(share, 0.45f);
    EXPECT_LT(share, 0.55f);
    // With the 30 above this makes 61 steps, one more than the second that the move takes.
    w.Steps(31);
    const engine::Vector3 at = camera->Owner()->GetTransform()->Position();
    EXPECT_NEAR(at.x, to.x, 1e-3f);
    EXPECT_NEAR(at.y, to.y, 1e-3f);
    EXPECT_EQ(at.z, from.z);
    EXPECT_NEAR(camera->OrthographicSize(), b->cameraZoomLevel, 1e-4f);

    // The hint after 5 s at the building, and again whenever it stops; a tap stops it.
    w.Steps(5 * 60 - 75);
    EXPECT_FALSE(b->IsHintShowing());
    w.Steps(20);
    EXPECT_TRUE(b->IsHintShowing());
    b->hintSparkles->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    w.Step();
    EXPECT_TRUE(b->IsHintShowing());

    int clicked = 0;
    road->buildingClicked.AddListener([&] { ++clicked; });
    b->Clicked();
    // The first tap ends the stay at the building, so the second must not raise the event again.
    b->Clicked();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(b->hintSparkles->IsEmitting());
    EXPECT_FALSE(road->IsAtBuilding());
    // This was a lesson building, so the result must say that the beehive was not chosen.
    EXPECT_FALSE(road->BeehiveSelectedResult->value);
    EXPECT_EQ(road->ClickedBuildingName(), "Thumb_Counting");
}

TEST_F(RoadFixture, APassedBeehiveNoLongerHoldsBackTheLessonBuilding) {
    MakeHub();
    HoldCar(5);
    road->CheckBeehiveAvailable();
    EXPECT_EQ(road->CurrentBuilding(), nullptr); // not offered
    road->BeehiveAvailableParam->SetValue(true);
    road->CheckBeehiveAvailable();
    Building* hive = road->CurrentBuilding();
    ASSERT_NE(hive, nullptr);
    EXPECT_EQ(hive->BuildingName(), "BeehiveBuilding");
    // A beehive becomes the current building without making the menu wait for the car, so the car
    // may drive past it.
    EXPECT_FALSE(road->IsWaitingForCar());
    const float before = road->elapsedTime;
    w.Steps(60);
    // The car is held at speed 5, which would count as driving. The clock stands because a
    // building is current, not because the car is slow.
    EXPECT_EQ(road->elapsedTime, before);

    // Driven past: the track drops the piece once it has left the view.
    w->Destroy(hive->Owner()->Parent()->Parent());
    w.Step();
    EXPECT_EQ(road->CurrentBuilding(), nullptr);
    w.Steps(60);
    // The tolerance covers the step taken right after the piece was destroyed, which may count
    // too: 61 frames are about 1.017 s.
    EXPECT_NEAR(road->elapsedTime - before, 1, 0.05f);
    // Beyond the longest draw of 14, so the next step has to bring the lesson building whatever
    // time was drawn.
    road->elapsedTime = 30;
    w.Step();
    ASSERT_NE(road->CurrentBuilding(), nullptr);
    EXPECT_EQ(road->CurrentBuilding()->BuildingName(), "Thumb_Counting");
}

TEST_F(RoadFixture, TappingTheBeehiveSetsTheResult) {
    MakeHub();
    road->BeehiveAvailableParam->SetValue(true);
    road->CheckBeehiveAvailable();
    int clicked = 0;
    road->buildingClicked.AddListener([&] {
        // Read inside the listener, so the result has to be set before the event is raised;
        // whoever handles the tap can rely on it there.
        EXPECT_TRUE(road->BeehiveSelectedResult->value);
        ++clicked;
    });
    road->CurrentBuilding()->Clicked();
    EXPECT_EQ(clicked, 1);
}

TEST_F(RoadFixture, RefreshShowsTheSequencesThumbnail) {
    LogIn();
    // A null lesson leaves the parameter alone, so the name checked below must come from
    // RefreshCurrentBuilding.
    MakeHub(nullptr);
    road->RefreshCurrentBuilding();
    EXPECT_EQ(road->LessonNameParam->value, "Listen"); // P1 in unit 1 has no picture: its interaction code
    HoldCar(0);
    Building* b = PlaceLesson();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->textMeshBackup->GetText(), "Listen");
    Start(progress_fixture::kP1, 1, ZestLib::StartedActivityContext::Sequence);
    activities->ActivityCompleted(); // P1 done: P2 with its own picture name is next
    // The same building is kept and just relabelled: b was placed for P1 and now shows the next
    // activity's name, "MatchThumb" split into two words.
    road->RefreshCurrentBuilding();
    EXPECT_EQ(b->textMeshBackup->GetText(), "Match Thumb");
}

} // namespace
