// The surfer, the creatures and the state actions of the surfing game on small scenes made in code.
#include "activities/surfingzize/ActionRunner.h"
#include "activities/surfingzize/ActivateSceneObject.h"
#include "activities/surfingzize/Attacker.h"
#include "activities/surfingzize/CreateObject.h"
#include "activities/surfingzize/FindValueInChildren.h"
#include "activities/surfingzize/Pelican.h"
#include "activities/surfingzize/SelectRandomValue.h"
#include "activities/surfingzize/SelfRighting.h"
#include "activities/surfingzize/SetSpriteMeshInstanceColors.h"
#include "activities/surfingzize/Surfer.h"
#include "activities/surfingzize/Whale.h"

#include "behaviours/counters/Incrementor.h"
#include "foundation/config/PhysicsSettingsStartUp.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMeshInstance.h"
#include "engine/transform/Transform.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

// ---- weighted choice ----

TEST(SelectRandomValue, WeightsPickInProportionAndOnlyUsableOnes) {
    testing_support::TestWorld w;
    // The fixed seed makes the 10000 draws the same on each run. Weights 1 and 3 give index 0 a
    // share of 1 / 4, and the tolerance of 0.015 is a little over three standard deviations of
    // that share (about 0.0043).
    engine::Random::InitState(11);
    int first = 0;
    for (int i = 0; i < 10000; ++i) first += SurfinVuvir::PickWeightedIndex(std::vector<float>{1, 3}, 2) == 0u;
    EXPECT_NEAR(first / 10000.0, 0.25, 0.015);

    // `always` is the result each draw must give, with nullopt for no choice. A weight counts only
    // if an index below `values` goes with it: {0, 5} with one value leaves just the weight 0, so
    // nothing is chosen, while {1, 5} leaves index 0. An infinite weight beats the finite ones on
    // both sides of it.
    const struct {
        const char* name;
        std::vector<float> weights;
        std::size_t values;
        std::optional<std::size_t> always;
    } cases[] = {
        {"all zero", {0, 0}, 2, std::nullopt},
        {"none", {}, 2, std::nullopt},
        {"NaN and negative skipped", {kNaN, -2, 1}, 3, 2},
        {"weights past the values", {0, 5}, 1, std::nullopt},
        {"weights past the values, first usable", {1, 5}, 1, 0},
        {"infinity after a finite one", {1, kInf, 2}, 3, 1},
    };
    // Fifty draws a case, so that a result which depended on the number drawn would show.
    for (const auto& c : cases)
        for (int i = 0; i < 50; ++i) EXPECT_EQ(SurfinVuvir::PickWeightedIndex(c.weights, c.values), c.always) << c.name;
}

// DoEntered writes selectedValue only when an index was chosen. With the weights {0, 0} the (9, 9,
// 9) put there beforehand must survive, so a reader of the field may see a value from before this
// entry.
TEST(SelectRandomValue, InfinityIsChosenBeforeAnyDrawAndNoChoiceKeepsTheValue) {
    testing_support::TestWorld w;
    auto* select = w.Create("Select")->AddComponent<SurfinVuvir::SelectRandomVector3>();
    select->values = {{1, 0, 0}, {2, 0, 0}};
    select->selectedValue = {9, 9, 9};
    select->weights = {0, 0};
    select->DoEntered();
    EXPECT_EQ(select->selectedValue, Vector3(9, 9, 9));

    select->weights = {kInf, 1};
    // The same seed is set before and after the choice. If DoEntered had taken a number, `next`
    // would be the second of the sequence and could not be expected to match the first, read again
    // below.
    engine::Random::InitState(3);
    select->DoEntered();
    const float next = engine::Random::Value();
    engine::Random::InitState(3);
    EXPECT_EQ(engine::Random::Value(), next); // no number was drawn
    EXPECT_EQ(select->selectedValue, Vector3(1, 0, 0));
}

// ---- the surfer ----

