// The car record: the default car, late and early reads, saves that wait for the read, keys and colours.
#include "hub/avatar/AvatarFixture.h"

#include "hub/avatar/ZestRideLogic.h"

using namespace avatar_fixture;
using reward_fixture::kAda;

namespace {

// Puts a garage of cars in front of the fake cloud and checks when the car record is applied and
// when it is written. The garage shows the default at once, the read then confirms or replaces it,
// and writes are held back until that read has ended. Tests therefore set up the server first, log
// in, make the garage and count writes around CarsRead. This constant is the record expected when
// the server had none.
constexpr const char* kDefaultJson =
    R"({"CurrentlySelectedCar":"LadyBug","CarCustomizations":{"ladybug":{"Antenna":null,"Wheels":"Regular","Trail":null,"ColorHTML":"#FFFFFFFF"}}})";

class CarRecordTest : public AvatarTest {
protected:
    /// A server read of the records that ends after a short real delay.
    void SlowRead() { cloud.Fault("GET", "/artifact/*", FakeFault::Delay(0.4), 1); }
    /// The garage and the manager go, as when the app stops; the next garage reads the server again.
    void Restart() {
        world->Destroy(world->FindObject("Cars"));
        world->Destroy(UserCarDataManager::Instance()->Owner());
        world.Step();
        ForgetCache();
    }
};

TEST_F(CarRecordTest, WithoutARecordTheDefaultShowsAtOnceAndIsStoredOnceTheReadFoundNone) {
    SlowRead();
    LogIn(kAda);
    UserCarData* garage = MakeGarage({"LadyBug", "FireTruck"});
    // Set before the first step, so Regular below proves that the default was applied to the car
    // and was not merely the value it already had.
    Car("LadyBug")->Wheels = "Donut";
    world.Step();
    EXPECT_EQ(garage->CurrentlySelectedCar, "LadyBug");
    EXPECT_EQ(Car("LadyBug")->Wheels, "Regular");
    // The default record holds #FFFFFFFF, yet the car shows kDefaultColor: stored white stands for
    // the car's own colour.
    EXPECT_EQ(Car("LadyBug")->Color, CarData::kDefaultColor);

    world.Steps(10);
    // Guards the next check: had the read already ended, an empty write list would say nothing
    // about waiting.
    ASSERT_FALSE(UserCarDataManager::Instance()->IsDataRecieved());
    EXPECT_TRUE(WritesOf(kCars).empty()) << "stored before the read answered";
    ASSERT_TRUE(CarsRead());
    EXPECT_EQ(ServerRecord(kCars), engine::Json::parse(kDefaultJson));
    // Extra frames give a second write time to appear before the count is taken.
    world.Steps(30);
    EXPECT_EQ(WritesOf(kCars).size(), 1u);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "will be overwritten"), 0);
}

