// The car and wheel tables: case-insensitive car rows, defaults for unknown types and wheels.
#include "CarFixture.h"

#include "engine/physics/PhysicsMaterial2D.h"

using namespace car_tests;

// Looks up car settings by type name and checks the wheel material that the same GetConfigInfo
// call fills in when it is given one. The car type picks the row of driving values, while the
// CarData's Wheels picks friction and bounciness, so the two are tested apart. The last test loads
// the manager from scene text to see its layer masks combined.
TEST_F(CarFixture, CarRowsIgnoreCaseAndUnknownTypesGetTheDefaults) {
    const CarConfigInfo monster = manager->GetConfigInfo(nullptr, "monstertruck");
    // The result carries the spelling of the table row, not that of the request.
    EXPECT_EQ(monster.carType, "MonsterTruck");
    EXPECT_FLOAT_EQ(monster.acceleration, 0.5f);
    EXPECT_FLOAT_EQ(monster.jointSuspension2DFront.dampingRatio, 0.98f);
    EXPECT_FLOAT_EQ(monster.jointSuspension2DBehind.frequency, 13);

    const CarConfigInfo farm = manager->GetConfigInfo(nullptr, "FarmTruck");
    EXPECT_FLOAT_EQ(farm.jointSuspension2DFront.frequency, 8);
    EXPECT_FLOAT_EQ(farm.jointSuspension2DBehind.dampingRatio, 0.8f);

    for (const char* type : {"Zeppelin", "UniBug", ""}) {
        const CarConfigInfo c = manager->GetConfigInfo(nullptr, type);
        // Without a row the requested name is kept, even an empty one, and only the numbers fall
        // back to the defaults.
        EXPECT_EQ(c.carType, type);
        EXPECT_FLOAT_EQ(c.maxSpeed, 20);
        EXPECT_FLOAT_EQ(c.acceleration, 0.5f);
        EXPECT_FLOAT_EQ(c.bodyMass, 20);
        EXPECT_FLOAT_EQ(c.jointSuspension2DFront.frequency, 12);
        EXPECT_FLOAT_EQ(c.jointSuspension2DBehind.dampingRatio, 0.9f);
    }
    EXPECT_EQ(manager->_carConfigInfoArray.size(), 10u);
    EXPECT_EQ(manager->_wheelPhysicsMaterialArray.size(), 9u);
}

TEST_F(CarFixture, TheWheelKindSetsTheGivenMaterialAndUnknownWheelsRollPlain) {
    CarData* data = tw.Create("Data")->AddComponent<CarData>();
    // The starting values 0.2 and 0.9 match no case, so the first result cannot pass by being left
    // alone.
    engine::PhysicsMaterial2D material("m", 0.2f, 0.9f);
    struct Case {
        const char* wheels;
        float friction, bounciness;
    };
    // Unlike car types, wheel names are case-sensitive: Pizza gives 0.7 and 0.5, pizza the plain 1
    // and 0. The material is reused, so the pizza case also shows that Stone's 1.4 is overwritten.
    for (const Case& c : {Case{"Pizza", 0.7f, 0.5f}, Case{"Stone", 1.4f, 0}, Case{"pizza", 1, 0}, Case{"Square", 1, 0}}) {
        data->Wheels = c.wheels;
        manager->GetConfigInfo(data, "LadyBug", &material);
        EXPECT_FLOAT_EQ(material.Friction(), c.friction) << c.wheels;
        EXPECT_FLOAT_EQ(material.Bounciness(), c.bounciness) << c.wheels;
    }
    manager->GetConfigInfo(nullptr, "LadyBug", &material);
    EXPECT_FLOAT_EQ(material.Friction(), 1);
    EXPECT_FLOAT_EQ(material.Bounciness(), 0);
}

TEST(CarConfigInfoManagerScene, GroundTakesInTheObstacleLayers) {
    testing_support::TestWorld tw;
    const char* scene = R"({"objects": [{"id": 1, "name": "Cars", "components": [
        {"id": 2, "type": "CarConfigInfoManager", "fields": {"ground": 256, "obstacle": 1024, "carBody": 512}}]}]})";
    engine::scene::LoadDocumentText(tw.world(), scene, "cars");
    auto* m = tw->FindObject("Cars")->GetComponent<CarConfigInfoManager>();
    // Bits 8 and 10 end up set, 256 + 1024 = 1280, while carBody keeps its own bit 9.
    EXPECT_EQ(m->ground, 256 | 1024);
    EXPECT_EQ(m->carBody, 512);
}
