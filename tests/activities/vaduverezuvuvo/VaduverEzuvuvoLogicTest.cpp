// The jumping game on a small scene made in code: a ground, a start block, a character with its drawing
// and height mark, a camera node, and block templates (letter, honeycomb, stink bug) and a grass tuft.
// Landings are told to the blocks as the simulation tells them, with the character's body and a contact.
#include "activities/vaduverezuvuvo/LetterBlock.h"
#include "activities/vaduverezuvuvo/RideroVazozozBlock.h"
#include "activities/vaduverezuvuvo/VaduverEzuvuvoLogic.h"

#include "shell/settings/ParentalControls.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using Kind = VaduverEzuvuvoLogic::BlockKind;

namespace {

// Compares axis by axis with a tolerance of 1e-4, so a failure names the axis that is off. The
// optional text is added to each of the three messages.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// One game on its own world. The objects belong to the world and the raw pointers only borrow
// them, so they are good until their object is destroyed. The listeners added in the constructor
// capture this, so a Jump must stay where it was built. A test changes settings after
// construction, calls Begin, and then plays through StartCharge, ReleaseCharge and Touch.
struct Jump {
    testing_support::TestWorld w;
    VaduverEzuvuvoLogic* game = nullptr;
    SceneObject *startBlock = nullptr, *characterObject = nullptr, *visuals = nullptr, *mark = nullptr, *camera = nullptr;
    engine::Rigidbody* body = nullptr;
    // Every Box wears plain, while red is only in the letter template's colour list, so a block's
    // material shows whether it was coloured.
    std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>(), plain = std::make_shared<engine::Material>();
    int landed = 0, over = 0, started = 0;

    // A cube with its own collider, placed by its centre. A block of height 1 at y 0.5 therefore
    // stands on y 0, which is the top of the ground: centre -0.5, height 1.
    SceneObject* Box(const std::string& name, SceneObject* parent, Vector3 at, Vector3 scale = {1, 1, 1}) {
        auto* o = w.Create(name, parent);
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetLocalScale(scale);
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh("Cube"));
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(plain);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }

    // Builds the scene but leaves the game inactive. maxBlocks goes straight into the block limit,
    // and withMark = false leaves checkHeight unset; the last test uses both.
    explicit Jump(int maxBlocks = 5, bool withMark = true) {
        auto* root = w.Create("Game");
        Box("Ground", root, {0, -0.5f, 0}, {200, 1, 200});
        startBlock = Box("Start Block", root, {0, 0.5f, 0});
        characterObject = Box(RideroVazozozBlock::kCharacterName, root, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
        body = characterObject->AddComponent<engine::Rigidbody>();
        visuals = w.Create("Visuals", characterObject);
        visuals->GetTransform()->SetLocalScale({2, 2, 1});
        mark = w.Create("Check Height", characterObject);
        // The parent's scale of 0.5 halves this offset, so the mark sits 0.15 below the
        // character's centre.
        mark->GetTransform()->SetLocalPosition({0, -0.3f, 0});
        camera = w.Create("Camera Node", root);
        camera->GetTransform()->SetPosition({-2, 6, -9});

        auto* templates = w.Create("Templates", root);
        // Inactive, so the templates take no part in the scene themselves and only the blocks made
        // from them are played on.
        templates->SetActive(false);
        // The height of 1.2 is the template height behind the 3 * 1.2 drop that the landing test
        // expects.
        auto* letter = Box("Letter Block", templates, {}, {1, 1.2f, 1});
        letter->AddComponent<engine::Rigidbody>();
        auto* letterBlock = letter->AddComponent<LetterBlock>();
        letterBlock->text = w.Create("Letter", letter)->AddComponent<engine::TextMesh>();
        letterBlock->blockRenderer = letter->GetComponent<engine::MeshRenderer>();
        letterBlock->colorMaterials = {red};
        auto* honey = Box("Honeycomb", templates, {});
        honey->AddComponent<RideroVazozozBlock>();
        auto* stink = Box("Stink Bug", templates, {});
        stink->AddComponent<RideroVazozozBlock>();

        auto* gameObject = w.Create("Logic", root);
        // Switched off before the component is added, so the game cannot start with half of its
        // fields set. Begin switches it on.
        gameObject->SetActive(false);
        game = gameObject->AddComponent<VaduverEzuvuvoLogic>();
        // With these three values a hold of 0.25 s is half a charge: 100 + (300 - 100) * 0.5 =
        // 200.
        game->maxChargeTime = 0.5f;
        game->minCharge = 100;
        game->maxCharge = 300;
        game->minSpawnDistance = 2;
        game->maxSpawnDistance = 3;
        // The two shares add up to 0.3, so a draw of 0.3 or more gives a letter.
        game->stinkBugProbability = 0.2f;
        game->honeycombProbability = 0.1f;
        game->difficultyRampUpRate = 0.5f;
        game->jumpHeightAngle = 45;
        game->gravity = 20;
        game->_maxSimultaneousBlocks = maxBlocks;
        game->cameraNode = camera->GetTransform();
        game->character = body;
        game->characterVisuals = visuals->GetTransform();
        if (withMark) game->checkHeight = mark->GetTransform();
        game->LetterBlockTemplate = letter;
        game->HoneycombTemplate = honey;
        game->StinkBugTemplate = stink;
        game->GrassTuftTemplate = w.Create("Tuft", templates);
        game->startBlock = startBlock;
        // Added before the game is switched on, so the start of the very first game is counted
        // too.
        game->onLanded.AddListener([this] { ++landed; });
        game->onGameOver.AddListener([this] { ++over; });
        game->onGameStarted.AddListener([this] { ++started; });
    }
    // Switches the game on and runs one step, after which the first block exists. Settings that
    // the start reads must be changed before this call.
    void Begin() {
        game->Owner()->SetActive(true);
        w.Step();
    }
    // The block spawned last, which is the one the next jump aims at. The list must not be empty,
    // so call it only after Begin.
    SceneObject* Newest() const { return game->SpawnedBlocks().back().Get(); }
    /// The character touching the block at a contact point of that height.
    void Touch(SceneObject* block, float contactY) {
        // Calls the block's handler directly, without a physics step. The contacts are a view of
        // this one local point and end with the call. The lookup by the base type finds letter
        // blocks as well.
        engine::ContactPoint point;
        point.point = {block->GetTransform()->Position().x, contactY, 0};
        engine::Collision c;
        c.rigidbody = body;
        c.collider = characterObject->GetComponent<engine::BoxCollider>();
        c.contacts = std::span<const engine::ContactPoint>(&point, 1);
        block->GetComponent<RideroVazozozBlock>()->OnCollisionEnter(c);
    }
    // Lies 0.2 under the mark, far enough below it that a touch at this height is always a landing
    // and never the end of the game.
    float Feet() const { return mark->GetTransform()->Position().y - 0.2f; }
    /// Lands on the newest block as the simulation would tell it: a touch at the character's feet.
    void LandOnNewest() {
        // Only a touch after a leap counts as a landing, hence the charge and release first. No
        // step runs in between, so the character has not moved and the touch is told at its
        // present height.
        game->StartCharge();
        game->ReleaseCharge();
        Touch(Newest(), Feet());
    }
};

} // namespace

// The draw is given as a number, so no game has to be started. With stink bugs allowed, draws
// below 0.2 give a stink bug and those from there up to 0.3 a honeycomb. When they are not
// allowed, their share goes to the honeycomb and the letters keep theirs: 0.15 turns from stink
// bug to honeycomb, while 0.35 is a letter.
TEST(VaduverEzuvuvo, TheBlockDrawFollowsTheSharesAndTheParentalSetting) {
    Jump j;
    struct Case {
        float r;
        bool allowed;
        Kind kind;
    };
    for (const Case& c : {Case{0.15f, false, Kind::Honeycomb}, Case{0.15f, true, Kind::StinkBug}, Case{0.05f, false, Kind::Honeycomb},
                          Case{0.25f, true, Kind::Honeycomb}, Case{0.25f, false, Kind::Honeycomb}, Case{0.3f, true, Kind::Letter},
                          Case{0.35f, false, Kind::Letter}}) {
        // Set again for each case, because the setting is shared and not part of the scene.
        ZestLib::ParentalControls::SetAllowFlatulence(c.allowed);
        EXPECT_EQ(j.game->DrawBlockKind(c.r), c.kind) << c.r << (c.allowed ? " allowed" : " not allowed");
    }
}

