// The random pickers and placers: spacing with a draw cap, shared used places, each child once,
// the shuffle's one drawn place, swaps that keep the tree a tree, random pictures.
#include "behaviours/randomisers/RandActivator.h"
#include "behaviours/randomisers/RandomAChildToShow.h"
#include "behaviours/randomisers/RandomChildren.h"
#include "behaviours/randomisers/RandomSprite.h"
#include "behaviours/randomisers/RandomSwapChildren.h"
#include "behaviours/randomisers/RandomizePositionAndRotation.h"
#include "behaviours/randomisers/ShuffleChildrenOrder.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/storage/Folders.h"
#include "engine/transform/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

// Names are joined in sibling order, so with one-letter children the string spells the order
// directly.
std::string ChildNames(const SceneObject* parent) {
    std::string out;
    for (auto& c : parent->Children()) out += c->Name();
    return out;
}

/// A seed whose first integer draw from [0, max) is `wanted`.
std::uint32_t SeedDrawing(int wanted, int max) {
    // The search has no upper bound: `wanted` must lie in [0, max), or it would not find a seed.
    for (std::uint32_t seed = 1;; ++seed)
        if (engine::RandomSource(seed).Range(0, max) == wanted) return seed;
}

} // namespace

TEST(RandomizePositionAndRotation, ABoxTooSmallStillPlacesAfterTenDraws) {
    testing_support::TestWorld world;
    auto* r = world.Create("Item")->AddComponent<RandomizePositionAndRotation>();
    r->Owner()->GetTransform()->SetPosition({0, 0, 3});
    r->randomizePosition = true;
    r->avoidOtherRandomValues = true;
    r->positionMin = {1, 1};
    // The box's diagonal is about 0.28, so no two places in it can be further apart than that.
    r->positionMax = {1.2f, 1.2f};
    engine::Random::InitState(5);
    // This is a copy of the global generator, advanced by hand to count draws: 2 numbers for the
    // first place, then 2 for each of kMaxDraws attempts on two further places. With ten attempts
    // that makes 2 + 40 = 42.
    engine::RandomSource expected = engine::Random::Source();
    // The first place is free (one draw of x and y); the next two are too close every time.
    for (int i = 0; i < 2 + 2 * 2 * RandomizePositionAndRotation::kMaxDraws; ++i) expected.NextU32();
    for (int i = 0; i < 3; ++i) r->Randomize();
    // Two copies of a generator agree on their next number only while equally many were taken from
    // both, so one draw too many or too few shows up here.
    EXPECT_EQ(engine::Random::Source().NextU32(), expected.NextU32());
    // A place that failed the spacing on its last attempt is still taken and recorded.
    ASSERT_EQ(r->UsedPositions()->size(), 3u);
    const Vector3 p = r->Owner()->GetTransform()->Position();
    // Only x and y are drawn; z keeps the 3 it was given.
    EXPECT_TRUE(p.x >= 1 && p.x <= 1.2f && p.y >= 1 && p.y <= 1.2f && p.z == 3);

    // Emptied, the next place is taken at the first draw again.
    r->ResetUsedPositions(nullptr);
    // Passing null leaves the component with an empty list it can go on using, not without one.
    EXPECT_TRUE(r->UsedPositions()->empty());
    // Copied afresh so that counting starts from wherever the global generator stands now.
    expected = engine::Random::Source();
    expected.NextU32();
    expected.NextU32();
    r->Randomize();
    EXPECT_EQ(engine::Random::Source().NextU32(), expected.NextU32());
}

TEST(RandomizePositionAndRotation, ComponentsHandedOneListKeepApart) {
    testing_support::TestWorld world;
    engine::Random::InitState(3);
    // One list behind a shared pointer is what lets separate components see each other's places.
    auto shared = std::make_shared<RandomizePositionAndRotation::PositionList>();
    std::vector<RandomizePositionAndRotation*> items;
    for (int i = 0; i < 6; ++i) {
        auto* r = world.Create("Item" + std::to_string(i))->AddComponent<RandomizePositionAndRotation>();
        r->randomizePosition = r->randomizeRotation = r->avoidOtherRandomValues = r->randomizeOnStart = true;
        r->positionMin = {0, 0};
        // Room is ample: a used place rules out a circle of at most 3.14 square units, so five of
        // them block under 16 of the 100. Ten failed draws in a row are then next to impossible,
        // and the spacing check can be strict.
        r->positionMax = {10, 10};
        r->avoidableDistance = 1;
        r->rotationMax = {0, 0, 90};
        // The list has to be handed over before the world steps, because Start already draws a
        // place and would otherwise record it in the component's own list.
        r->ResetUsedPositions(shared);
        items.push_back(r);
    }
    world.Step(); // Start randomizes
    ASSERT_EQ(shared->size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Shared pointers compare by address, so this shows the components kept the very same list
        // and not a copy with equal contents.
        EXPECT_EQ(items[i]->UsedPositions(), shared);
        EXPECT_LE(items[i]->Owner()->GetTransform()->EulerAngles().z, 90.01f);
        // The list holds places in the order they were drawn, and j < i visits each pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_GE(Vector3::Distance((*shared)[i], (*shared)[j]), 1.0f);
    }
}