namespace {

// A rider on a board in the sea, with the Surfer component on the board. The members are
// initialised in the order they are declared, so the world must stay first and each parent must
// come before its child.
struct Board {
    testing_support::TestWorld w;
    SceneObject* sea = w.Create("Sea");
    SceneObject* board = w.Create("Board", sea);
    SceneObject* rider = w.Create("Rider", board);
    Surfer* surfer = board->AddComponent<Surfer>();
    int died = 0;

    Board() {
        ZestLib::PhysicsSettingsStartUp::Load();
        board->GetTransform()->SetPosition({2, 1, 0});
        // Half a unit above a board at (2, 1) puts the rider at (2, 1.5) in the world, the place
        // the death test expects it to keep.
        rider->GetTransform()->SetLocalPosition({0, 0.5f, 0});
        rider->AddComponent<engine::Animator>();
        surfer->surfer.Reset(rider->GetTransform());
        surfer->died.AddListener([this] { ++died; });
        // Set after the settings are loaded, so the load cannot bring gravity back. Without
        // gravity the rider's velocity after a death comes from the push alone.
        engine::Physics2DSettings::SetGravity({0, 0});
    }
    // Gravity is a global setting and would otherwise carry over into the tests that run next.
    ~Board() { engine::Physics2DSettings::Reset(); }
};

} // namespace

// The second Die must change nothing: `died` is raised once, and the wait for removal ends with
// both objects gone and no further event.
TEST(Surfer, DyingTwiceFallsOnceAndBothGoAfterTheDeathTime) {
    Board b;
    b.surfer->Die();
    b.surfer->Die();
    EXPECT_TRUE(b.surfer->isDead);
    EXPECT_EQ(b.died, 1);
    // The rider leaves the board for the board's own parent and keeps its world position, so from
    // here on it no longer moves with the board.
    EXPECT_EQ(b.rider->Parent(), b.sea);
    EXPECT_EQ(b.rider->GetTransform()->Position(), Vector3(2, 1.5f, 0)); // where it stood
    EXPECT_FALSE(b.rider->GetComponent<engine::Animator>()->Enabled());
    EXPECT_EQ(b.rider->Layer(), engine::LayerMask::NameToLayer("InertObject"));
    // The fixture gives the rider no body, so the one found here was added by Die.
    auto* body = b.rider->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    b.w.Step(0.02);
    // Velocity times mass gives back the impulse, (-1, 5), whatever the mass of the body is. It is
    // read after one step, as the push shows in the velocity once physics has run.
    EXPECT_NEAR(body->Velocity().x * body->Mass(), -1, 1e-3);
    EXPECT_NEAR(body->Velocity().y * body->Mass(), 5, 1e-3);

    engine::Ref<SceneObject> board(b.board), rider(b.rider);
    // With the 0.02 s step above this makes 3.92 s, when both must still be there. Ten more steps
    // of 0.02 s reach 4.12 s, when both must be gone, so the death time is held between the two.
    b.w.Steps(200, 0.0195); // 3.9 s
    EXPECT_TRUE(board && rider);
    b.w.Steps(10, 0.02);
    EXPECT_FALSE(board);
    EXPECT_FALSE(rider);
    EXPECT_EQ(b.died, 1);
}

// A layer name that is not found costs one error and leaves the rider on layer 0, but the death
// itself is still carried through and announced.
TEST(Surfer, AnUnknownLayerIsNamedAndTheFallGoesOnAndARiderGoneFirstIsSkipped) {
    Board b;
    b.surfer->deathLayer = "Nowhere";
    b.surfer->Die();
    EXPECT_EQ(b.w.CountLog(engine::LogType::Error, "\"Nowhere\""), 1);
    EXPECT_EQ(b.rider->Layer(), 0);
    EXPECT_EQ(b.died, 1);

    // The rider is destroyed while the removal is still pending. Five seconds then run past the
    // death time: the board must go all the same, and the error count stays at the one from the
    // layer.
    engine::Ref<SceneObject> board(b.board);
    b.w->Destroy(b.rider);
    b.w.Steps(5 * 50, 0.02);
    EXPECT_FALSE(board);
    EXPECT_EQ(b.w.CountLog(engine::LogType::Error), 1);
}

