// A scene wiring capture, calibration and recogniser with two engines at the fake services: a child says
// something loud for half a second, the phrase is raised, the encounter's record reaches the fake cloud,
// and the attempt is learnt by the calibration.
#include "CaptureFixture.h"

#include "engine/scene/SceneFile.h"
#include "learning/service/ArtifactManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"
#include "speech/detection/SpeechCalibrationManager.h"
#include "speech/detection/SpeechCapture.h"
#include "speech/recognition/FreeSpeechRecognizer.h"
#include "speech/recognition/HomophoneNormalizer.h"
#include "speech/recognition/SpeechRecEncounterArtifactBuilder.h"

#include "support/FakeCloud.h"
#include "support/FakeSpeechServices.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace ZestLib;

namespace {

// The stored record is looked up under this id, and its EncounterID must match it, so the scene
// has to use the same value.
constexpr const char* kEncounter = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";

/// Quiet until 1 s of recording, loud for 0.5 s, quiet after.
float Voice(std::int64_t frame) {
    // A 300 Hz sine at 16 kHz. The quiet parts keep the tone at a fiftieth of the loud level and
    // are not digital silence, so the detector has a noise level to compare with.
    const float tone = static_cast<float>(std::sin(2 * 3.14159265 * 300 * static_cast<double>(frame) / 16000.0));
    // Frames 16000 to 23999 are loud: 8000 frames, or 0.5 s.
    const bool loud = frame >= 16000 && frame < 24000;
    return (loud ? 0.5f : 0.01f) * tone;
}

// Both fake services live as long as the fixture. The base supplies the world and the microphone;
// this class adds a logged-in student, whose session the record needs to reach the cloud.
class SpeechScene : public speech_tests::CaptureFixture {
protected:
    testing_support::FakeSpeechServices speech;
    testing_support::FakeCloud cloud;

    SpeechScene() {
        speech.PointEnginesAtMe();
        cloud.PointAppAtMe();
        // The configuration is reloaded after the fakes have set their addresses; values read
        // earlier would still point elsewhere.
        ServiceManager::ReloadConfiguration();
        SpeechCalibrationManager::Unload();
        SpeechRecEncounterArtifactBuilder::Close();
        HomophoneNormalizer::Reset();
        cloud.AddStudent({7, "Ana", "251"});
        auto session = std::make_shared<StudentSession>();
        // The student must have been added before logging in, because the token is taken from that
        // login's answer.
        session->Token = testing_support::FakeCloud::TokenOf(cloud.LoginStudent(7));
        session->StudentID = 7;
        // An hour is far longer than the test runs, so the session cannot expire in the middle of
        // it.
        session->Expiration = WireTime::Now() + std::chrono::minutes(60);
        StudentSessionManager::Instance()->SetFromSession(session);
    }
    // Calibration data and the open encounter record are static and would otherwise reach the next
    // test.
    ~SpeechScene() override {
        SpeechCalibrationManager::Unload();
        SpeechRecEncounterArtifactBuilder::Close();
    }
};

TEST_F(SpeechScene, ASpokenWordIsRecognisedRecordedAndLearnt) {
    std::ifstream file(std::string(ZS_SOURCE_DIR) + "/tests/speech/SpeechScene.json");
    std::stringstream text;
    text << file.rdbuf();
    // The signal is set before the scene is loaded, so a capture that starts with the scene hears
    // it from its first frame.
    mic->SetSignal(Voice);
    auto report = engine::scene::LoadDocumentText(w.world(), text.str(), "SpeechScene.json");
    ASSERT_TRUE(report.problems.empty());
    // The components are found by position: the capture is on the first root of the scene file and
    // the recogniser on the second. Reordering the file breaks this.
    auto* capture = report.roots[0]->GetComponent<SpeechCapture>();
    auto* rec = report.roots[1]->GetComponent<FreeSpeechRecognizer>();
    ASSERT_TRUE(capture && rec);
    std::vector<std::vector<std::string>> phrases;
    std::vector<std::size_t> recorded;
    rec->onSuccess.AddListener([&](const std::vector<std::string>& p) { phrases.push_back(p); });
    capture->onSuccess.AddListener([&](const std::vector<float>& s) { recorded.push_back(s.size()); });
    EXPECT_FLOAT_EQ(capture->detectorConfig.amplitudeSpread, 0.13f); // the calibration's default

    // The condition also drives the microphone. Each check supplies one frame's worth of audio, so
    // recorded time and game time advance together.
    ASSERT_TRUE(w.StepUntil([&] { mic->AdvanceSeconds("", testing_support::TestWorld::kFrame); return !phrases.empty(); }));
    EXPECT_EQ(phrases, (std::vector<std::vector<std::string>>{{"cat"}}));
    ASSERT_EQ(recorded.size(), 1u);
    // 0.5 s of speech (8 slices) with up to three slices of margin each side.
    EXPECT_GE(recorded[0], 8u * 1024);
    // The 8000 loud frames are not aligned to slices of 1024 and can touch nine of them (15 to 23
    // when counted from frame 0). With three slices of margin each side that makes 15.
    EXPECT_LE(recorded[0], 15u * 1024);
    // Each engine is asked once for the one recording.
    EXPECT_EQ(speech.Requests(testing_support::SpeechService::Google).size(), 1u);
    EXPECT_EQ(speech.Requests(testing_support::SpeechService::IBM).size(), 1u);

    // The calibration learnt one successful attempt.
    ASSERT_NE(SpeechCalibrationManager::Data(), nullptr);
    EXPECT_EQ(SpeechCalibrationManager::Data()->successHistory, std::vector<bool>{true});
    // One low and one high were added by the one attempt.
    EXPECT_EQ(SpeechCalibrationManager::Data()->lowHighHistogram.Total(), 2);

    // Leaving the scene stores the encounter's record.
    ASSERT_TRUE(w.StepUntil([&] { return rec->IsFinished(); }));
    // The recogniser is destroyed only after it has finished, so the attempt is complete when the
    // record is stored. The step that follows lets the world carry out the destruction.
    w->Destroy(report.roots[1]);
    w.Step();
    auto& writer = *Internal::CommunicationWriter::Instance();
    // Seeing the write arrive is not enough. Waiting for an empty queue and a stopped worker as
    // well means that no further write is under way when the record is read and the fixture is
    // taken down.
    ASSERT_TRUE(w.StepUntil([&] {
        return !cloud.Writes(testing_support::FakeWriteKind::Artifact).empty() && writer.Queue().IsEmpty() &&
               !writer.IsWorkerRunning();
    }));
    const auto stored = cloud.Artifact(7, kEncounter);
    ASSERT_TRUE(stored);
    const auto record = engine::Json::parse(*stored);
    EXPECT_EQ(record["EncounterID"], kEncounter);
    // One spoken word makes one attempt, although two engines were asked.
    ASSERT_EQ(record["Attempts"].size(), 1u);
    EXPECT_EQ(record["Attempts"][0]["WasMarkedCorrect"], true);
    EXPECT_EQ(record["Attempts"][0]["TargetPhrases"], engine::Json::array({"cat"}));
    // Only the presence of engine results is checked, not which engine answered first.
    EXPECT_FALSE(record["Attempts"][0]["EngineResults"].empty());
}

} // namespace
