// The track preview played headless: the camera drives on and the dressed road and its background keep
// covering the view.
#include "hub/track/EnvironmentData.h"
#include "hub/track/ForegroundDecoration.h"
#include "hub/track/MidgroundDecoration.h"
#include "hub/track/TrackManager.h"
#include "widgets/camera/FollowCameraTag.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives the camera along the endless track for thirty simulated seconds and checks once a second
// that the road and background still reach past the view while the number of road pieces stays
// small. Object ids are gathered in an ordered set, for which this key supplies the ordering, and
// names are gathered beside them to show variety. Afterwards the last road piece and the midground
// are inspected for their decorations.
struct ObjectIdKey {
    engine::ObjectId id;
    // The index decides first and the generation breaks ties, so index 3 with generation 1 sorts
    // before index 3 with generation 2 and the two count as different objects.
    bool operator<(const ObjectIdKey& o) const { return id.index != o.id.index ? id.index < o.id.index : id.generation < o.id.generation; }
};

TEST(PreviewTrack, TheRoadScrollsOnEndlesslyDressedAndWithItsBackground) {
    testing_support::TestWorld tw;
    ZestLib::PhysicsSettingsStartUp::Load();
    // A fixed seed set before the scene loads keeps the random choices the same from run to run,
    // which the counts of kinds and decorations below depend on.
    engine::Random::InitState(62);
    ASSERT_TRUE(tw->LoadScene("Preview_Track"));
    tw.Step();
    for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;

    auto* track = tw->FindObject("Track")->GetComponent<InfiniteMap::TrackManager>();
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->trackPieceTemplates.size(), 4u);
    engine::Camera* camera = FollowCameraTag::Camera();
    ASSERT_NE(camera, nullptr);
    engine::SceneObject* background = tw->FindObject("Background");
    auto* layer = background->GetComponentInChildren<InfiniteMap::TrackManager>();
    ASSERT_NE(layer, nullptr);

    std::set<ObjectIdKey> seen;
    std::set<std::string> kinds;
    const float startX = camera->Owner()->GetTransform()->Position().x;
    for (int second = 0; second < 30; ++second) {
        tw.Steps(60, 1.0 / 60);
        // The road and the hills reach past the right edge of the view.
        const float right = camera->ViewportToWorldPoint({1, 0.5f, 10}).x;
        // The background layer is a track of its own with its own tail, so both have to be
        // checked. A failure stops the test and prints the second at which the gap appeared.
        ASSERT_GT(track->TailPiece()->TailConnectionPoint()->Position().x, right) << second;
        ASSERT_GT(layer->TailPiece()->TailConnectionPoint()->Position().x, right) << second;
        // Pieces that left are gone: the chain stays short.
        EXPECT_LE(track->Owner()->ChildCount(), 4 + 3);
        for (const auto& child : track->Owner()->Children())
            if (child->ActiveSelf()) {
                // A piece that stays for several seconds is counted once. More than 10 ids in a
                // chain of at most 7 children therefore shows that new pieces keep replacing old
                // ones.
                seen.insert(ObjectIdKey{child->Id()});
                kinds.insert(child->Name());
            }
    }
    // Thirty rounds of 60 steps at one sixtieth of a second make 30 seconds, and 8 units a second
    // give 240 units, with 1 unit of tolerance.
    EXPECT_NEAR(camera->Owner()->GetTransform()->Position().x - startX, 8 * 30, 1);
    EXPECT_GT(seen.size(), 10u);
    EXPECT_GE(kinds.size(), 3u);

    // Dressed: flowers on the ground and the Spring edge decorations, midground scenery that clears away.
    InfiniteMap::TrackPiece* piece = track->TailPiece();
    std::vector<InfiniteMap::ForegroundDecoration*> flowers;
    piece->Owner()->GetComponentsInChildren(flowers);
    EXPECT_GE(flowers.size(), 7u);
    engine::SceneObject* edges = piece->Owner()->Find("Road/EdgeDecorations");
    // The road object is called Road in some pieces and Road0 in others, and which one is last
    // depends on the random sequence.
    if (!edges) edges = piece->Owner()->Find("Road0/EdgeDecorations");
    ASSERT_NE(edges, nullptr);
    EXPECT_TRUE(edges->Find("Flowers")->ActiveSelf());
    EXPECT_FALSE(edges->Find("Grass")->ActiveSelf());
    engine::SceneObject* midground = tw->FindObject("Midground");
    EXPECT_GT(midground->ChildCount(), 0);
    // The upper bound shows that scenery left behind is removed: without removal, it would pile up
    // over the 240 units driven.
    EXPECT_LT(midground->ChildCount(), 40);
    for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

} // namespace