TEST(RandomChildren, EachChildOnceThenNone) {
    testing_support::TestWorld world;
    SceneObject* host = world.Create("Host");
    // Child b is made inactive on purpose: the picker must hand out inactive children as well.
    for (const char* n : {"a", "b", "c"}) world.Create(n, host)->SetActive(n[0] != 'b');
    auto* picker = host->AddComponent<ZestLib::RandomChildren>();
    std::set<std::string> given;
    for (int i = 0; i < 3; ++i) {
        engine::Transform* t = picker->NextRandomChild();
        ASSERT_NE(t, nullptr);
        given.insert(t->Owner()->Name());
    }
    // A set drops repeats, so three picks can fill it with three names only if no child came
    // twice.
    EXPECT_EQ(given, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(picker->NextRandomChild(), nullptr);
    // Asking again shows that an exhausted picker stays empty and does not start a new round.
    EXPECT_EQ(picker->NextRandomChild(), nullptr);
}

TEST(RandomPickers, OneObjectOrChildIsShown) {
    testing_support::TestWorld world;
    SceneObject* host = world.Create("Host");
    // Switched off first, so the component added below makes its choice only when the host is
    // activated.
    host->SetActive(false);
    std::vector<SceneObject*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(world.Create(n, host));
    host->AddComponent<RandomAChildToShow>();
    auto* activator = world.Create("Activator")->AddComponent<RandActivator>();
    activator->ActivateRandom(); // an empty list: nothing
    host->SetActive(true);
    auto activeCount = [&] {
        int n = 0;
        // Each child's own flag is counted, which does not depend on whether the parent is active.
        for (auto* k : kids) n += k->ActiveSelf();
        return n;
    };
    // No frame was stepped since the activation, so the choice was made within SetActive itself.
    EXPECT_EQ(activeCount(), 1);

    // The null entry is part of the draw: when index 1 comes up the others are switched off and
    // nothing is switched on.
    activator->objectsToActivate = {kids[0], nullptr, kids[1], kids[2]};
    for (std::uint32_t seed = 1; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        // A separate source with the same seed foretells the index, so the test knows which runs
        // should end with no child shown.
        const int drawn = engine::RandomSource(seed).Range(0, 4);
        activator->ActivateRandom();
        EXPECT_EQ(activeCount(), drawn == 1 ? 0 : 1);
    }
}

TEST(ShuffleChildrenOrder, MovesTheFirstHalfToTheDrawnPlace) {
    struct Case {
        const char* children;
        int k;
        const char* expected;
    };
    // One place k is drawn, then for i below n / 2 the child now at i moves to k, looked up again
    // after the previous move. For abcde with k = 3, a goes from 0 to 3, giving bcdae; then the
    // child at 1, by now c, goes to 3, giving bdace. For abcd with k = 1, a moves to 1, giving
    // bacd, and the second move puts it back where it is.
    for (const Case& c : {Case{"abcd", 1, "bacd"}, Case{"abcde", 3, "bdace"}, Case{"abcde", 0, "bacde"}, Case{"ab", 0, "ab"}}) {
        testing_support::TestWorld world;
        SceneObject* parent = world.Create("Parent");
        for (const char* n = c.children; *n; ++n) world.Create(std::string(1, *n), parent);
        auto* shuffle = world.Create("Shuffler")->AddComponent<ShuffleChildrenOrder>();
        shuffle->parentObject = parent;
        const int n = parent->ChildCount();
        // The draw is from [0, n - 1), so the last place is not a candidate. With two children
        // only 0 remains, and the first child moves onto itself.
        engine::Random::InitState(SeedDrawing(c.k, n - 1));
        shuffle->Shuffle();
        EXPECT_EQ(ChildNames(parent), c.expected) << c.children << " k=" << c.k;
    }
    // One child: nothing drawn, nothing moved.
    testing_support::TestWorld world;
    SceneObject* parent = world.Create("Parent");
    world.Create("a", parent);
    auto* shuffle = world.Create("Shuffler")->AddComponent<ShuffleChildrenOrder>();
    shuffle->parentObject = parent;
    engine::Random::InitState(9);
    shuffle->Shuffle();
    // A fresh source with the same seed gives the same next number only if Shuffle took none.
    EXPECT_EQ(engine::Random::Source().NextU32(), engine::RandomSource(9).NextU32());
}

// Parents that hold each other's children: a trade that would make an object its own ancestor is skipped.
TEST(RandomSwapChildren, KeepsWorldPlacesAndTheTreeATree) {
    // The trades depend on the seed, so many seeds are run to meet different combinations,
    // including ones that have to be skipped.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        testing_support::TestWorld world;
        engine::Random::InitState(seed);
        SceneObject* p = world.Create("P");
        SceneObject* q = world.Create("Q");
        q->GetTransform()->SetPosition({10, 0, 0});
        // C is a child of P and, further down, also one of the parents whose children are traded.
        SceneObject* c = world.Create("C", p);
        world.Create("X", c);
        world.Create("Y", q)->GetTransform()->SetPosition({12, 1, 0});
        world.Create("Z", p)->GetTransform()->SetPosition({-3, 2, 0});
        auto* swap = world.Create("Swapper")->AddComponent<RandomSwapChildren>();
        // Trading C, a child of P, for X, a child of C, would put C under itself. Such a pair can
        // come up because both P and C are in this list.
        swap->parents = {p->GetTransform(), c->GetTransform(), q->GetTransform()};
        swap->RandomChildren();
        // A refused trade has to be recognised beforehand: leaving it to the engine to complain
        // would show as an error or a warning here.
        EXPECT_EQ(world.CountLog(engine::LogType::Error) + world.CountLog(engine::LogType::Warning), 0) << seed;
        for (const char* name : {"C", "X", "Y", "Z"}) {
            SceneObject* o = world->FindObject(name);
            ASSERT_NE(o, nullptr) << seed << name;
            // Objects may change parents, but their chain of ancestors must still end at P or Q.
            // One caught in a loop or cut loose would fail this.
            EXPECT_TRUE(o->IsChildOf(p) || o->IsChildOf(q)) << seed << " " << name;
        }
        // Y stands 2 to the right of Q. If a trade kept local coordinates, Y would land elsewhere
        // under a parent with another position, so an unchanged 12 shows that the world place is
        // carried over.
        EXPECT_NEAR(world->FindObject("Y")->GetTransform()->Position().x, 12, 1e-4f);
        EXPECT_NEAR(world->FindObject("Z")->GetTransform()->Position().x, -3, 1e-4f);
    }
}