TEST(VaduverEzuvuvo, ChargeGrowsWithTheHoldAndSquashesTheBlockToHalf) {
    Jump j;
    j.Begin();
    j.game->StartCharge();
    j.w.Steps(25, 0.01); // half of maxChargeTime
    // One step of 0.01 s adds 4 to the charge, so a tolerance of 1 still catches a hold counted
    // one step too long or too short.
    EXPECT_NEAR(j.game->chargeLevel, 200, 1.0f);
    j.w.Steps(60, 0.01);
    // The hold is now 0.85 s, well past maxChargeTime, and the charge stops at maxCharge.
    EXPECT_FLOAT_EQ(j.game->chargeLevel, 300);
    EXPECT_FLOAT_EQ(j.startBlock->GetTransform()->LocalScale().y, 0.5f);
    // Half the height needs half the centre height, 0.25, to keep the underside on the ground at
    // 0.
    EXPECT_FLOAT_EQ(j.startBlock->GetTransform()->Position().y, 0.25f);

    // A new game while squashed starts on a block of its first size.
    {
        Jump k;
        k.Begin();
        k.game->StartCharge();
        k.w.Steps(60, 0.01);
        // There is no release before this, so the spring back never ran and Reset itself has to
        // restore size and place.
        k.game->Reset();
        EXPECT_FLOAT_EQ(k.startBlock->GetTransform()->LocalScale().y, 1);
        EXPECT_FLOAT_EQ(k.startBlock->GetTransform()->Position().y, 0.5f);
    }

    // The release springs the block back over half a second.
    j.game->ReleaseCharge();
    // The character counts as off the block from the release on, before any step has run.
    EXPECT_FALSE(j.game->IsLanded());
    j.w.Steps(60, 0.01);
    EXPECT_NEAR(j.startBlock->GetTransform()->LocalScale().y, 1, 1e-4);
    EXPECT_NEAR(j.startBlock->GetTransform()->Position().y, 0.5f, 1e-4);
}

// The share of the hold would be a division by zero here; the game must take it as a full charge
// after the first step.
TEST(VaduverEzuvuvo, NoChargeTimeIsAFullChargeAtOnce) {
    Jump j;
    j.game->maxChargeTime = 0;
    j.Begin();
    j.game->StartCharge();
    j.w.Step(0.01);
    EXPECT_FLOAT_EQ(j.game->chargeLevel, 300);
}

TEST(VaduverEzuvuvo, TheJumpLeansByItsAngleTowardsTheNewestBlock) {
    Jump j;
    j.Begin();
    // Sine and cosine of the 45 degrees in jumpHeightAngle are both this value, so the leap goes
    // as far up as it goes forward.
    const float s = std::sqrt(0.5f);
    j.game->StartCharge();
    j.w.Steps(60, 0.01);
    // Puts the target exactly on +x of the character. It lies 0.9 lower, yet the expected lean
    // stays at 45 degrees: only the horizontal direction to the block counts.
    j.Newest()->GetTransform()->SetPosition({3, 0.6f, 0});
    j.body->SetPosition({0, 1.5f, 0});
    j.game->ReleaseCharge();
    // Read before the next step, while the force is still pending. 300 * 0.7071 gives about 212 on
    // both x and y.
    ExpectNear(j.body->PendingForce(), Vector3{s, s, 0} * 300, "the full charge along it");
    EXPECT_FALSE(j.startBlock->GetComponent<engine::BoxCollider>()->Enabled()) << "the landed block lets the character go";
    EXPECT_FALSE(j.characterObject->GetComponent<engine::BoxCollider>()->Enabled());

    struct Case {
        Vector3 block;
        Vector3 direction;
        const char* what;
    };
    // In the last case the block has no horizontal distance to the character, so there is no
    // direction to take from it, and the jump falls back to +x.
    for (const Case& c : {Case{{3, 0.6f, 0}, {s, s, 0}, "along +x"}, Case{{0, 0.6f, 3}, {0, s, s}, "along +z, turned"},
                          Case{{0, 0.6f, 0}, {s, s, 0}, "straight under: along the course"}}) {
        j.Newest()->GetTransform()->SetPosition(c.block);
        j.body->SetPosition({0, 1.5f, 0});
        ExpectNear(j.game->JumpDirection(), c.direction, c.what);
    }
}

