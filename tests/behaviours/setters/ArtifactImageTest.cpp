// Artifact pictures fetched from the fake cloud service: shown with their events, errors and empty
// answers falling back to the named picture, no GUID and text that is no GUID, answers that arrive late.
#include "behaviours/setters/ArtifactImage.h"
#include "behaviours/setters/ImageSetter.h"

#include "PictureFiles.h"

#include "learning/ArtifactFixture.h"
#include "learning/session/PasswordUtility.h"

#include "foundation/values/StringValue.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using artifact_tests::FakeFault;

namespace {

const std::string kDrawing = "0c6f4a1e-8d2b-4f3a-9b7c-5e1d2a3b4c5d";
const std::string kOther = "7a2b3c4d-5e6f-4a1b-8c9d-0e1f2a3b4c5d";

// The fixture puts one ArtifactImage beside a SpriteRenderer and turns its three events into lines
// in `events`, in the order they arrive, so a test can compare ids and order in one go. A test
// sets the guid, steps the world and then asks Shown() what ended up on the renderer.
class ArtifactImageTest : public artifact_tests::ArtifactFixture {
protected:
    engine::SceneObject* picture = nullptr;
    ArtifactImage* artifact = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        ArtifactFixture::SetUp();
        const auto resources = setters_tests::UseContent(tw.TempFolder() / "content");
        setters_tests::Write(resources / "Frame.png", setters_tests::Png(4, 4));
        setters_tests::Write(resources / "MissingArtwork_slug.png", setters_tests::Png(8, 8));
        // The same number 7 appears in Store(), so stored artifacts belong to whoever is logged in
        // here.
        LogIn(7);
        picture = tw.Create("Drawing");
        picture->AddComponent<engine::SpriteRenderer>();
        artifact = picture->AddComponent<ArtifactImage>();
        artifact->imageName = "Frame";
        artifact->onDataFetchSuccess.AddListener([this](const std::string& id) { events.push_back("success " + id); });
        artifact->onDataFetchError.AddListener([this](const std::string& id) { events.push_back("error " + id); });
        artifact->onDataFetchComplete.AddListener([this] { events.push_back("complete"); });
    }
    // The answer body is base64 text inside double quotes. The width serves as the picture's
    // identity: stored with width 12, it is later reported by Shown() as "bytes 12".
    void Store(const std::string& id, int width) {
        cloud.SetArtifact(7, id, "\"" + ZestLib::PasswordUtility::ToBase64(setters_tests::Png(width, 3)) + "\"");
    }
    // Sprites loaded from the content folder carry their file's name, while those made from
    // fetched bytes have none and are told apart by width. "none" means the renderer has no
    // sprite.
    std::string Shown() const {
        auto& sprite = picture->GetComponent<engine::SpriteRenderer>()->GetSprite();
        if (!sprite) return "none";
        return sprite->Name().empty() ? "bytes " + std::to_string(static_cast<int>(sprite->GetRect().width)) : sprite->Name();
    }
    // The five extra frames give a surplus event time to land in `events`, where the exact
    // comparisons in the tests would catch it.
    bool WaitFor(std::size_t count) {
        const bool done = tw.StepUntil([&] { return events.size() >= count; });
        tw.Steps(5);
        return done;
    }
};

} // namespace

TEST_F(ArtifactImageTest, TheStoredPictureShowsWithSuccessThenComplete) {
    Store(kDrawing, 12);
    artifact->guid = kDrawing;
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(events, (std::vector<std::string>{"success " + kDrawing, "complete"}));
    EXPECT_EQ(Shown(), "bytes 12");
    EXPECT_NE(picture->GetComponent<Tessel::Tidbits::ImageSetter>(), nullptr) << "added when missing";
    EXPECT_EQ(cloud.Requests("GET", "/artifact/" + kDrawing).size(), 1u);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error), 0);
}

TEST_F(ArtifactImageTest, AFailedReadShowsTheNamedPictureWithErrorThenComplete) {
    cloud.Fault("GET", "/artifact/*", FakeFault::HttpError(500, "broken"), 1);
    artifact->guid = kDrawing;
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(events, (std::vector<std::string>{"error " + kDrawing, "complete"}));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "broken"), 1);
    EXPECT_EQ(Shown(), "Frame");
}

