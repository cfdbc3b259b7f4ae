// The resume point: written when the hub goes, read when it comes back, and the cases it is left out.
#include "RoadFixture.h"

#include "engine/reflect/Json.h"

using namespace road_tests;

namespace {

using engine::LogType;

// Takes the road hub through leaving and coming back, and checks the JSON record that carries the
// resume point between visits. LogIn comes first where a record is expected, because the key ends
// in the student's ID and a hub left without a session writes nothing. LeaveHub writes the record,
// and the next hub reads it for its environment and first track piece. The last test calls the
// helper directly, without a hub.
const std::string kStudentKey = "RoadMenuResumeData" + std::to_string(progress_fixture::kStudentID);

TEST_F(RoadFixture, TheTappedBuildingIsWhereTheNextVisitStartsWithTheCarsAtItsExit) {
    LogIn();
    MakeHub();
    HoldCar(0);
    Building* b = PlaceLesson();
    ASSERT_NE(b, nullptr);
    b->Clicked();
    // Drops what the visit has logged so far, so the count of one below covers only the write made
    // on leaving.
    w.ClearLog();
    LeaveHub();
    const std::string json = R"({"EnvironmentName":"Spring","BuildingName":"Thumb_Counting"})";
    EXPECT_EQ(Stored(kStudentKey), json);
    EXPECT_EQ(w.CountLog(LogType::Log, "Setting player pref " + kStudentKey + " to " + json), 1);

    hub = engine::scene::InstantiateTemplate(w.world(), "RoadHub");
    road = hub->GetComponent<RoadMenuLogic>();
    InfiniteMap::TrackPiece* first = road->FirstTrackPiece->TrackPiece.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(road->trackManager->HeadPiece(), first);
    EXPECT_EQ(road->CurrentBuilding(), nullptr); // not current: no click listener, the clock runs
    Building* resumed = first->Owner()->GetComponentInChildren<Building>();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->BuildingName(), "Thumb_Counting");
    const engine::Vector3 exit = resumed->Exit->Position();
    for (const auto& child : road->Cars->Owner()->Children()) {
        auto* control = child->GetComponent<CarControl>();
        // A car is placed by its left edge and its lowest point, not by its centre, so cars of
        // different sizes all line up with the exit.
        EXPECT_NEAR(control->leftEdge->Position().x, exit.x, 1e-3f) << child->Name();
        EXPECT_NEAR(control->nadir->Position().y, exit.y, 1e-3f) << child->Name();
    }
    w.Steps(30);
    // The tolerance is wider here, 0.3 instead of 0.001, since the car has now been simulated for
    // 30 steps and may have shifted a little.
    EXPECT_NEAR(road->CurrentCar()->leftEdge->Position().x, exit.x, 0.3f);
}

TEST_F(RoadFixture, WithoutATapTheRecordKeepsOnlyTheEnvironment) {
    LogIn();
    MakeHub();
    LeaveHub();
    EXPECT_EQ(Stored(kStudentKey), R"({"EnvironmentName":"Spring","BuildingName":null})");
    MakeHub();
    EXPECT_EQ(road->FirstTrackPiece->TrackPiece.Get(), nullptr);
}

TEST_F(RoadFixture, AnEndOfSessionRecordRestoresOnlyTheEnvironment) {
    LogIn();
    // Summer differs from the Spring the other visits get, so finding it below proves that the
    // environment came from the record.
    engine::Preferences::SetString(kStudentKey, R"({"EnvironmentName":"Summer","BuildingName":"EndOfSession_Spring"})");
    MakeHub();
    EXPECT_EQ(road->EnvironmentParam->value, "Summer");
    EXPECT_EQ(road->EnvironmentName(), "Summer");
    EXPECT_EQ(road->FirstTrackPiece->TrackPiece.Get(), nullptr);
}

TEST_F(RoadFixture, ARecordThatIsNotJsonIsLoggedAndCleared) {
    LogIn();
    // The text breaks off inside a string, so parsing fails as a whole and not even the
    // environment can be taken from it.
    engine::Preferences::SetString(kStudentKey, "{\"EnvironmentName\": \"Spr");
    MakeHub();
    EXPECT_EQ(w.CountLog(LogType::Error, "The road resume record under " + kStudentKey + " is cleared"), 1);
    EXPECT_EQ(w.CountLog(LogType::Log, "Deleting player pref " + kStudentKey), 1);
    EXPECT_FALSE(engine::Preferences::HasKey(kStudentKey));
    EXPECT_EQ(road->FirstTrackPiece->TrackPiece.Get(), nullptr);
    EXPECT_EQ(road->EnvironmentParam->value, "Spring");
}

TEST_F(RoadFixture, WithoutASessionTheKeyEndsInZeroAndNothingIsWrittenOnLeaving) {
    EXPECT_EQ(RoadMenuResumeHelper::Key(), "RoadMenuResumeData0");
    MakeHub();
    HoldCar(0);
    PlaceLesson()->Clicked();
    LeaveHub();
    EXPECT_FALSE(engine::Preferences::HasKey("RoadMenuResumeData0"));
    EXPECT_EQ(w.CountLog(LogType::Log, "Setting player pref"), 0);
}

TEST_F(RoadFixture, FinishingAnActivityRecordsItsThumbnail) {
    LogIn();
    RoadMenuResumeHelper* helper = RoadMenuResumeHelper::Instance();
    helper->SetToFinishingCurrentActivity();
    // No record existed before this call, so the environment is null. The second call below keeps
    // the "Spring" it finds and replaces only the building.
    EXPECT_EQ(Stored(kStudentKey), R"({"EnvironmentName":null,"BuildingName":"Listen"})");
    helper->SetResumeData(RoadMenuResumeData{"Spring", std::nullopt});
    helper->SetToFinishingCurrentActivity();
    EXPECT_EQ(Stored(kStudentKey), R"({"EnvironmentName":"Spring","BuildingName":"Listen"})");
    // At the course's start there is no sequence before the current one.
    helper->SetToFinishingPreviousActivity();
    EXPECT_EQ(Stored(kStudentKey), R"({"EnvironmentName":"Spring","BuildingName":null})");
    helper->ClearData();
    EXPECT_FALSE(helper->GetResumeData());
}

} // namespace