TEST(VaduverEzuvuvo, LandingsSpawnBlocksDropGrassAndMoveTheCamera) {
    Jump j;
    j.Begin();
    ASSERT_EQ(j.game->SpawnedBlocks().size(), 1u);
    EXPECT_EQ(j.started, 1);
    SceneObject* first = j.Newest();
    const Vector3 firstAt = first->GetTransform()->Position();
    // The start block's centre at 0.5 plus 3.6 makes 4.1.
    EXPECT_NEAR(firstAt.y, 0.5f + 3 * 1.2f, 1e-4) << "dropped from three template heights above";
    // The start block is at x 0, so x is directly the distance drawn between minSpawnDistance and
    // maxSpawnDistance.
    EXPECT_GE(firstAt.x, 2);
    EXPECT_LE(firstAt.x, 3);

    j.LandOnNewest();
    // Taken right at the landing, because the body may move during the steps below. The camera
    // keeps its starting offset of -2 and -9 from the character; the y of this sum is not used.
    const Vector3 cameraTarget = j.body->Position() + Vector3{-2, 0, -9} - Vector3{0, 0.5f, 0};
    EXPECT_EQ(j.landed, 1);
    ASSERT_EQ(j.game->SpawnedBlocks().size(), 2u);
    // The next distance is measured from the block landed on and is at least 2; the missing 0.01
    // leaves room for rounding.
    EXPECT_GT(j.Newest()->GetTransform()->Position().x, firstAt.x + 1.99f);
    ASSERT_NE(j.game->GrassParent(), nullptr);
    EXPECT_EQ(j.game->GrassParent()->Name(), "SpawnedGrass");
    ASSERT_EQ(j.game->GrassParent()->ChildCount(), VaduverEzuvuvoLogic::kGrassTufts);
    for (int i = 0; i < j.game->GrassParent()->ChildCount(); ++i) {
        const Vector3 p = j.game->GrassParent()->GetChild(i)->GetTransform()->Position();
        // Measured on the ground plane around the block just landed on: the tufts lie in a half
        // ring from 15 to 45 on its +x side.
        const float dx = p.x - firstAt.x, dz = p.z - firstAt.z, distance = std::sqrt(dx * dx + dz * dz);
        EXPECT_EQ(p.y, 0);
        EXPECT_GE(distance, 15 - 1e-3);
        EXPECT_LE(distance, 45 + 1e-3);
        EXPECT_GE(dx, -1e-3) << "ahead of the block";
    }
    j.w.Steps(110, 0.01);
    ExpectNear(j.camera->GetTransform()->Position(), {cameraTarget.x, 6, cameraTarget.z}, "the camera keeps its height");

    // A hop back onto the same block: one more landing, nothing new.
    j.game->StartCharge();
    // One leap followed by two touches: the first lands, the second finds the character already
    // landed and counts for nothing.
    j.game->ReleaseCharge();
    j.Touch(first, j.Feet());
    j.Touch(first, j.Feet());
    EXPECT_EQ(j.landed, 2);
    EXPECT_EQ(j.game->SpawnedBlocks().size(), 2u);
    EXPECT_EQ(j.game->GrassParent()->ChildCount(), VaduverEzuvuvoLogic::kGrassTufts);

    // The sixth block takes the first one's place.
    const engine::Ref<SceneObject> firstRef(first);
    // Two blocks are out already, so three more landings make five, the limit. The Ref is used
    // because it reads null once the block is destroyed, where the raw pointer would dangle.
    for (int i = 0; i < 3; ++i) j.LandOnNewest();
    j.w.Step();
    EXPECT_NE(firstRef.Get(), nullptr) << "five blocks";
    j.LandOnNewest();
    // The destruction takes effect with a step, so the Ref is checked only after it.
    j.w.Step();
    EXPECT_EQ(j.game->SpawnedBlocks().size(), 5u);
    EXPECT_EQ(firstRef.Get(), nullptr) << "the sixth block takes the first one's place";
}