// The collisions are made by hand and passed straight to the attacker, so no physics step is
// needed and just the search for a Surfer is tested.
TEST(Surfer, AnAttackerKillsTheSurferItTouchesThroughAParent) {
    Board b;
    SceneObject* whale = b.w.Create("Whale");
    auto* attacker = whale->AddComponent<Attacker>();
    SceneObject* other = b.w.Create("Other");
    engine::Collision2D touch;
    // Nothing at or above this object is a Surfer, so the touch must leave the attacker without a
    // kill.
    touch.collider = other->AddComponent<engine::BoxCollider2D>();
    attacker->OnCollisionEnter2D(touch);
    EXPECT_FALSE(attacker->HasInflictedDeath());

    // The fin hangs under the rider, which hangs under the board that holds the Surfer, so the
    // search has to climb two parents from the collider.
    SceneObject* fin = b.w.Create("Fin", b.rider);
    touch.collider = fin->AddComponent<engine::BoxCollider2D>();
    attacker->OnCollisionEnter2D(touch);
    EXPECT_TRUE(attacker->HasInflictedDeath());
    EXPECT_TRUE(b.surfer->isDead);
    EXPECT_EQ(b.died, 1);
}

// ---- the creatures ----

namespace {

// A world that builds whales with known lines to cross. The whales of one Sea share the animator
// controller, whose one parameter is ShouldSurface.
struct Sea {
    testing_support::TestWorld w;
    std::shared_ptr<const engine::AnimatorController> triggers = activities_test::TriggerController({"ShouldSurface"});

    /// Scale +1, travelling left (a negative speed) from x = 3.
    Whale* MakeWhale(float xSpeed, int* missed, int* exited) {
        SceneObject* o = w.Create("Whale");
        o->GetTransform()->SetPosition({3, -1, 0});
        o->AddComponent<Attacker>();
        w.Create("Body", o)->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(triggers);
        auto* whale = o->AddComponent<Whale>();
        whale->xSpeed = xSpeed;
        whale->minY = -2;
        whale->maxY = -1;
        whale->yVariance = 1;
        whale->surfaceAtX = 0;
        whale->surfaceDistance = 1; // surfaces at 1, misses at -1
        // The listeners keep the pointers, so the counters must live until the last event of the
        // whale has been raised.
        whale->onMissed.AddListener([missed] { ++*missed; });
        whale->onExited.AddListener([exited] { ++*exited; });
        return whale;
    }
};

} // namespace

// Follows one whale along x from 3: it surfaces at 1, misses at -1, exits beyond -8 and is then
// destroyed. Each event must come once, even though the whale stays in the world for a while after
// its exit.
TEST(Whale, SurfacesMissesAndExitsOnceThenGoes) {
    Sea s;
    int missed = 0, exited = 0;
    Whale* whale = s.MakeWhale(-6, &missed, &exited);
    auto* animator = whale->Owner()->GetComponentInChildren<engine::Animator>();
    // The whale destroys its own object at the end, after which `whale` must not be used. The Ref
    // turns false at that moment, and the last wait depends on it.
    engine::Ref<SceneObject> o(whale->Owner());
    s.w.StepUntil([&] { return whale->Owner()->GetTransform()->Position().x < 1.2f; });
    EXPECT_FALSE(animator->GetBool("ShouldSurface"));
    // With frames of 1/60 s a speed of 6 moves the whale 0.1 a frame, so five frames take it from
    // just under 1.2 to below the line at 1.
    s.w.Steps(5);
    EXPECT_TRUE(animator->GetBool("ShouldSurface"));
    EXPECT_EQ(missed, 0);
    s.w.StepUntil([&] { return whale->Owner()->GetTransform()->Position().x < -1.2f; });
    EXPECT_EQ(missed, 1);
    s.w.StepUntil([&] { return exited > 0; });
    // The object still exists when onExited has been raised, so its place can be read here.
    // However the height has varied on the way, it must have stayed between minY and maxY.
    const float y = whale->Owner()->GetTransform()->Position().y;
    EXPECT_TRUE(y >= -2 && y <= -1) << y;
    EXPECT_LT(whale->Owner()->GetTransform()->Position().x, -8);
    s.w.StepUntil([&] { return !o; });
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(missed, 1);
}

