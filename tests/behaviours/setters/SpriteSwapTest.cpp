// Sprite sheets swapped onto a rig by object name, the three characters' sheets and accessories, sprite
// meshes replaced from the character's folder, and the mask modes.
#include "behaviours/setters/KSBSwapper.h"
#include "behaviours/setters/SpriteMaskInteractionSetter.h"
#include "behaviours/setters/SpriteSwap.h"

#include "PictureFiles.h"

#include "support/TestWorld.h"

#include "engine/render/SpriteMeshInstance.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>

using engine::SceneObject;

namespace {

// Builds a small rig and a temporary content folder, swaps character sheets onto the rig, and
// reads back what its renderers, meshes and accessories show. The sheets differ in the size of
// their head sprite, so a rectangle alone tells which character and which view were loaded. The
// fixture writes the content before it loads the tail mesh and adds the swapper, and the tests
// then reach the swap through the swapper or through a placed swap component. A last test, on a
// world of its own, covers the mask mode setter.
const char* kCharacters[] = {"Zuva", "Zize", "Zirav"};

class SpriteSwapTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    SceneObject* rig = nullptr;
    SceneObject* head = nullptr;
    SceneObject* accessories[5] = {};
    KSBSwapper* swapper = nullptr;

    void SetUp() override {
        const auto resources = setters_tests::UseContent(world.TempFolder() / "content");
        // Each character's sheets: the head's width tells the character, its height the view.
        for (int c = 0; c < 3; ++c)
            for (const char* view : {"Front", "Side"}) {
                const std::string file = resources / kCharacters[c] / (std::string(kCharacters[c]) + "_" + view + "_SpriteSheet");
                // Zize is index 1, so her head is 20 wide, and 8 high in the front view or 4 in
                // the side view. No two sheets share both numbers.
                const int width = 10 * (c + 1), height = view == std::string("Front") ? 8 : 4;
                setters_tests::Write(file + ".png", setters_tests::Png(64, 16));
                setters_tests::Write(file + ".sheet.json", R"({"sprites": [{"name": "Head", "rect": [0, 0, )" + std::to_string(width) +
                                                               ", " + std::to_string(height) + R"(]}, {"name": "Arm", "rect": [40, 0, 4, 4]}]})");
            }
        // Two meshes share the name Tail: four vertices in Zize's folder, three at the top of the
        // resources. The vertex count tells which was taken.
        setters_tests::Write(resources / "Zize" / "Tail.mesh.json", std::string(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]], "triangles": [0,1,2,2,1,3]})"));
        setters_tests::Write(resources / "Tail.mesh.json", std::string(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})"));

        rig = world.Create("Body Front");
        head = world.Create("Head", rig);
        head->AddComponent<engine::SpriteRenderer>();
        // The rig starts with the shared mesh of three vertices, and the mesh files must be
        // written before this load.
        world.Create("Tail", rig)->AddComponent<engine::SpriteMeshInstance>()->SetMesh(engine::Resources::Load<engine::Mesh>("Tail"));
        swapper = rig->AddComponent<KSBSwapper>();
        const char* names[] = {"hat", "hair", "bow", "lashes R", "lashes L"};
        for (int i = 0; i < 5; ++i) accessories[i] = world.Create(names[i], rig);
        swapper->hat = accessories[0];
        swapper->hair = accessories[1];
        swapper->bow = accessories[2];
        swapper->eyelashesRight = accessories[3];
        swapper->eyelashesLeft = accessories[4];
    }
    // Without a sprite the result is an empty rectangle, so a swap that set nothing fails the size
    // comparison instead of dereferencing null.
    engine::Rect HeadRect() const {
        auto& sprite = head->GetComponent<engine::SpriteRenderer>()->GetSprite();
        return sprite ? sprite->GetRect() : engine::Rect();
    }
    // One digit per accessory in array order, so "01011" means hair and both lashes are on while
    // hat and bow are off.
    std::string Shown() const {
        std::string out;
        for (auto* a : accessories) out += a->ActiveSelf() ? "1" : "0";
        return out;
    }
};

} // namespace