TEST(VaduverEzuvuvo, LetterBlocksRunThroughTheAlphabetAcrossGames) {
    Jump j;
    // Without these two shares every draw is a letter, so the order of the letters can be checked
    // block by block.
    j.game->stinkBugProbability = j.game->honeycombProbability = 0;
    LetterBlock::SetSharedIndex(-1); // as when the app starts
    j.Begin();
    j.w.Step();
    auto letterOf = [](SceneObject* block) { return block->GetComponent<LetterBlock>()->Letter(); };
    EXPECT_EQ(letterOf(j.Newest()), "A");
    EXPECT_EQ(j.Newest()->GetComponentInChildren<engine::TextMesh>()->GetText(), "A");
    // The colour list holds a single material, so the choice is certain.
    EXPECT_EQ(j.Newest()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), j.red);
    // The first block is A, so 25 landings bring the 26th, Z. The step lets each new block start
    // and take its letter.
    for (int i = 0; i < 25; ++i) {
        j.LandOnNewest();
        j.w.Step();
    }
    EXPECT_EQ(letterOf(j.Newest()), "Z");
    j.game->Reset();
    j.w.Step();
    // The shared index is past Z here, and the alphabet begins again.
    EXPECT_EQ(letterOf(j.Newest()), "A") << "the 27th block, in the next game";
    j.LandOnNewest();
    j.w.Step();
    EXPECT_EQ(letterOf(j.Newest()), "B");
}

TEST(VaduverEzuvuvo, LetterBlocksSayTheirLetterOrStaySilentWithoutOne) {
    {
        Jump j;
        j.game->stinkBugProbability = j.game->honeycombProbability = 0;
        LetterBlock::SetSharedIndex(-1);
        j.Begin();
        j.w.Step();
        auto* block = j.Newest()->GetComponent<LetterBlock>();
        ASSERT_NE(block->Audio(), nullptr);
        ASSERT_NE(block->Audio()->Clip(), nullptr) << "the clip sound/A";
        j.LandOnNewest();
        EXPECT_TRUE(block->Audio()->IsPlaying());
    }
    {
        Jump j;
        j.game->stinkBugProbability = j.game->honeycombProbability = 0;
        // Cleared on the template before the start, so the spawned block gets the empty list.
        j.game->LetterBlockTemplate->GetComponent<LetterBlock>()->colorMaterials.clear();
        // An empty folder stands in for the generated sounds. The root is shared by all tests, so
        // it is put back as soon as the block has looked for its clip.
        engine::Resources::SetGeneratedRoot(j.w.TempFolder());
        j.Begin();
        j.w.Step();
        engine::Resources::SetGeneratedRoot({});
        auto* block = j.Newest()->GetComponent<LetterBlock>();
        EXPECT_EQ(block->Audio()->Clip(), nullptr);
        // Only the start of the message is compared, since the letter index runs on from the scene
        // above and is not set here.
        EXPECT_EQ(j.w.CountLog(engine::LogType::Warning, "no sound \"sound/"), 1);
        EXPECT_EQ(j.Newest()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), j.plain) << "no colours: the material stays";
        j.LandOnNewest();
        EXPECT_FALSE(block->Audio()->IsPlaying());
    }
}

