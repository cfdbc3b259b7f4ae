/*
 * Runs the game as a cycle: StartCharge opens a charge, Update grows it and squashes the block
 * underfoot, ReleaseCharge turns it into a force, and the block that is hit calls back
 * CharacterLanded or GameOver. The flags landed_, charging_ and gameOver_ decide which of these
 * steps are accepted. Start records the rest positions and sizes that Reset writes back, so Reset
 * relies on Start having run. The newest living entry of spawned_ is both the jump target and the
 * point from which the next block is placed.
 */
#include "activities/vaduverezuvuvo/VaduverEzuvuvoLogic.h"

#include "activities/vaduverezuvuvo/RideroVazozozBlock.h"

#include "shell/settings/ParentalControls.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <string>

using ZestLib::EventExtensions;

// The rest values and the parent for blocks must be in place before the closing Reset, which
// restores the former and spawns the first block under the latter.
void VaduverEzuvuvoLogic::Start() {
    // Read before it is replaced, so that OnDestroy can give the engine its former gravity back.
    savedGravity_ = engine::Physics::Gravity();
    engine::Physics::SetGravity({0, -gravity, 0}, this);
    started_ = true;
    if (_maxSimultaneousBlocks < 1)
        engine::Debug::LogWarning("VaduverEzuvuvoLogic: _maxSimultaneousBlocks " + std::to_string(_maxSimultaneousBlocks) + " is taken as 1", this);
    if (auto* camera = cameraNode.Get()) cameraStart_ = camera->Position();
    if (auto* start = startBlock.Get()) {
        startBlockPosition_ = start->GetTransform()->Position();
        startBlockScale_ = start->GetTransform()->LocalScale();
    }
    if (auto* visuals = characterVisuals.Get()) visualsScale_ = visuals->LocalScale();
    spawned_.clear();
    spawnedParent_.Reset(Beside("Spawned Blocks"));
    Reset();
}

// An object destroyed before Start has saved no gravity; started_ keeps it from writing an unset
// one to the engine.
void VaduverEzuvuvoLogic::OnDestroy() {
    if (started_) engine::Physics::SetGravity(savedGravity_, this);
}

// The new object becomes a sibling of the owner, not a child, so blocks and grass do not follow
// the owner's transform.
engine::SceneObject* VaduverEzuvuvoLogic::Beside(const char* name) {
    return GetWorld()->CreateObject(name, Owner()->Parent());
}

// At least 1, because with 0 the trimming loop in SpawnBlock would destroy the block it had just
// added and leave nothing to jump to.
int VaduverEzuvuvoLogic::BlockLimit() const { return std::max(1, _maxSimultaneousBlocks); }

