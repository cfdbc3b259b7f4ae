// VaduverEzuvuvoLogic: the 3D jumping game: hold to charge, release to leap to the next block; each new
// landing drops the next block farther on, scatters grass, may turn the course and moves the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
struct Collision;
} // namespace engine

/// Changes the engine gravity for as long as it lives. Blocks beyond `_maxSimultaneousBlocks` (below 1
/// counts as 1) are destroyed oldest first.
class VaduverEzuvuvoLogic : public engine::Behaviour {
public:
    enum class BlockKind { Letter, Honeycomb, StinkBug };

    static constexpr int kLaunchFramesBeforeLanding = 10;
    static constexpr int kGrassTufts = 6;
    static constexpr float kCheckHeightSlack = 0.01f;
    static constexpr float kSpringSeconds = 0.5f;
    static constexpr float kCameraSeconds = 1;

    float chargeLevel = 0;
    float maxChargeTime = 0;
    float minCharge = 0, maxCharge = 0;
    float minSpawnDistance = 2, maxSpawnDistance = 6;
    float stinkBugProbability = 0, honeycombProbability = 0;
    float difficultyRampUpRate = 0;
    float jumpHeightAngle = 0;
    float gravity = 0;
    float _difficultyModifier = 1;
    engine::Ref<engine::Transform> cameraNode;
    engine::Ref<engine::Rigidbody> character;
    engine::Ref<engine::Transform> characterVisuals;
    engine::Ref<engine::Transform> checkHeight;
    engine::Ref<engine::SceneObject> LetterBlockTemplate, StinkBugTemplate, HoneycombTemplate;
    engine::Ref<engine::SceneObject> GrassTuftTemplate;
    engine::Ref<engine::SceneObject> startBlock;
    engine::SceneEvent<> onGameStarted, onGameOver, onChargeStarted, onChargeReleased, onLanded;
    int _maxSimultaneousBlocks = 5;

    void StartCharge();
    void ReleaseCharge();
    void Reset();
    void GameOver();
    void CharacterLanded(engine::SceneObject* block, bool relanded);
    bool CheckHeightIsGameOver(const engine::Collision& collision) const;

    /// Which block a draw r from [0, 1] gives.
    BlockKind DrawBlockKind(float r) const;
    /// The unit jump direction towards the newest block, lifted by jumpHeightAngle.
    engine::Vector3 JumpDirection() const;

    bool IsCharging() const { return charging_; }
    bool IsLanded() const { return landed_; }
    bool IsGameOver() const { return gameOver_; }
    bool MoveLeft() const { return moveLeft_; }
    const std::vector<engine::Ref<engine::SceneObject>>& SpawnedBlocks() const { return spawned_; }
    engine::SceneObject* GrassParent() const { return grassParent_.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnBlock();
    engine::Vector3 SpawnPosition() const;
    void MaybeTurn();
    void DropGrass();
    void MoveCamera();
    void SetCollidersEnabled(engine::SceneObject* object, bool enabled);
    engine::SceneObject* NewestBlock() const;
    engine::SceneObject* Beside(const char* name);
    int BlockLimit() const;

    bool started_ = false;
    bool charging_ = false, landed_ = false, gameOver_ = false, moveLeft_ = false;
    double chargeStart_ = 0;
    int framesSinceLaunch_ = 0;
    engine::Ref<engine::SceneObject> landedBlock_;
    engine::Vector3 landedRestScale_{1, 1, 1};
    std::vector<engine::Ref<engine::SceneObject>> spawned_;
    engine::Ref<engine::SceneObject> spawnedParent_, grassParent_;
    engine::Vector3 cameraStart_, startBlockPosition_, startBlockScale_{1, 1, 1}, visualsScale_{1, 1, 1};
    engine::Vector3 savedGravity_;
};