TEST(VaduverEzuvuvo, AContactAboveTheMarkEndsTheGameOnce) {
    Jump j;
    j.Begin();
    j.game->StartCharge();
    j.game->ReleaseCharge();
    const float markY = j.mark->GetTransform()->Position().y;
    // The slack above the mark lies between the two heights tried here: 0.005 is still a landing,
    // 0.02 ends the game.
    j.Touch(j.Newest(), markY + 0.005f);
    EXPECT_FALSE(j.game->IsGameOver()) << "within the slack: a landing";
    EXPECT_EQ(j.landed, 1);
    j.game->StartCharge();
    j.game->ReleaseCharge();
    j.Touch(j.Newest(), markY + 0.02f);
    // A further touch after the end must not raise onGameOver again.
    j.Touch(j.Newest(), markY + 0.5f);
    EXPECT_TRUE(j.game->IsGameOver());
    EXPECT_EQ(j.over, 1);
    EXPECT_TRUE(j.body->IsKinematic()) << "the character freezes";
    EXPECT_EQ(j.landed, 1);
    // Ignored, because the game is over until Reset.
    j.game->StartCharge();
    EXPECT_FALSE(j.game->IsCharging());

    // A new game lets it move again, its colliders back on after the leap that ended the last one.
    j.game->Reset();
    EXPECT_FALSE(j.game->IsGameOver());
    EXPECT_FALSE(j.body->IsKinematic());
    EXPECT_TRUE(j.characterObject->GetComponent<engine::BoxCollider>()->Enabled());
    j.game->StartCharge();
    EXPECT_TRUE(j.game->IsCharging());
}

TEST(VaduverEzuvuvo, GravityIsTheGamesWhileItLivesAndResetLeavesOtherTweens) {
    Jump j;
    auto* other = j.w.Create("Honey Drop");
    // Another object's tween in the same runner. It lasts 2 s and is still under way at the Reset,
    // so a Reset that stopped every tween would show here.
    engine::TweenRunner::Of(j.w.world()).Move(other, {5, 5, 0}, 2);
    j.Begin();
    // The positive gravity setting of 20 is applied downwards, to the gravity shared by the whole
    // simulation.
    ExpectNear(engine::Physics::Gravity(), {0, -20, 0});
    j.LandOnNewest();
    // Gives the camera time to move, so that Reset has something to undo.
    j.w.Steps(20, 0.01);
    j.game->Reset();
    EXPECT_TRUE(engine::TweenRunner::Of(j.w.world()).IsTweening(other)) << "not the game's";
    ExpectNear(j.camera->GetTransform()->Position(), {-2, 6, -9}, "the camera is back");
    // The start block's centre is at 0.5, and 0.5 + 2 = 2.5.
    ExpectNear(j.body->Position(), {0, 2.5f, 0}, "two above the start block");
    EXPECT_EQ(j.game->SpawnedBlocks().size(), 1u);
    EXPECT_EQ(j.game->GrassParent(), nullptr);
    EXPECT_EQ(j.started, 2);

    // The game has to hand the shared gravity back when it goes. From here on j.game must not be
    // used.
    j.w->Destroy(j.game->Owner());
    j.w.Step();
    ExpectNear(engine::Physics::Gravity(), engine::Physics::kDefaultGravity);
}

TEST(VaduverEzuvuvo, ThinSettingsArePlayedSafely) {
    {
        SCOPED_TRACE("a block limit below 1 keeps one block");
        // A limit of 0 would leave no block to jump to. Taken as 1, each landing replaces the only
        // block, and the warning comes once however many blocks are spawned.
        Jump j(0);
        j.Begin();
        j.LandOnNewest();
        j.LandOnNewest();
        EXPECT_EQ(j.game->SpawnedBlocks().size(), 1u);
        EXPECT_EQ(j.w.CountLog(engine::LogType::Warning, "_maxSimultaneousBlocks 0 is taken as 1"), 1);
    }
    {
        SCOPED_TRACE("no height mark: every touch is a landing");
        Jump j(5, false);
        j.Begin();
        j.game->StartCharge();
        j.game->ReleaseCharge();
        // At this height a game with a mark would be over.
        j.Touch(j.Newest(), 100);
        EXPECT_FALSE(j.game->IsGameOver());
        EXPECT_EQ(j.landed, 1);
        EXPECT_EQ(j.w.CountLog(engine::LogType::Error, "no checkHeight"), 1);
    }
}
