// The gallery's "Spawning" panel played as a child would: spawning with and without clearing, scattering,
// shuffling a row, cards brought to the front and sent to the back, a random face.
#include "GalleryFixture.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SvgImage.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Taps the panel's buttons and then reads the scene tree, sprite names, positions and sorting
// orders to judge the result. SetUp shows the panel and steps one frame, so Panel and Press rely
// on it having run. Random outcomes are checked in two ways: by bounds and sets of allowed names,
// or by setting the global random state shortly before the tap so that the outcome repeats.
const std::set<std::string> kFruit = {"Fruit_apple", "Fruit_banana", "Fruit_grapes", "Fruit_pear", "Fruit_strawberry"};

// A missing image or sprite gives an empty string, which is in neither set of expected names, so
// the caller's check fails instead of a null pointer being followed. The object itself must not be
// null.
std::string PictureOf(const engine::SceneObject* o) {
    auto* image = o->GetComponent<engine::SvgImage>();
    return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
}

// Points on an edge count as inside, and z is ignored.
bool InBox(engine::Vector3 p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }

/// A seed whose first integer draw from [0, max) is `wanted`.
std::uint32_t SeedDrawing(int wanted, int max) {
    // Tries seeds 1, 2, 3 and so on, each in a generator of its own. The loop has no upper limit,
    // so wanted must lie in [0, max).
    for (std::uint32_t seed = 1;; ++seed)
        if (engine::RandomSource(seed).Range(0, max) == wanted) return seed;
}

} // namespace

class GallerySpawning : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Spawning");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Spawning/" + std::string(path)); }
    void Press(std::string_view button) { Tap(Panel(button)); }
};

TEST_F(GallerySpawning, SpawnKeepsEveryCopyAndSpawnOneKeepsOne) {
    engine::SceneObject* basket = Panel("Basket");
    engine::SceneObject* bowl = Panel("Bowl");
    ASSERT_NE(basket, nullptr);
    ASSERT_NE(bowl, nullptr);
    // Three taps must leave three children in the basket, while two taps on the other button must
    // leave just one in the bowl.
    for (int i = 0; i < 3; ++i) Press("Spawn");
    for (int i = 0; i < 2; ++i) Press("Spawn one");
    world.Step();
    ASSERT_EQ(basket->ChildCount(), 3);
    ASSERT_EQ(bowl->ChildCount(), 1);
    for (auto& copy : basket->Children()) {
        EXPECT_EQ(copy->Name().rfind("Fruit(Clone) - ", 0), 0u) << copy->Name();
        // Exactly 36 characters must follow the prefix; what they are is not checked.
        EXPECT_EQ(copy->Name().size(), std::string("Fruit(Clone) - ").size() + 36);
        EXPECT_TRUE(kFruit.count(PictureOf(copy.get()))) << PictureOf(copy.get());
        // Each copy scattered itself inside the basket when it started.
        EXPECT_TRUE(InBox(copy->GetTransform()->Position(), 62, 264, 302, 504));
    }
    EXPECT_EQ(bowl->GetChild(0)->Name().rfind("Bowl fruit(Clone) - ", 0), 0u);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GallerySpawning, ScatterPlacesTheFruitInsideItsBox) {
    engine::SceneObject* scatter = Panel("Scatter area");
    ASSERT_NE(scatter, nullptr);
    std::vector<engine::Vector3> before;
    for (auto& fruit : scatter->Children()) before.push_back(fruit->GetTransform()->Position());
    Press("Scatter");
    ASSERT_EQ(scatter->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 p = scatter->GetChild(i)->GetTransform()->Position();
        EXPECT_TRUE(InBox(p, 342, 94, 522, 324)) << p.x << ", " << p.y;
        // Compared index by index with the positions copied before the tap, so each fruit has to
        // move, not just one of them.
        EXPECT_NE(p, before[static_cast<std::size_t>(i)]);
    }
}

TEST_F(GallerySpawning, ShuffleReordersTheRowAndItsLayout) {
    engine::SceneObject* row = Panel("Row");
    ASSERT_NE(row, nullptr);
    // With the five fruit listed below, max is 4 and the wanted first draw is 3. The state is set
    // right before the tap, because another draw in between could change the expected order.
    engine::Random::InitState(SeedDrawing(3, row->ChildCount() - 1));
    Press("Shuffle");
    std::vector<std::string> names;
    for (auto& c : row->Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Banana", "Pear", "Apple", "Grapes", "Strawberry"}));
    // The child order alone is not enough: x must rise strictly from each child to the next, so
    // the layout has to follow the shuffle.
    for (int i = 1; i < row->ChildCount(); ++i)
        EXPECT_LT(row->GetChild(i - 1)->GetTransform()->Position().x, row->GetChild(i)->GetTransform()->Position().x);
}

TEST_F(GallerySpawning, FrontAndBackSetTheCardsSortingOrders) {
    engine::SceneObject* cards = Panel("Cards");
    ASSERT_NE(cards, nullptr);
    auto order = [&](const char* card) { return cards->Find(card)->GetComponent<engine::SpriteRenderer>()->SortingOrder(); };
    Press("Front");
    EXPECT_EQ((std::vector<int>{order("Apple card"), order("Grapes card"), order("Pear card")}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cards->GetChild(2)->Name(), "Pear card");
    Press("Back");
    // Sending the pear card back renumbers all three: pear goes from 2 to 0, apple from 0 to 1 and
    // grapes from 1 to 2.
    EXPECT_EQ((std::vector<int>{order("Pear card"), order("Apple card"), order("Grapes card")}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cards->GetChild(0)->Name(), "Pear card");
}

TEST_F(GallerySpawning, TheFaceButtonDrawsAFace) {
    engine::SceneObject* face = Panel("Face");
    ASSERT_NE(face, nullptr);
    const std::set<std::string> faces = {"Face_grin", "Face_smile", "Face_wink", "Face_surprised"};
    EXPECT_TRUE(faces.count(PictureOf(face)));
    std::set<std::string> seen;
    // The fixed seed makes the eight taps repeatable. Repeats among them are fine, as long as at
    // least two different faces turn up.
    engine::Random::InitState(21);
    for (int i = 0; i < 8; ++i) {
        Press("Face button");
        EXPECT_TRUE(faces.count(PictureOf(face))) << PictureOf(face);
        seen.insert(PictureOf(face));
    }
    EXPECT_GT(seen.size(), 1u);
}
