// Listen and Colour on the real room template, with a colour panel and turn parameters made in code and
// the operations called as the template's flow calls them.
#include "reading/painting/ListenAndColorLogic.h"
#include "reading/painting/ListenAndColorScene.h"
#include "reading/painting/ListenAndColorTargetObject.h"

#include "behaviours/counters/SimpleCounter.h"
#include "behaviours/tweens/ColorHolder.h"
#include "behaviours/tweens/TweenToPoint.h"

#include "learning/encounters/Question.h"
#include "learning/progress/ApplicationContextManager.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Random.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

// Drives the listen-and-colour logic without its full activity: Room builds the pots, questions,
// turn arguments and question object that the logic refers to, and the tests call its operations
// in order. Init copies the room template under roomRoot and shows the targets named by the turns,
// Turn sets the place and colour wanted next, and Choose answers through a target as a tap would.
// Results are read from the room copy's tints and marks, the pots' places and the log. Init must
// come before Turn, and both before Choose or a hint.
const engine::Color kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kRed{1, 0, 0, 1};

struct Room {
    // Owns all the objects behind the raw pointers below, which are valid only while this world
    // lives.
    testing_support::TestWorld w;
    ListenAndColorLogic* logic = nullptr;
    ZestLib::Question* question = nullptr;
    ZestLib::ListValue* turns = nullptr;
    SceneObject* panel = nullptr;
    SimpleCounter* counter = nullptr;
    int wrong = 0;

    // The default turns write "chair" in lower case while the room's target is "Chair", so each
    // test that uses them also relies on matching without regard to case.
    explicit Room(const std::string& turnsJson = R"([{"TargetLocation": "Lamp"}, {"TargetLocation": "chair"}])",
                  const std::string& roomTemplate = "ListenAndColor_Room") {
        SceneObject* o = w.Create("Logic");
        logic = o->AddComponent<ListenAndColorLogic>();
        auto* resource = w.Create("RoomTemplate", o)->AddComponent<ZestLib::TemplateValue>();
        resource->resource = roomTemplate;
        logic->sceneTemplate = resource;
        turns = w.Create("Questions", o)->AddComponent<ZestLib::ListValue>();
        turns->LoadText(turnsJson);
        logic->questions = turns;
        SceneObject* root = w.Create("Room");
        question = root->AddComponent<ZestLib::Question>();
        // The listener holds this Room's address, so a Room must stay where it was built and not
        // be copied or moved.
        question->onIncorrect.AddListener([this](ZestLib::Answer*) { ++wrong; });
        logic->roomRoot = root;
        logic->currentQuestion = question;

        panel = w.Create("Pots");
        int i = 0;
        for (auto [name, colour] : {std::pair{"Blue", kBlue}, {"Yellow", kYellow}, {"Red", kRed}}) {
            SceneObject* pot = w.Create(name, panel);
            // The pots stand at x 0, 1 and 2. Distinct places let a test see a swap and sort the
            // places back into order.
            pot->GetTransform()->SetLocalPosition({static_cast<float>(i++), 0, 0});
            pot->AddComponent<Tessel::Tidbits::ColorHolder>()->color = colour;
            auto* lift = pot->AddComponent<Tessel::Tidbits::TweenToPoint>();
            // The lift only moves the pot, from its own place to one unit above, which is where
            // the heights 0 and 1 in the hint test come from.
            lift->changeRotation = lift->changeScale = false;
            lift->jumpToStartOnAwake = false;
            lift->startPoint = pot->GetTransform()->LocalPosition();
            lift->endPoint = lift->startPoint + Vector3(0, 1, 0);
            // The face starts hidden, so a test can tell that selecting the pot has shown it.
            w.Create("Face", pot)->AddComponent<engine::SpriteRenderer>()->SetEnabled(false);
            w.Create("Sparkles", pot)->AddComponent<engine::ParticleSystem>();
        }
        logic->colorPanel = panel;

        SceneObject* args = w.Create("Turn");
        counter = args->AddComponent<SimpleCounter>();
        auto* params = w.Create("Params", args)->AddComponent<ZestLib::TupleValue>();
        // Loading the text makes the two named children that Turn looks up and fills in, so they
        // must exist before the first turn.
        params->LoadText(R"({"TargetLocation": "", "TargetColor": ""})");
        w.Create("TargetColorHolder", args)->AddComponent<Tessel::Tidbits::ColorHolder>();
        logic->currentArguments = args;
        // One step lets the new components start before a test calls Init.
        w.Step();
    }