TEST_F(SpriteSwapTest, EachCharacterTakesItsOwnSheetForTheViewAndItsAccessories) {
    // The rows run one after another on the same rig, so each swap must also switch off what the
    // row before left on. The last row shows that "Side" alone is enough to pick the side view.
    const struct {
        Katydid character;
        const char* rigName;
        float width, height;
        const char* accessories; // hat, hair, bow, both lashes
    } cases[] = {
        {Katydid::Zirav, "Body Front", 30, 8, "10000"}, {Katydid::Zize, "Body Front", 20, 8, "01011"},
        {Katydid::Zuva, "Body Front", 10, 8, "00111"},  {Katydid::Zirav, "Body Side", 30, 4, "10000"},
        {Katydid::Zize, "Side", 20, 4, "01011"},
    };
    for (const auto& c : cases) {
        // The enum value is used as an index, so kCharacters has to keep the order of Katydid.
        SCOPED_TRACE(std::string(kCharacters[static_cast<int>(c.character)]) + " on " + c.rigName);
        // The view follows the rig's name, so the rename has to come before the swap.
        rig->SetName(c.rigName);
        swapper->Swap(c.character);
        EXPECT_EQ(HeadRect().width, c.width);
        EXPECT_EQ(HeadRect().height, c.height);
        EXPECT_EQ(Shown(), c.accessories);
        // Checked with no world step in between, so a removal put off to the end of the frame
        // would fail here.
        EXPECT_EQ(rig->GetComponent<SpriteSwap>(), nullptr) << "the swap it added is gone at once";
    }
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(SpriteSwapTest, SpriteMeshesComeFromTheCharactersFolderWhereItHasOne) {
    auto* tail = rig->Find("Tail")->GetComponent<engine::SpriteMeshInstance>();
    // Zuva comes first, while the shared mesh is still in place. After Zize's swap the count of
    // three could no longer be told from a mesh left untouched.
    swapper->Swap(Katydid::Zuva);
    EXPECT_EQ(tail->GetMesh()->VertexCount(), 3) << "Zuva has no tail of her own";
    swapper->Swap(Katydid::Zize);
    EXPECT_EQ(tail->GetMesh()->VertexCount(), 4);
    EXPECT_EQ(tail->GetMesh()->Name(), "Tail");
}

TEST_F(SpriteSwapTest, ASwapPlacedInTheSceneStaysAndInactiveRenderersAreLeft) {
    // With a swap component already on the rig the swapper uses that one, overwrites its baseName
    // and leaves it there.
    auto* placed = rig->AddComponent<SpriteSwap>();
    placed->baseName = "unchanged";
    auto* arm = world.Create("Arm", rig);
    arm->AddComponent<engine::SpriteRenderer>();
    // The sheets do hold a sprite named Arm, so a sprite that stays null shows the inactive object
    // was passed over, not that its name was missing.
    arm->SetActive(false);
    swapper->Swap(Katydid::Zize);
    EXPECT_EQ(rig->GetComponent<SpriteSwap>(), placed);
    EXPECT_EQ(placed->baseName, "_Front_SpriteSheet");
    EXPECT_EQ(HeadRect().width, 20);
    EXPECT_EQ(arm->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr);

    placed->DoSwap("Zuva", "No_SpriteSheet"); // no such sheet: nothing changes
    EXPECT_EQ(HeadRect().width, 20);
    // Takes the folder and the full sheet name. The width going from 20 to 10 shows that the
    // failed call before it did not block a later swap.
    placed->DoSwap("Zuva", "Zuva_Side_SpriteSheet");
    EXPECT_EQ(HeadRect().width, 10);
}

TEST(SpriteMaskInteractionSetter, SetsTheOwnRenderersMaskMode) {
    testing_support::TestWorld world;
    auto* o = world.Create("Masked");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    auto* setter = o->AddComponent<SpriteMaskInteractionSetter>();
    setter->SetToInside();
    EXPECT_EQ(renderer->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
    setter->SetToOutside();
    EXPECT_EQ(renderer->MaskInteraction(), engine::SpriteMaskInteraction::VisibleOutsideMask);
    setter->SetToNone();
    EXPECT_EQ(renderer->MaskInteraction(), engine::SpriteMaskInteraction::None);
    // An object without a renderer: there is nothing to compare, the call just has to return.
    world.Create("Bare")->AddComponent<SpriteMaskInteractionSetter>()->SetToInside();
}
