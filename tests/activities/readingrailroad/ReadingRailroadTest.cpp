// The railroad on a small scene made in code: cars coupled by their box widths, the end line taking the
// front car, one bug per cleared flag on the car after the counted one, the prompt of the mode and the
// tips from the third error.
#include "activities/readingrailroad/EndLine.h"
#include "activities/readingrailroad/NewTrainCarTrigger.h"
#include "activities/readingrailroad/ReadingRailroad.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/highlight/FillHighlight.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/spawning/Spawner.h"

#include "learning/encounters/Question.h"

#include "scripting/bindings/Binding.h"

#include "foundation/helpers/ZestSchoolColors.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::SceneObject;

namespace {

// Calls the controller's methods and the lines' trigger callbacks directly on cars built by hand,
// so no test waits for a train to roll into place. Car makes a single car and Train couples
// several through HandleNewTrainCar, which leaves heldCars ordered from the front to the back.
// Most checks read that list, because coupling, removal and the bug all work on a car and its
// neighbour in it. World steps are added only where a joint, a destruction or a component needs
// time to act.
struct Scene {
    testing_support::TestWorld w;
    ReadingRailroad* logic = nullptr;
    SceneObject* spawn = nullptr;

    Scene() {
        logic = w.Create("Logic")->AddComponent<ReadingRailroad>();
        spawn = w.Create("TrainSpawn");
        spawn->GetTransform()->SetPosition({0, -1, 0});
        logic->TrainSpawn = spawn;
        logic->targetNum = w.Create("TargetNum")->AddComponent<ZestLib::IntValue>();
        logic->CurrNum = w.Create("CurrNum")->AddComponent<ZestLib::IntValue>();
        // A bug is due when CurrNum reaches this number, so tests set CurrNum to 1 for "not yet"
        // and to 2 for "now".
        logic->targetNum->value = 2;
    }
    /// A car with the parts the controller touches; inactive until coupled unless `active`.
    SceneObject* Car(const std::string& name, float width, bool active = false) {
        SceneObject* car = w.Create(name);
        car->SetActive(active);
        car->AddComponent<engine::BoxCollider2D>()->SetSize({width, 1});
        // Without gravity the cars stay on their line while the world steps, and only the joints
        // can move them apart.
        car->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        car->AddComponent<engine::FixedJoint2D>();
        car->AddComponent<ZestLib::Clickable>();
        // The paint lies two levels down, at Body/Paint, and is looked up by that path.
        SceneObject* paint = w.Create("Paint", w.Create("Body", car));
        paint->AddComponent<engine::SpriteRenderer>();
        paint->AddComponent<Tessel::Tidbits::ColorSetter>();
        auto* answer = car->AddComponent<ZestLib::Answer>();
        answer->conceptValue = w.Create("Concept", car)->AddComponent<ZestLib::StringValue>();
        // The car's name doubles as its concept, so a change to the "nonanswer" concept is easy to
        // tell.
        answer->conceptValue->SetValue(name);
        w.Create("Icon", car);
        w.Create("Text", car);
        SceneObject* bug = w.Create("Bug", car);
        auto* spawner = bug->AddComponent<ZestLib::Spawner>();
        spawner->template_ = w.Create("Sparkle");
        // Without an appended id the spawned object has the plain name "Sparkle(Clone)", which the
        // bug test searches for.
        spawner->appendGuid = false;
        // Off at first; a car has a bug once this object is active.
        w.Create("LadyBird", bug)->SetActive(false);
        return car;
    }
    /// A train of `count` cars of width 2 led from x = 1.
    void Train(int count) {
        SceneObject* first = Car("Car 0", 2, true);
        first->GetTransform()->SetParent(spawn->GetTransform());
        first->GetTransform()->SetPosition({1, -1, 0});
        // The lead car has nothing ahead of it to be joined to, so its joint is off.
        first->GetComponent<engine::FixedJoint2D>()->SetEnabled(false);
        logic->heldCars = {first};
        // The lead car is entered by hand, the others go through the controller. With width 2 they
        // stand at x = 1, 3, 5, 7, since half of each neighbour, 1 + 1, lies between two centres.
        for (int i = 1; i < count; ++i) logic->HandleNewTrainCar(Car("Car " + std::to_string(i), 2));
    }
    bool HasBug(SceneObject* car) const { return car->GetTransform()->Find("Bug/LadyBird")->Owner()->ActiveSelf(); }
};

} // namespace