    // Writes the place and colour into the argument values first, because InitNextQuestion reads
    // the turn from them.
    void Turn(const std::string& location, const std::string& colour) {
        logic->currentArguments->Find("Params/TargetLocation")->GetComponent<ZestLib::StringValue>()->value = location;
        logic->currentArguments->Find("Params/TargetColor")->GetComponent<ZestLib::StringValue>()->value = colour;
        logic->InitNextQuestion();
    }
    // Null before Init and after a room template that failed to load. Target uses the result
    // unchecked, so call it only once a room is there.
    SceneObject* RoomCopy() const { return logic->roomRoot->ChildCount() ? logic->roomRoot->GetChild(0) : nullptr; }
    ListenAndColorTargetObject* Target(const std::string& name) const {
        return RoomCopy()->Find("Targets/" + name)->GetComponent<ListenAndColorTargetObject>();
    }
    engine::Color Tint(const std::string& name) const { return Target(name)->image->GetColor(); }
    // Enabling the question before each choice keeps the outcome from depending on the state in
    // which an earlier answer left it.
    void Choose(const std::string& name) {
        question->SetEnabled(true);
        Target(name)->GetComponent<ZestLib::Answer>()->Selected();
    }
    // The places come in the panel's child order, so two lists are equal only if each pot is still
    // where it was.
    std::vector<Vector3> PotPlaces() const {
        std::vector<Vector3> out;
        for (const auto& pot : panel->Children()) out.push_back(pot->GetTransform()->LocalPosition());
        return out;
    }
};

// Adds up the differences of red, green and blue against a small tolerance; alpha is left out.
bool Near(engine::Color a, engine::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 1e-4f; }

} // namespace

TEST(ListenAndColorLogic, TheTurnsShowTheirTargetsFoundIgnoringCase) {
    Room r;
    r.logic->Init();
    ASSERT_NE(r.logic->_scene.Get(), nullptr);
    EXPECT_EQ(r.logic->_scene->Targets.size(), 5u);
    for (const char* shown : {"Lamp", "Chair"}) EXPECT_TRUE(r.Target(shown)->Owner()->ActiveSelf()) << shown;
    for (const char* hidden : {"Bed", "Ball", "Teddy"}) EXPECT_FALSE(r.Target(hidden)->Owner()->ActiveSelf()) << hidden;
    EXPECT_TRUE(r.RoomCopy()->Find("SideTable")->ActiveSelf()); // the lamp's item shows with it
    EXPECT_EQ(r.Target("Bed")->GetComponent<ZestLib::StringValue>()->value, "Bed");

    // Zeroed here so that the count of 2 below comes from this one turn.
    r.counter->count = 0;
    r.Turn("lamp", "Blue");
    EXPECT_EQ(r.logic->_correctTarget.Get(), r.Target("Lamp"));
    EXPECT_EQ(r.logic->_correctColorTran->Name(), "Blue");
    // The concept keeps the turn's own spelling, "lamp", although the target found for it is named
    // "Lamp".
    EXPECT_EQ(r.question->correctConcept, "lamp");
    EXPECT_TRUE(Near(r.logic->targetColorHolder->color, kBlue));
    EXPECT_EQ(r.counter->count, 2);

    // Only the turns' targets count: a room whose named target is missing shows its items hidden.
    Room none(R"([{"TargetLocation": "Chair"}])");
    none.logic->Init();
    EXPECT_FALSE(none.Target("Lamp")->Owner()->ActiveSelf());
    EXPECT_FALSE(none.RoomCopy()->Find("SideTable")->ActiveSelf());
}

TEST(ListenAndColorLogic, TheColoursTakeEachOthersPlacesOnlyInTheTeacherMenu) {
    {
        Room r;
        const auto before = r.PotPlaces();
        r.logic->Init();
        EXPECT_EQ(r.PotPlaces(), before);
    }
    // This room is never initialised itself: it gives the starting places and keeps its world
    // alive while the pushed context is in use.
    Room r;
    const auto before = r.PotPlaces();
    ZestLib::ApplicationContextManager::Instance()->PushContext("Teacher Menu");
    bool moved = false;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        engine::Random::InitState(seed);
        Room s;
        s.logic->Init();
        s.logic->Init(); // once at start
        auto after = s.PotPlaces();
        // A shuffle may by chance give back the starting order, so it is enough that one of the
        // three seeds moves a pot.
        moved |= after != before;
        // Sorted by x, a mere exchange of places gives 0, 1, 2 again; a place lost or used twice
        // would not.
        std::sort(after.begin(), after.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
        EXPECT_EQ(after, before) << seed; // every place used once
        // The second Init must not have added another copy of the room.
        EXPECT_EQ(s.logic->roomRoot->ChildCount(), 1);
    }
    EXPECT_TRUE(moved);
}