// A kill recorded by the Attacker on the same object keeps the Whale from raising onMissed. The
// second half checks how an incrementer hands out the sorting orders.
TEST(Whale, AWhaleThatKilledMissesNothingAndTheIncrementerOrdersWhales) {
    Sea s;
    SceneObject* surferObject = s.w.Create("Surfer");
    surferObject->AddComponent<Surfer>();
    int missed = 0, exited = 0;
    Whale* whale = s.MakeWhale(-6, &missed, &exited);
    engine::Collision2D touch;
    touch.collider = surferObject->AddComponent<engine::BoxCollider2D>();
    whale->Owner()->GetComponent<Attacker>()->OnCollisionEnter2D(touch);
    // The exit lies well past the miss line at -1, so by then the whale has had its chance to
    // report a miss.
    s.w.StepUntil([&] { return whale->HasExited(); });
    EXPECT_EQ(missed, 0);

    auto* counter = s.w.Create("Orders")->AddComponent<Incrementor>();
    counter->value = 5;
    auto make = [&](bool withIncrementer) {
        SceneObject* o = s.w.Create("Whale");
        // Built inactive, so that the sorting order and the incrementer are in place before the
        // whale becomes active and takes its order.
        o->SetActive(false);
        o->AddComponent<engine::SortingGroup>()->SetSortingOrder(3);
        auto* w = o->AddComponent<Whale>();
        if (withIncrementer) w->incrementer.Reset(counter);
        o->SetActive(true);
        return o->GetComponent<engine::SortingGroup>()->SortingOrder();
    };
    // The whale takes the counter's value and the counter then goes up: 5 is handed out and leaves
    // 6, 6 is handed out and leaves 7. A whale without an incrementer keeps its own 3 and does not
    // touch the counter.
    EXPECT_EQ(make(true), 5);
    EXPECT_EQ(make(true), 6);
    EXPECT_EQ(make(false), 3);
    EXPECT_EQ(counter->value, 7);
}

// The pelican crosses from x = -8 to beyond 8. Its target height may change only once it has come
// near the old one, and each new target must lie between minY and maxY.
TEST(Pelican, FliesOutOnItsOwnSideWithNewHeightsOnReachingEach) {
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Pelican");
    o->GetTransform()->SetPosition({-8, 2, 0});
    auto* pelican = o->AddComponent<Pelican>();
    pelican->minY = 1;
    pelican->maxY = 4;
    pelican->ySmoothTime = 0.2f;
    pelican->ySmoothMaxSpeed = 20;
    pelican->xSpeed = 1;
    int exited = 0;
    pelican->onExited.AddListener([&] { ++exited; });
    engine::Ref<SceneObject> alive(o);
    w.Step();
    int targets = 0;
    float target = pelican->YTarget();
    // The loop stops just short of the exit at 8, so that the crossing and the exit are checked
    // apart. The second test of `alive` after the step keeps a destroyed object from being read.
    while (alive && o->GetTransform()->Position().x < 7.9f) {
        const float y = o->GetTransform()->Position().y;
        w.Step();
        if (!alive) break;
        // A new target means the old one was reached in this step, so the height is compared with
        // the old target before `target` is replaced.
        if (pelican->YTarget() != target) {
            ++targets;
            EXPECT_LT(std::fabs(o->GetTransform()->Position().y - target), Pelican::kReachedDistance) << y;
            target = pelican->YTarget();
            EXPECT_TRUE(target >= 1 && target <= 4) << target;
        }
    }
    EXPECT_GT(targets, 3);
    EXPECT_EQ(exited, 0);
    w.StepUntil([&] { return exited > 0; });
    EXPECT_GT(o->GetTransform()->Position().x, 8);
    // The exit comes first and the removal later, so the bird can still be read above. The limit
    // of 20 ends the wait if it is never destroyed.
    w.StepUntil([&] { return !alive; }, 20);
    EXPECT_FALSE(alive);
    EXPECT_EQ(exited, 1);
}