TEST(RandomSprite, GivesTheImageAPictureAtItsOwnSize) {
    testing_support::TestWorld world;
    const auto content = world.TempFolder() / "content";
    std::filesystem::create_directories(content / "Resources");
    // The stream is a temporary and closes at the end of this statement, so the picture is
    // complete on disk before anything loads it.
    std::ofstream(content / "Resources/Apple.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="24"><rect width="36" height="24" fill="#d22"/></svg>)";
    engine::Folders::SetContent(content);

    SceneObject* face = world.Create("Face");
    auto* image = face->AddComponent<engine::SvgImage>();
    auto* renderer = face->AddComponent<engine::SpriteRenderer>();
    auto* random = face->AddComponent<RandomSprite>(); // Awake draws from the empty list
    EXPECT_EQ(image->GetSprite(), nullptr);
    // The sprite is given by bare name; folder and extension come from the lookup under Resources.
    random->sprites = {"Apple"};
    random->SetRandomSprite();
    ASSERT_NE(image->GetSprite(), nullptr);
    // The size is the width and height written in the SVG, 36 by 24.
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), engine::Vector2(36, 24));
    EXPECT_NE(renderer->GetSprite(), nullptr); // an SVG also loads as a raster sprite
    random->sprites.clear();
    random->SetRandomSprite();
    // An emptied list clears the picture instead of leaving the previous one in place.
    EXPECT_EQ(image->GetSprite(), nullptr);
}