TEST(ReadingRailroad, NewCarsCoupleBehindTheLastByTheirBoxWidths) {
    Scene s;
    s.Train(1);
    SceneObject* narrow = s.Car("Narrow", 1);
    SceneObject* wide = s.Car("Wide", 1.5f);
    // Scaled before it is coupled, since its place depends on the scaled width: 1.5 x 2 = 3, so
    // half of it is 1.5.
    wide->GetTransform()->SetLocalScale({2, 1, 1});
    s.logic->HandleNewTrainCar(narrow);
    s.logic->HandleNewTrainCar(wide);
    ASSERT_EQ(s.logic->heldCars.size(), 3u);
    EXPECT_EQ(s.logic->heldCars[2].Get(), wide);
    // The lead car's centre 1, plus its half width 1, plus the narrow half 0.5, gives 2.5. The
    // wide car then stands at 2.5 + 0.5 + 1.5 = 4.5.
    EXPECT_NEAR(narrow->GetTransform()->Position().x, 1 + 1 + 0.5f, 1e-4);
    EXPECT_NEAR(wide->GetTransform()->Position().x, 2.5f + 0.5f + 1.5f, 1e-4) << "the scaled box counts";
    EXPECT_NEAR(wide->GetTransform()->Position().y, -1, 1e-4);
    EXPECT_EQ(wide->GetTransform()->Parent(), s.spawn->GetTransform());
    EXPECT_TRUE(wide->ActiveSelf());
    // A car's joint holds the body of the car directly ahead, so the chain can be opened at any
    // one place.
    EXPECT_EQ(narrow->GetComponent<engine::FixedJoint2D>()->ConnectedBody(), s.logic->heldCars[0]->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(wide->GetComponent<engine::FixedJoint2D>()->ConnectedBody(), narrow->GetComponent<engine::Rigidbody2D>());
    s.w.Steps(5);
    // 4.5 - 2.5 = 2, the gap set when the cars were coupled; a joint with another rest distance
    // would pull them away from it.
    EXPECT_NEAR(wide->GetTransform()->Position().x - narrow->GetTransform()->Position().x, 2, 1e-3) << "the joint holds them as placed";
}

TEST(ReadingRailroad, WithNoCarHeldTheNewCarLeadsFromTheSpawnOrigin) {
    Scene s;
    SceneObject* car = s.Car("Car", 2);
    s.logic->HandleNewTrainCar(car);
    ASSERT_EQ(s.logic->heldCars.size(), 1u);
    // An empty train is no dead end: with a warning the new car becomes the front one, placed at
    // the spawn point itself.
    EXPECT_EQ(car->GetTransform()->Position(), s.spawn->GetTransform()->Position());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no car is held"), 1);
}

TEST(ReadingRailroad, TheEndLineRemovesTheFrontCarAndUncouplesTheNext) {
    Scene s;
    s.Train(3);
    // Held as a Ref so that its destruction can be seen; the next car survives, so a plain pointer
    // is enough for it.
    engine::Ref<SceneObject> front = s.logic->heldCars[0];
    SceneObject* next = s.logic->heldCars[1].Get();
    auto* line = s.w.Create("EndLine")->AddComponent<EndLine>();
    line->controller = s.logic;
    line->OnTriggerEnter2D(front->GetComponent<engine::BoxCollider2D>());
    // The step lets the destruction take effect before the Ref is checked.
    s.w.Step();
    ASSERT_EQ(s.logic->heldCars.size(), 2u);
    EXPECT_EQ(s.logic->heldCars[0].Get(), next);
    EXPECT_EQ(front.Get(), nullptr) << "destroyed";
    // The second car leads now and must not hang on a body that is gone. The one after it keeps
    // its joint, since its partner is still there.
    EXPECT_FALSE(next->GetComponent<engine::FixedJoint2D>()->Enabled());
    EXPECT_TRUE(s.logic->heldCars[1]->GetComponent<engine::FixedJoint2D>()->Enabled());

    auto* trigger = s.w.Create("NewCarLine")->AddComponent<NewTrainCarTrigger>();
    int asked = 0;
    trigger->needProduct.AddListener(trigger, [&] { ++asked; });
    // The same car enters the other line: that line asks for one new car and leaves the making of
    // it to its listeners.
    trigger->OnTriggerEnter2D(next->GetComponent<engine::BoxCollider2D>());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "new car"), 1);
}

TEST(ReadingRailroad, TheCountedCarPutsOneBugOnTheNextCarPerClearedFlag) {
    Scene s;
    s.Train(4);
    // Reads the list afresh on each call, so the index always means the current place in the
    // train.
    auto car = [&](int i) { return s.logic->heldCars[static_cast<std::size_t>(i)].Get(); };
    s.logic->CurrNum->value = 1;
    s.logic->CheckAndShowBug(car(0));
    EXPECT_FALSE(s.logic->BugShown()) << "not the counted car";
    s.logic->CurrNum->value = 2;
    s.logic->CheckAndShowBug(car(0));
    // The count still matches, but the flag set by the call before blocks this one; otherwise the
    // car at index 2 would have a bug too.
    s.logic->CheckAndShowBug(car(1));
    EXPECT_TRUE(s.logic->BugShown());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.HasBug(car(i)), i == 1) << i;
    EXPECT_FALSE(car(1)->GetComponent<ZestLib::Clickable>()->Enabled());
    EXPECT_EQ(car(1)->GetComponent<ZestLib::Answer>()->conceptValue->value, ReadingRailroad::kNonAnswer);
    EXPECT_FALSE(car(1)->GetTransform()->Find("Icon")->Owner()->ActiveSelf());
    // Icon and Text both go, whichever of them the mode had shown, so the bug has the car to
    // itself.
    EXPECT_FALSE(car(1)->GetTransform()->Find("Text")->Owner()->ActiveSelf());
    EXPECT_NE(car(1)->GetTransform()->Find("Bug/Sparkle(Clone)"), nullptr) << "the bug's spawner spawned";

    s.logic->ClearShowFlag();
    // The counted car is the last, so there is no neighbour to take the bug. The flag stays down,
    // and the next call can still place one.
    s.logic->CheckAndShowBug(car(3));
    EXPECT_FALSE(s.logic->BugShown()) << "the last car has none behind it";
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no car behind it"), 1);
    // The same count with a car behind: the bug goes from index 2 to index 3.
    s.logic->CheckAndShowBug(car(2));
    EXPECT_TRUE(s.logic->BugShown());
    EXPECT_TRUE(s.HasBug(car(3)));
}