// ---- state actions ----

TEST(StateActions, ActivateShowsWhileEnteredAndRestoresOnLeaving) {
    testing_support::TestWorld w;
    SceneObject* state = w.Create("State");
    SceneObject* target = w.Create("Target");
    SceneObject* child = w.Create("Child", target);
    // Both start inactive, so the first entry shows that a plain activation leaves the child's own
    // flag alone, and the second that `recursive` sets it too.
    target->SetActive(false);
    child->SetActive(false);
    auto* action = state->AddComponent<SurfinVuvir::ActivateSceneObject>();
    action->target.Reset(target);
    action->active = true;
    action->resetOnExit = true;
    action->DoEntered();
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_FALSE(child->ActiveSelf());
    action->DoExited();
    EXPECT_FALSE(target->ActiveSelf());

    action->recursive = true;
    action->DoEntered();
    EXPECT_TRUE(child->ActiveSelf());
    w->Destroy(target);
    w.Step();
    action->DoExited(); // the object went first: nothing to restore

    // Without a target it acts on its own object, and without resetOnExit leaves it as it is.
    action->target.Reset(nullptr);
    action->active = false;
    action->resetOnExit = false;
    action->DoEntered();
    action->DoExited();
    EXPECT_FALSE(state->ActiveSelf());
}

// The copy goes under `parent`, while its position, rotation and scale come from spawnTransform.
// The scale of -1 shows that a mirrored spawn point gives a mirrored copy.
TEST(StateActions, CreateObjectCopiesATemplateAtTheSpawnPoint) {
    testing_support::TestWorld w;
    SceneObject* templates = w.Create("Templates");
    SceneObject* shape = w.Create("Shape", templates);
    shape->SetActive(false);
    SceneObject* parent = w.Create("Spawned");
    SceneObject* spot = w.Create("Spot");
    spot->GetTransform()->SetPositionAndRotation({4, -1, 0}, engine::Quaternion::Euler(0, 0, 30));
    spot->GetTransform()->SetLocalScale({-1, 1, 1});
    auto* create = w.Create("State")->AddComponent<SurfinVuvir::CreateObject>();
    create->objectTemplate.Reset(shape);
    create->parent.Reset(parent->GetTransform());
    create->spawnTransform.Reset(spot->GetTransform());
    create->DoEntered();
    SceneObject* copy = create->storeObject.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(4, -1, 0));
    EXPECT_NEAR(copy->GetTransform()->EulerAngles().z, 30, 1e-3);
    EXPECT_EQ(copy->GetTransform()->LocalScale(), Vector3(-1, 1, 1));

    // The template is inactive and the copy now stays so. storeObject holds just the latest copy,
    // but the first one remains under the parent, which makes two children.
    create->activateOnSpawn = false;
    create->DoEntered();
    EXPECT_FALSE(create->storeObject->ActiveSelf());
    EXPECT_EQ(parent->ChildCount(), 2);
}