TEST_F(ArtifactImageTest, AnEmptyAnswerIsAnErrorAndBytesThatAreNoPictureShowTheFallback) {
    artifact->guid = kOther; // never stored: the service answers with nothing
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(events, (std::vector<std::string>{"error " + kOther, "complete"}));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "No bytes recieved for artifact image: " + kOther), 1);
    EXPECT_EQ(Shown(), "Frame");

    // Without clearing, the two events of the first fetch would satisfy the next WaitFor(2) at
    // once.
    events.clear();
    // The read itself succeeds here, so the success event fires even though the bytes cannot be
    // shown. The fallback is then MissingArtwork_slug, not the artifact's own imageName as after a
    // failed read.
    cloud.SetArtifact(7, kDrawing, "\"AAEC\"");
    artifact->guid = kDrawing;
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(events, (std::vector<std::string>{"success " + kDrawing, "complete"}));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "no picture"), 1);
    EXPECT_EQ(Shown(), "MissingArtwork_slug");
}

TEST_F(ArtifactImageTest, NoGuidAndTextThatIsNoGuidShowTheNamedPictureWithoutARequest) {
    for (const char* id : {"", "not a guid", "/../student/7"}) {
        SCOPED_TRACE(id);
        events.clear();
        tw.ClearLog();
        artifact->guid = id;
        // The name alternates between " Frame" and "Frame", so each round brings a change even if
        // the guid alone would not. Both spellings show the same picture, because blanks around a
        // name are trimmed.
        artifact->imageName = artifact->imageName == "Frame" ? " Frame" : "Frame"; // a change refreshes
        tw.Step();
        EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
        EXPECT_EQ(tw.CountLog(engine::LogType::Error), 1);
        EXPECT_EQ(Shown(), "Frame");
    }
    // The journal covers all three rounds, so none of the texts, including the one with path
    // segments, reached the service.
    EXPECT_EQ(cloud.Journal().size(), 0u);
}

TEST_F(ArtifactImageTest, AnAnswerToAnEarlierGuidArrivingLastIsDropped) {
    Store(kDrawing, 12);
    Store(kOther, 20);
    // The delay makes the first read outlast the second, which reverses the order of the answers.
    cloud.Fault("GET", "/artifact/" + kDrawing, FakeFault::Delay(0.4), 1);
    artifact->guid = kDrawing;
    // This step lets the component notice the first guid and start its read. Without it the second
    // assignment would simply overwrite the first, and only one request would go out.
    tw.Step();
    artifact->guid = kOther;
    tw.Step();
    ASSERT_TRUE(WaitFor(2));
    // Both reads ended; the earlier one's answer came last and changed nothing.
    EXPECT_TRUE(tw.StepUntil([&] { return loadingCompleted == 2; }));
    tw.Steps(5);
    EXPECT_EQ(events, (std::vector<std::string>{"success " + kOther, "complete"}));
    EXPECT_EQ(Shown(), "bytes 20");
}

TEST_F(ArtifactImageTest, SetImageFetchesOnceAndANullEncounterChangesNothing) {
    Store(kDrawing, 12);
    tw.Step();
    // Drops whatever the first frame reported while no guid was set.
    events.clear();
    auto* encounter = tw.Create("Encounter")->AddComponent<ZestLib::StringValue>();
    encounter->SetValue(kDrawing);
    artifact->SetImage(encounter);
    ASSERT_TRUE(WaitFor(2));
    // SetImage also stores the guid, so these further frames prove that the check for a changed
    // guid does not fetch the same picture again.
    tw.Steps(10);
    EXPECT_EQ(events, (std::vector<std::string>{"success " + kDrawing, "complete"}));
    EXPECT_EQ(cloud.Requests("GET", "/artifact/" + kDrawing).size(), 1u);

    tw.ClearLog();
    artifact->SetImage(nullptr);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "encounter is null"), 1);
    EXPECT_EQ(Shown(), "bytes 12");
    EXPECT_EQ(artifact->guid, kDrawing);
}