TEST(ReadingRailroad, TheModeChoosesThePromptAndAWrongCarIsGreyed) {
    for (const char* mode : {"IconsOnCars", "WordsOnCars"}) {
        // A new scene for each mode, so the prompt shown for one cannot linger in the other.
        Scene s;
        s.logic->Mode = s.w.Create("Mode")->AddComponent<ZestLib::StringValue>();
        s.logic->Mode->SetValue(mode);
        auto* word = s.w.Create("Word")->AddComponent<ZestLib::StringValue>();
        word->SetValue("cat");
        s.logic->TargetText = s.w.Create("TargetText");
        auto* shownWord = s.logic->TargetText->AddComponent<ZestLib::StringValue>();
        auto* binding = s.logic->TargetText->AddComponent<ZestLib::Binding>();
        // Wired by hand to copy the word's value into the prompt's; shownWord stays empty until
        // this binding is refreshed.
        binding->source = word;
        binding->sourceMemberName = "value";
        binding->target = shownWord;
        binding->targetMemberName = "value";
        s.logic->TargetImage = s.w.Create("TargetImage");
        s.logic->RefreshBinding();
        const bool icons = std::string(mode) == "IconsOnCars";
        EXPECT_EQ(s.logic->IsImagePromptMode(), !icons) << mode;
        EXPECT_EQ(s.logic->TargetText->ActiveSelf(), icons) << mode;
        EXPECT_EQ(s.logic->TargetImage->ActiveSelf(), !icons) << mode;
        // With icons on the cars the word is the prompt and its binding runs, giving "cat". With
        // words on the cars the text is hidden and its value stays unset.
        EXPECT_EQ(shownWord->value, icons ? std::optional<std::string>("cat") : std::nullopt) << "the shown prompt is refreshed";
    }
    Scene s;
    SceneObject* car = s.Car("Car", 2, true);
    auto* paint = car->GetTransform()->Find("Body/Paint")->Owner()->GetComponent<engine::SpriteRenderer>();
    s.logic->DisableCar(car->GetTransform());
    // The paint below Body gets the colour, though DisableCar is handed only the car's transform.
    EXPECT_EQ(paint->GetColor(), ZestSchoolColors::GetColorFromName(ReadingRailroad::kDisabledColor));
}

TEST(ReadingRailroad, TipsPlayAndFlashFromTheThirdError) {
    struct Case {
        int errors;
        bool withSound;
        bool tip;
    };
    // Two errors give no tip, three do, and four show that it is not tied to exactly three. The
    // last row has no audio source: the flash must still come.
    for (const Case& c : {Case{2, true, false}, Case{3, true, true}, Case{4, true, true}, Case{3, false, true}}) {
        Scene s;
        SceneObject* flash = s.w.Create("FlashBg");
        auto* bg = flash->AddComponent<engine::SpriteRenderer>();
        auto* highlight = flash->AddComponent<ZestLib::FillHighlight>();
        s.logic->FlashBg = flash;
        auto* errors = s.w.Create("Errors")->AddComponent<ZestLib::IntValue>();
        errors->value = c.errors;
        engine::AudioSource* sound = nullptr;
        if (c.withSound) {
            // The sound sits on the same object as the error counter, so handing PlayTips the
            // counter is enough for it to find the source.
            sound = errors->Owner()->AddComponent<engine::AudioSource>();
            sound->SetClip(engine::Resources::Load<engine::AudioClip>("Prompt_ReadingRailroad_2"));
        }
        s.w.Step();
        s.logic->PlayTips(errors);
        SCOPED_TRACE(testing::Message() << c.errors << (c.withSound ? " errors" : " errors, no sound"));
        // The background takes on the highlight colour when it flashes, so comparing the two tells
        // whether a tip was given.
        EXPECT_EQ(bg->GetColor() == highlight->highlightColor, c.tip);
        if (sound) {
            EXPECT_EQ(sound->IsPlaying(), c.tip);
        }
        // The missing source is reported once as a warning and does not stop the tip.
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no audio source"), c.withSound ? 0 : 1);
    }
}