TEST(ListenAndColorLogic, TheContentCheckNamesMissingLocations) {
    struct Case {
        const char* what;
        std::string turns;
        bool valid;
        std::vector<std::string> errors;
    };
    // In the middle case "LAMP" matches the room's Lamp, so only Sofa and Piano are reported, in
    // the order of the turns.
    const Case cases[] = {
        {"no locations", "[]", false, {"No locations specifed (Dataset problem) at unit 1"}},
        {"two missing", R"([{"TargetLocation": "Sofa"}, {"TargetLocation": "LAMP"}, {"TargetLocation": "Piano"}])", false,
         {"The room 'ListenAndColor_Room' lacks locations that the turns name. (Missing Locations: Sofa, Piano) at unit 1"}},
        {"valid", R"([{"TargetLocation": "lamp"}, {"TargetLocation": "Teddy"}])", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room r(c.turns);
        // Drops what building the room logged, so the list compared below holds the check's own
        // messages.
        r.w.ClearLog();
        EXPECT_EQ(r.logic->IsValid("unit 1"), c.valid);
        std::vector<std::string> errors;
        for (const auto& e : r.w.Log())
            if (e.type == engine::LogType::Error) errors.push_back(e.message);
        EXPECT_EQ(errors, c.errors);
        // Without a room in play, the check must leave no copy of the template behind.
        EXPECT_EQ(r.logic->roomRoot->ChildCount(), 0);
    }
    // A check while playing leaves the one room there is.
    Room r;
    r.logic->Init();
    EXPECT_TRUE(r.logic->IsValid("unit 1"));
    EXPECT_EQ(r.logic->roomRoot->ChildCount(), 1);
    // The room must be the very copy that Init made, because the logic's scene and targets point
    // into it.
    EXPECT_EQ(r.RoomCopy(), r.logic->_scene->Owner());
}

TEST(ListenAndColorLogic, ASecondColourReplacesTheFirstAndAWrongObjectColoursNothing) {
    Room r;
    r.logic->Init();
    r.logic->Init(); // one subscription
    // The chair has a tint of its own from the template, so the wrong choice is compared with that
    // and not with a fixed colour.
    const engine::Color chairBefore = r.Tint("Chair");
    r.Turn("Lamp", "Blue");
    r.Choose("Chair");
    EXPECT_EQ(r.wrong, 1);
    EXPECT_TRUE(Near(r.Tint("Chair"), chairBefore));
    EXPECT_FALSE(r.Target("Lamp")->MarkedCorrect);
    r.Choose("Lamp");
    EXPECT_TRUE(Near(r.Tint("Lamp"), kBlue));
    EXPECT_TRUE(r.Target("Lamp")->MarkedCorrect);

    // The new turn names the object already painted blue, so yellow must replace the old colour
    // and not be refused or mixed with it.
    r.Turn("Lamp", "Yellow");
    r.Choose("Lamp");
    EXPECT_TRUE(Near(r.Tint("Lamp"), kYellow));
    EXPECT_TRUE(r.Target("Lamp")->MarkedCorrect);
    EXPECT_FALSE(r.Target("Chair")->MarkedCorrect);
}

TEST(ListenAndColorLogic, HintsLightAndLiftTheTurnsChoices) {
    Room r;
    r.logic->Init();
    r.Turn("Lamp", "Yellow");
    auto* potSparkles = r.panel->Find("Yellow/Sparkles")->GetComponent<engine::ParticleSystem>();
    r.logic->HighlightCorrectColor(true);
    EXPECT_TRUE(potSparkles->IsPlaying());
    r.logic->HighlightCorrectColor(false);
    // Particles already in the air may live on after the hint is switched off, so the check asks
    // about emission and not about playing.
    EXPECT_FALSE(potSparkles->IsEmitting());
    auto* lampSparkles = r.Target("Lamp")->Owner()->Find("Sparkles")->GetComponent<engine::ParticleSystem>();
    r.logic->HighlightCorrectTarget(true);
    EXPECT_TRUE(lampSparkles->IsPlaying());
    // Particles appear only as time passes, so the count is read after some steps.
    r.w.Steps(30);
    EXPECT_GT(lampSparkles->ParticleCount(), 0);

    SceneObject* pot = r.panel->Find("Yellow");
    r.logic->SelectStatueCorrectColor(true);
    // Gives the lift time to reach its end point, one unit above the pot's place.
    r.w.Steps(30);
    EXPECT_NEAR(pot->GetTransform()->LocalPosition().y, 1, 1e-4f);
    EXPECT_TRUE(pot->Find("Face")->GetComponent<engine::SpriteRenderer>()->Enabled());
    r.logic->SelectStatueCorrectColor(false);
    r.w.Steps(30);
    EXPECT_NEAR(pot->GetTransform()->LocalPosition().y, 0, 1e-4f);
    EXPECT_FALSE(pot->Find("Face")->GetComponent<engine::SpriteRenderer>()->Enabled());
}

TEST(ListenAndColorLogic, ATurnOrRoomThatNamesNothingIsLoggedAndColoursNothing) {
    struct Case {
        const char* location;
        const char* colour;
        const char* named;
    };
    // In each case one of the two names is good. A single unknown name is enough to leave the turn
    // without a target, as Lamp with Pink shows.
    for (const Case& c : {Case{"Sofa", "Blue", "no target 'Sofa'"}, Case{"Lamp", "Pink", "no colour 'Pink'"}}) {
        SCOPED_TRACE(c.named);
        Room r;
        r.logic->Init();
        const engine::Color before = r.Tint("Lamp");
        r.Turn(c.location, c.colour);
        EXPECT_EQ(r.w.CountLog(engine::LogType::Error, c.named), 1);
        EXPECT_EQ(r.logic->_correctTarget.Get(), nullptr);
        // The flow may still call the hints and the colouring after such a turn; with nothing
        // chosen they must do nothing, also when there is no answer to pass.
        r.logic->HighlightCorrectColor(true);
        r.logic->HighlightCorrectTarget(true);
        r.logic->SelectStatueCorrectColor(true);
        r.logic->SetTargetColor(nullptr);
        EXPECT_TRUE(Near(r.Tint("Lamp"), before));
        EXPECT_FALSE(r.Target("Lamp")->MarkedCorrect);
    }

    Room r(R"([{"TargetLocation": "Lamp"}])", "NoSuchRoom");
    r.logic->Init();
    EXPECT_EQ(r.w.CountLog(engine::LogType::Error, "'NoSuchRoom' does not load"), 1);
    EXPECT_EQ(r.logic->_scene.Get(), nullptr);
    // Without a room the logic must not listen for answers, since there would be no target to
    // colour.
    EXPECT_EQ(r.question->onCorrect.ListenerCount(), 0u);
}

TEST(ListenAndColorLogic, ThePictureStandsOnTheBottomOfAWideAndATallBox) {
    // The short side is 1 in both boxes, once the height and once the width, so the fit is tested
    // in each direction.
    for (Vector3 box : {Vector3(4, 1, 0), Vector3(1, 4, 0)}) {
        SCOPED_TRACE(testing::Message() << box.x << " x " << box.y);
        testing_support::TestWorld w;
        SceneObject* o = w.Create("Target");
        // Away from the origin, a picture placed without regard to its target's position would
        // fail the checks below.
        o->GetTransform()->SetPosition({2, 3, 0});
        auto* target = o->AddComponent<ListenAndColorTargetObject>();
        auto* collider = o->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({box.x, box.y});
        target->boundingBox = collider;
        auto* picture = w.Create("Image", o)->AddComponent<engine::SpriteRenderer>();
        target->image = picture;
        auto* value = w.Create("Picture", o)->AddComponent<ZestLib::ImageValue>();
        value->LoadByName("Ball");
        target->SetImage(value);
        ASSERT_EQ(picture->GetSprite(), value->sprite());
        const engine::Bounds b = picture->WorldBounds();
        EXPECT_NEAR(b.center.x, 2, 1e-4f);
        // The box is centred on the target, so its bottom lies at 3 - 0.5 = 2.5 for the wide box
        // and at 3 - 2 = 1 for the tall one.
        EXPECT_NEAR(b.Min().y, 3 - box.y / 2, 1e-4f);
        EXPECT_NEAR(std::min(b.Size().x, b.Size().y), 1, 1e-4f); // fitted to the short side
    }
}