// Null is accepted, so callers can pass a ref's Get() unchecked.
void VaduverEzuvuvoLogic::SetCollidersEnabled(engine::SceneObject* object, bool enabled) {
    if (!object) return;
    for (auto* collider : object->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(enabled);
}

// Searches from the back and skips entries whose object is gone. On null, SpawnPosition measures
// from the start block and JumpDirection keeps to the course.
engine::SceneObject* VaduverEzuvuvoLogic::NewestBlock() const {
    for (auto it = spawned_.rbegin(); it != spawned_.rend(); ++it)
        if (auto* block = it->Get()) return block;
    return nullptr;
}

// Serves the first game and every restart alike. Tweens are cancelled before their object is
// destroyed or put back, since a running one would go on writing to it. The old blocks go before
// SpawnBlock, so the first new one is measured from the start block.
void VaduverEzuvuvoLogic::Reset() {
    auto* world = GetWorld();
    auto& tweens = engine::TweenRunner::Of(*world);
    for (const auto& block : spawned_)
        if (auto* b = block.Get()) {
            tweens.CancelAll(b);
            world->Destroy(b);
        }
    spawned_.clear();
    if (auto* grass = grassParent_.Get()) world->Destroy(grass);
    grassParent_.Reset();

    auto* start = startBlock.Get();
    landedBlock_.Reset(start);
    if (start) {
        // Cancelled mid-spring, the start block would keep a squashed rest size for good.
        tweens.CancelAll(start);
        start->GetTransform()->SetLocalScale(startBlockScale_);
        start->GetTransform()->SetPosition(startBlockPosition_);
        SetCollidersEnabled(start, true);
    }
    landedRestScale_ = startBlockScale_;
    // The character counts as landed although it is placed 2 units above the start block's
    // position, so a charge is accepted at once.
    landed_ = true;
    gameOver_ = moveLeft_ = charging_ = false;
    chargeLevel = 0;
    _difficultyModifier = 1;
    if (auto* visuals = characterVisuals.Get()) visuals->SetLocalScale(visualsScale_);

    if (auto* camera = cameraNode.Get()) {
        tweens.CancelAll(camera->Owner());
        camera->SetPosition(cameraStart_);
    }
    if (auto* body = character.Get()) {
        tweens.CancelAll(body->Owner());
        // A game ended mid-leap would leave them off, and the character would fall through its block.
        SetCollidersEnabled(body->Owner(), true);
        // GameOver leaves the body kinematic; this hands it back to the physics. The velocities
        // are cleared below so that no motion of the last game carries over.
        body->SetIsKinematic(false);
        body->SetPosition(startBlockPosition_ + engine::Vector3{0, 2, 0});
        body->SetRotation(engine::Quaternion::Identity());
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    // Listeners run when the old blocks are gone and the first new one is not there yet.
    EventExtensions::SafeInvoke(onGameStarted);
    SpawnBlock();
}

// Ignored in mid-leap and after the game is over. A second call during a charge restarts its
// clock.
void VaduverEzuvuvoLogic::StartCharge() {
    if (gameOver_ || !landed_) return;
    charging_ = true;
    chargeStart_ = engine::Time::TimeSinceStart();
    EventExtensions::SafeInvoke(onChargeStarted);
}

void VaduverEzuvuvoLogic::Update() {
    if (charging_) {
        const double held = engine::Time::TimeSinceStart() - chargeStart_;
        // The share of the full charge, from 0 to 1. A maxChargeTime of 0 or less means full
        // charge at once and avoids a division by zero. With limits 100 and 500, holding for half
        // the time gives 300.
        const float a = maxChargeTime <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(held / maxChargeTime));
        chargeLevel = minCharge + a * (maxCharge - minCharge);
        if (auto* block = landedBlock_.Get()) {
            auto* t = block->GetTransform();
            // Height shrinks to half at full charge. The centre is then set to half the new
            // height, which keeps the bottom of a unit-high block at y 0: rest height 1 at half
            // charge becomes 0.75, with its centre at 0.375.
            const engine::Vector3 squashed{landedRestScale_.x, landedRestScale_.y * (1 - 0.5f * a), landedRestScale_.z};
            t->SetLocalScale(squashed);
            const engine::Vector3 p = t->Position();
            t->SetPosition({p.x, squashed.y * 0.5f, p.z});
        }
    }
    if (!landed_) {
        ++framesSinceLaunch_;
        auto* body = character.Get();
        // The force acts only from the next physics step, so the speed just after launch says
        // nothing about falling. From the 11th update on, a downward speed brings back the
        // colliders that ReleaseCharge switched off; without them no landing could be noticed.
        if (framesSinceLaunch_ > kLaunchFramesBeforeLanding && body && body->Velocity().y < 0) {
            SetCollidersEnabled(landedBlock_.Get(), true);
            SetCollidersEnabled(body->Owner(), true);
        }
    }
}

// Keeps the horizontal aim and replaces its height by the larger horizontal part times the tangent
// of the angle. An aim along x with 45 degrees gives (1, 1, 0), normalized to about (0.71, 0.71,
// 0).
engine::Vector3 VaduverEzuvuvoLogic::JumpDirection() const {
    const auto* body = character.Get();
    const auto* target = NewestBlock();
    engine::Vector3 d;
    if (body && target) d = (target->GetTransform()->Position() - body->Position()).Normalized();
    // Straight over (or under) the target there is no way to go: keep to the course.
    if (std::abs(d.x) < 1e-4f && std::abs(d.z) < 1e-4f) d = moveLeft_ ? engine::Vector3{0, 0, 1} : engine::Vector3{1, 0, 0};
    const float t = std::tan(jumpHeightAngle * engine::Mathf::Deg2Rad);
    const float h = std::max(d.x * t, d.z * t);
    return engine::Vector3{d.x, h, d.z}.Normalized();
}

// Does nothing without a running charge, so a stray release cannot launch the character. The force
// uses the chargeLevel that Update wrote last.
void VaduverEzuvuvoLogic::ReleaseCharge() {
    if (gameOver_ || !landed_ || !charging_) return;
    charging_ = landed_ = false;
    auto* body = character.Get();
    auto* block = landedBlock_.Get();
    const engine::Vector3 force = JumpDirection() * chargeLevel;
    // With both sets of colliders off, the block springing back cannot strike the character;
    // Update restores them during the fall.
    SetCollidersEnabled(block, false);
    if (body) SetCollidersEnabled(body->Owner(), false);
    framesSinceLaunch_ = 0;
    if (body) body->AddForce(force, engine::ForceMode::Force);
    if (block) {
        auto& tweens = engine::TweenRunner::Of(*GetWorld());
        const engine::Vector3 p = block->GetTransform()->Position();
        // Size and centre spring back with the same time and easing, so the bottom of the block
        // keeps its place as in the squash.
        tweens.Scale(block, landedRestScale_, kSpringSeconds).SetEase(engine::TweenEase::ElasticOut);
        tweens.Move(block, {p.x, landedRestScale_.y * 0.5f, p.z}, kSpringSeconds).SetEase(engine::TweenEase::ElasticOut);
    }
    EventExtensions::SafeInvoke(onChargeReleased);
}

// One contact point above the limit is enough to end the game: with the mark at y 0.5, a contact
// at 0.505 passes and one at 0.52 does not. Without a mark the landing is accepted and an error
// logged.
bool VaduverEzuvuvoLogic::CheckHeightIsGameOver(const engine::Collision& collision) const {
    const auto* mark = checkHeight.Get();
    if (!mark) {
        engine::Debug::LogError("VaduverEzuvuvoLogic: no checkHeight to judge a landing by", this);
        return false;
    }
    const float limit = mark->Position().y + kCheckHeightSlack;
    return std::any_of(collision.contacts.begin(), collision.contacts.end(), [limit](const engine::ContactPoint& c) { return c.point.y > limit; });
}

// Repeated calls are dropped until Reset clears the flag, so onGameOver fires once a game. The
// kinematic body stays where it is.
void VaduverEzuvuvoLogic::GameOver() {
    if (gameOver_) return;
    gameOver_ = true;
    if (auto* body = character.Get()) body->SetIsKinematic(true);
    charging_ = false;
    engine::Trace::Line("game over");
    EventExtensions::SafeInvoke(onGameOver);
}

// A repeat landing just ends the leap: no new block, no added difficulty, no camera move. While
// the character already stands, further contacts are dropped, so onLanded does not fire again.
void VaduverEzuvuvoLogic::CharacterLanded(engine::SceneObject* block, bool relanded) {
    if (relanded) {
        if (landed_) return;
        landed_ = true;
        engine::Trace::Line("landed again");
        EventExtensions::SafeInvoke(onLanded);
        return;
    }
    landed_ = true;
    engine::Trace::Line("landed");
    EventExtensions::SafeInvoke(onLanded);
    // The order matters from here on: the turn and the spawn distance read the raised difficulty,
    // SpawnBlock and MoveCamera read the direction MaybeTurn picks, and DropGrass needs the new
    // landedBlock_.
    _difficultyModifier += difficultyRampUpRate;
    landedBlock_.Reset(block);
    // The size at landing becomes the rest size for the coming squash and spring.
    if (block) landedRestScale_ = block->GetTransform()->LocalScale();
    MaybeTurn();
    SpawnBlock();
    DropGrass();
    MoveCamera();
}

// The probabilities are stacked: with 0.1 for StinkBug and 0.3 for Honeycomb, a draw of 0.05 gives
// StinkBug, 0.25 Honeycomb and 0.4 Letter. When the parental setting forbids StinkBug, its share
// falls to Honeycomb, as 0.05 also passes the second test.
VaduverEzuvuvoLogic::BlockKind VaduverEzuvuvoLogic::DrawBlockKind(float r) const {
    if (r < stinkBugProbability && ZestLib::ParentalControls::AllowFlatulence()) return BlockKind::StinkBug;
    if (r < honeycombProbability + stinkBugProbability) return BlockKind::Honeycomb;
    return BlockKind::Letter;
}

// Placed above the newest block by three times the letter template's height, and farther along x,
// or along z after a turn. With distances 2 and 6, a difficulty of 1 draws from 2 to 3, and from 4
// on the upper end stays at 6. A turn raises the lower end to 2.8.
engine::Vector3 VaduverEzuvuvoLogic::SpawnPosition() const {
    const auto* newest = NewestBlock();
    engine::Vector3 p = newest ? newest->GetTransform()->Position() : startBlockPosition_;
    const auto* letterTemplate = LetterBlockTemplate.Get();
    p.y += 3 * (letterTemplate ? letterTemplate->GetTransform()->LocalScale().y : 1);
    const float lower = moveLeft_ ? 1.4f * minSpawnDistance : minSpawnDistance;
    const float upper = std::min(minSpawnDistance + _difficultyModifier, maxSpawnDistance);
    const float s = engine::Random::Range(lower, upper);
    (moveLeft_ ? p.z : p.x) += s;
    return p;
}

void VaduverEzuvuvoLogic::SpawnBlock() {
    const BlockKind kind = DrawBlockKind(engine::Random::Value());
    auto* original = (kind == BlockKind::StinkBug ? StinkBugTemplate : kind == BlockKind::Honeycomb ? HoneycombTemplate : LetterBlockTemplate).Get();
    // Without a template no block is added, and the previous newest one stays the target.
    if (!original) {
        engine::Debug::LogError("VaduverEzuvuvoLogic: no template for the next block", this);
        return;
    }
    // Worked out before the copy joins spawned_, or the copy would be measured from itself.
    const engine::Vector3 at = SpawnPosition();
    engine::SceneObject* copy = engine::Instantiate(original, spawnedParent_.Get());
    copy->GetTransform()->SetPositionAndRotation(at, engine::Quaternion::Identity());
    copy->SetActive(true);
    if (auto* block = copy->GetComponent<RideroVazozozBlock>()) block->SetGame(this);
    spawned_.emplace_back(copy);
    // Entries whose object is already gone count too and are removed in their turn. With a limit
    // of 5, the sixth entry pushes out the first.
    while (static_cast<int>(spawned_.size()) > BlockLimit()) {
        if (auto* oldest = spawned_.front().Get()) GetWorld()->Destroy(oldest);
        spawned_.erase(spawned_.begin());
    }
}

// Drawn afresh at each landing, so a turn lasts until the next one unless drawn again. With a ramp
// of 0.5 the difficulty is 1.5, 2 and 2.5 after three landings, so the third is the first that can
// turn.
void VaduverEzuvuvoLogic::MaybeTurn() {
    moveLeft_ = engine::Random::Value() < 0.3f && _difficultyModifier > 2;
    // Mirrored from the recorded size, not the current one, so repeated turns do not flip it back.
    if (auto* visuals = characterVisuals.Get())
        visuals->SetLocalScale(moveLeft_ ? engine::Vector3{-visualsScale_.x, visualsScale_.y, visualsScale_.z} : visualsScale_);
}

void VaduverEzuvuvoLogic::DropGrass() {
    auto* tuft = GrassTuftTemplate.Get();
    auto* block = landedBlock_.Get();
    if (!tuft || !block) return;
    // Made on the first tufts of a game, because Reset destroys this parent to clear all the grass
    // at once.
    if (!grassParent_) grassParent_.Reset(Beside("SpawnedGrass"));
    const engine::Vector3 centre = block->GetTransform()->Position();
    for (int i = 0; i < kGrassTufts; ++i) {
        const float distance = engine::Random::Range(15.0f, 45.0f);
        // Angles from -90 to 90 degrees keep the tufts on the +x side of the block: 20 units at 90
        // degrees lands at z + 20, at 0 degrees at x + 20.
        const float angle = engine::Random::Range(-90.0f, 90.0f) * engine::Mathf::Deg2Rad;
        engine::SceneObject* copy = engine::Instantiate(tuft, grassParent_.Get());
        copy->GetTransform()->SetPosition({centre.x + distance * std::cos(angle), 0, centre.z + distance * std::sin(angle)});
        copy->SetActive(true);
    }
}

void VaduverEzuvuvoLogic::MoveCamera() {
    auto* camera = cameraNode.Get();
    auto* body = character.Get();
    if (!camera || !body) return;
    // Keeps the offset the camera had from the start block. The height is then put back to the
    // starting one, so the character's height does not move the camera: from (0, 10, -10) with the
    // start block at the origin, a character at (3, 1, 0) gives (3, 10, -10).
    engine::Vector3 target = body->Position() + (cameraStart_ - startBlockPosition_);
    if (moveLeft_) target += engine::Vector3{-5.5f, 0, 5.5f};
    target.y = cameraStart_.y;
    engine::TweenRunner::Of(*GetWorld()).Move(camera->Owner(), target, kCameraSeconds).SetEase(engine::TweenEase::Linear);
}

// CharacterLanded and CheckHeightIsGameOver are not listed; blocks call them directly through
// their game ref.
ZS_REFLECT(VaduverEzuvuvoLogic) {
    using T = VaduverEzuvuvoLogic;
    type.Base<engine::Behaviour>()
        .Field("chargeLevel", &T::chargeLevel)
        .Field("maxChargeTime", &T::maxChargeTime)
        .Field("minCharge", &T::minCharge)
        .Field("maxCharge", &T::maxCharge)
        .Field("minSpawnDistance", &T::minSpawnDistance)
        .Field("maxSpawnDistance", &T::maxSpawnDistance)
        .Field("stinkBugProbability", &T::stinkBugProbability)
        .Field("honeycombProbability", &T::honeycombProbability)
        .Field("difficultyRampUpRate", &T::difficultyRampUpRate)
        .Field("jumpHeightAngle", &T::jumpHeightAngle)
        .Field("gravity", &T::gravity)
        .Field("_difficultyModifier", &T::_difficultyModifier)
        .Field("cameraNode", &T::cameraNode)
        .Field("character", &T::character)
        .Field("characterVisuals", &T::characterVisuals)
        .Field("checkHeight", &T::checkHeight)
        .Field("LetterBlockTemplate", &T::LetterBlockTemplate)
        .Field("StinkBugTemplate", &T::StinkBugTemplate)
        .Field("HoneycombTemplate", &T::HoneycombTemplate)
        .Field("GrassTuftTemplate", &T::GrassTuftTemplate)
        .Field("startBlock", &T::startBlock)
        .Field("onGameStarted", &T::onGameStarted)
        .Field("onGameOver", &T::onGameOver)
        .Field("onChargeStarted", &T::onChargeStarted)
        .Field("onChargeReleased", &T::onChargeReleased)
        .Field("onLanded", &T::onLanded)
        .Field("_maxSimultaneousBlocks", &T::_maxSimultaneousBlocks)
        .Property("IsGameOver", &T::IsGameOver)
        .Property("IsLanded", &T::IsLanded)
        .Method("StartCharge", &T::StartCharge)
        .Method("ReleaseCharge", &T::ReleaseCharge)
        .Method("Reset", &T::Reset)
        .Method("GameOver", &T::GameOver);
}