TEST(StateActions, FindValueFindsTheFirstActiveEqualValue) {
    testing_support::TestWorld w;
    SceneObject* finder = w.Create("Finder");
    auto add = [&](const char* name, const char* text, bool active) {
        SceneObject* o = w.Create(name, finder);
        o->AddComponent<ZestLib::StringValue>()->value = text;
        o->SetActive(active);
        return o;
    };
    // The order of the children decides: "cat" differs, "hidden" matches but is inactive, and of
    // the two active matches "b" comes before "c".
    add("a", "cat", true);
    add("hidden", "dog", false);
    SceneObject* dog = add("b", "dog", true);
    add("c", "dog", true);
    auto* wanted = w.Create("Wanted")->AddComponent<ZestLib::StringValue>();
    wanted->value = "dog";
    auto* find = finder->AddComponent<SurfinVuvir::FindValueInChildren>();
    find->targetValue.Reset(wanted);
    find->DoEntered();
    EXPECT_EQ(find->foundTarget.Get(), dog);
    // A search without a match leaves foundTarget as it was, so a result that is not null does not
    // prove that the last search found something.
    wanted->value = "cow";
    find->DoEntered();
    EXPECT_EQ(find->foundTarget.Get(), dog);
}

TEST(StateActions, ARunnerRunsItsObjectsActionsInOrder) {
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Runner");
    SceneObject* target = w.Create("Target");
    auto* mesh = w.Create("Mesh")->AddComponent<engine::SpriteMeshInstance>();
    auto* show = o->AddComponent<SurfinVuvir::ActivateSceneObject>();
    show->target.Reset(target);
    show->active = false;
    auto* paint = o->AddComponent<SurfinVuvir::SetSpriteMeshInstanceColors>();
    paint->spriteMeshInstances = {mesh};
    paint->color = engine::Color(1, 0, 0, 1);
    // The runner is added after the two actions and must have both in its list without being told
    // of them.
    auto* runner = o->AddComponent<SurfinVuvir::ActionRunner>();
    ASSERT_EQ(runner->actions.size(), 2u);
    runner->RunSelfActions();
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(mesh->GetColor(), engine::Color(1, 0, 0, 1));
    // Every frame only when asked.
    mesh->SetColor(engine::Color::White());
    w.Step();
    EXPECT_EQ(mesh->GetColor(), engine::Color::White());
    // The flag is read while running: set after the actions have already run, it makes the next
    // step paint the mesh again.
    paint->everyFrame = true;
    w.Step();
    EXPECT_EQ(mesh->GetColor(), engine::Color(1, 0, 0, 1));
}

TEST(StateActions, SelfRightingTurnsABodyUprightAndHomeOrLogsOnceWithoutOne) {
    testing_support::TestWorld w;
    engine::Physics2DSettings::SetGravity({0, 0});
    // Resets the global gravity when the test ends, by whatever way it leaves the scope.
    struct Restore {
        ~Restore() { engine::Physics2DSettings::Reset(); }
    } restore;
    SceneObject* o = w.Create("Board");
    o->GetTransform()->SetPositionAndRotation({2, 0, 0}, engine::Quaternion::Euler(0, 0, 40));
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetMass(10); // the board's, as water slows it
    body->SetDrag(2);
    body->SetAngularDrag(2);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({1.5f, 0.3f});
    o->AddComponent<SurfinVuvir::SelfRighting>();
    w.Steps(8 * 60);
    // The signed angle runs from -180 to 180, so a board a little past upright reads as about -1
    // and not as 359.
    const float angle = engine::Vector3::SignedAngle(Vector3::Up(), o->GetTransform()->Up(), Vector3::Forward());
    EXPECT_LT(std::fabs(angle), 2) << angle;
    EXPECT_LT(o->GetTransform()->Position().x, 1.8f); // on its way to 0

    auto* bare = w.Create("Bare")->AddComponent<SurfinVuvir::SelfRighting>();
    w.Steps(10);
    // The component stays enabled through the ten frames, so the single error is not owed to it
    // having switched itself off.
    EXPECT_TRUE(bare->Enabled());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "SelfRighting needs"), 1);
}