TEST_F(CarRecordTest, ALateRecordIsAppliedWhateverTheCaseOfItsKeysAndNotOverwritten) {
    // The key is upper case while the object is FireTruck and saved keys are lower case, so the
    // match has to ignore case.
    cloud.SetArtifact(kAda, kCars,
                      R"({"CurrentlySelectedCar":"FireTruck","CarCustomizations":{"FIRETRUCK":{"Antenna":"Star",)"
                      R"("Wheels":"Donut","Trail":"Bubbles","ColorHTML":"#0000FFFF"}}})");
    SlowRead();
    LogIn(kAda);
    UserCarData* garage = MakeGarage({"LadyBug", "FireTruck"});
    world.Step();
    EXPECT_EQ(garage->CurrentlySelectedCar, "LadyBug");

    ASSERT_TRUE(CarsRead());
    EXPECT_EQ(garage->CurrentlySelectedCar, "FireTruck");
    CarData* truck = Car("FireTruck");
    EXPECT_EQ(truck->Antenna, "Star");
    EXPECT_EQ(truck->Wheels, "Donut");
    EXPECT_EQ(truck->Trail, "Bubbles");
    EXPECT_EQ(truck->Color, (engine::Color{0, 0, 1, 1}));
    world.Steps(30);
    // Applying a record must not count as a save, nor may the default shown earlier be sent over
    // it.
    EXPECT_TRUE(WritesOf(kCars).empty());
}

TEST_F(CarRecordTest, ASaveBeforeTheReadEndedWaitsAndThenWritesOnce) {
    cloud.SetArtifact(kAda, kCars, R"({"CurrentlySelectedCar":"LadyBug","CarCustomizations":{"ladybug":{"Wheels":"Donut"}}})");
    SlowRead();
    LogIn(kAda);
    UserCarData* garage = MakeGarage({"LadyBug"});
    world.Step();
    // Changed after the step that shows the default, which would otherwise put its own wheels
    // back. Three values now compete: Regular from the default, Donut on the server and Pizza from
    // the child.
    Car("LadyBug")->Wheels = "Pizza";
    garage->SaveCustomData();
    world.Steps(10);
    EXPECT_TRUE(WritesOf(kCars).empty());

    ASSERT_TRUE(CarsRead());
    EXPECT_EQ(Car("LadyBug")->Wheels, "Pizza") << "the read replaced the child's choice";
    world.StepUntil([&] { return !WritesOf(kCars).empty(); });
    world.Steps(30);
    ASSERT_EQ(WritesOf(kCars).size(), 1u);
    EXPECT_EQ(ServerRecord(kCars)["CarCustomizations"]["ladybug"]["Wheels"], "Pizza");
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "will be overwritten"), 0);
}

TEST_F(CarRecordTest, AFailedReadShowsTheDefaultAndStoresNothing) {
    cloud.Fault("GET", "/artifact/*", FakeFault::HttpError(500), 1);
    LogIn(kAda);
    UserCarData* garage = MakeGarage({"LadyBug"});
    // CarsRead succeeds although the request failed, so the flag means that the read ended, not
    // that a record came. Nothing may be stored here, because a failed read does not show that the
    // server is empty, and a default could replace a real record.
    ASSERT_TRUE(CarsRead());
    world.Steps(30);
    EXPECT_EQ(garage->CurrentlySelectedCar, "LadyBug");
    EXPECT_TRUE(WritesOf(kCars).empty());
}

TEST_F(CarRecordTest, TheSavedRecordIsExactWithADecimalCommaAndWhiteComesBackAsTheOwnColour) {
    ScopedDecimalComma comma;
    LogIn(kAda);
    UserCarData* garage = MakeGarage({"LadyBug", "FireTruck"});
    ASSERT_TRUE(CarsRead());
    garage->CurrentlySelectedCar = "FireTruck";
    CarData* truck = Car("FireTruck");
    truck->Antenna = "Heart";
    truck->Trail = "Dust";
    truck->Color = {0.2f, 0.4f, 0.6f, 1};
    Car("LadyBug")->Color = {1, 1, 1, 1};
    garage->SaveCustomData();
    world.StepUntil([&] { return WritesOf(kCars).size() == 2; }); // the default first, then this
    ASSERT_EQ(WritesOf(kCars).size(), 2u);
    EXPECT_EQ(WritesOf(kCars).back().body,
              R"({"CurrentlySelectedCar":"FireTruck","CarCustomizations":{)"
              R"("ladybug":{"Antenna":null,"Wheels":"Regular","Trail":null,"ColorHTML":"#FFFFFFFF"},)"
              R"("firetruck":{"Antenna":"Heart","Wheels":"Regular","Trail":"Dust","ColorHTML":"#336699FF"}}})");
    // Three decimals with a point, even while the global locale writes a comma.
    EXPECT_EQ(ZestRideLogic::ColorText(CarData::kDefaultColor), "RGBA(0.667, 0.310, 0.314, 1.000)");

    // The new cars start without the colours set above, so the truck's colour further down has to
    // come from the stored text.
    Restart();
    garage = MakeGarage({"LadyBug", "FireTruck"});
    ASSERT_TRUE(CarsRead());
    EXPECT_EQ(garage->CurrentlySelectedCar, "FireTruck");
    EXPECT_EQ(Car("LadyBug")->Color, CarData::kDefaultColor);
    EXPECT_EQ(Car("FireTruck")->Color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

} // namespace
