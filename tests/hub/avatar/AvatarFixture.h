// A student of the sample course logged in through the fake cloud, and car and avatar objects made in code.
#pragma once

#include "hub/rewards/RewardFixture.h"

#include "hub/avatar/AvatarData.h"
#include "hub/avatar/AvatarDataManager.h"
#include "hub/avatar/CarData.h"
#include "hub/avatar/UserCarData.h"
#include "hub/avatar/UserCarDataManager.h"
#include "learning/service/ArtifactManager.h"

#include <locale>
#include <string>
#include <vector>

namespace avatar_fixture {

using testing_support::FakeFault;
using testing_support::FakeWriteKind;

inline const std::string kCars(UserCarDataManager::kArtifact);
inline const std::string kAvatar(AvatarDataManager::kArtifact);

/// The C++ global locale writes numbers with a decimal comma while it lives.
class ScopedDecimalComma {
public:
    ScopedDecimalComma() : before_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {}
    ~ScopedDecimalComma() { std::locale::global(before_); }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale before_;
};

class AvatarTest : public reward_fixture::RewardTest {
protected:
    /// A garage root with UserCarData and a car object per name, each with CarData.
    UserCarData* MakeGarage(const std::vector<std::string>& cars) {
        engine::SceneObject* root = world.Create("Cars");
        for (const auto& name : cars) world.Create(name, root)->AddComponent<CarData>();
        return root->AddComponent<UserCarData>();
    }
    CarData* Car(const std::string& name) {
        engine::SceneObject* car = world->FindObject(name);
        return car ? car->GetComponent<CarData>() : nullptr;
    }
    /// The artifact writes the fake received for a record.
    std::vector<testing_support::FakeWrite> WritesOf(const std::string& artifact) {
        std::vector<testing_support::FakeWrite> out;
        for (auto& write : cloud.Writes(FakeWriteKind::Artifact))
            if (write.path.find(artifact) != std::string::npos) out.push_back(std::move(write));
        return out;
    }
    /// Steps until the fake holds a record for Ada, and returns it parsed.
    engine::Json ServerRecord(const std::string& artifact) {
        world.StepUntil([&] { return cloud.Artifact(reward_fixture::kAda, artifact).has_value(); });
        const auto text = cloud.Artifact(reward_fixture::kAda, artifact);
        return text ? engine::Json::parse(*text) : engine::Json();
    }
    bool CarsRead() {
        return world.StepUntil([] { return UserCarDataManager::Instance()->IsDataRecieved(); });
    }
    bool AvatarRead() {
        return world.StepUntil([] { return AvatarDataManager::Instance()->IsDataRecieved(); });
    }
    /// Drops the student's cached records so the next read asks the server.
    void ForgetCache() { ZestLib::ArtifactManager::Instance()->ResetCache(); }
};

} // namespace avatar_fixture
