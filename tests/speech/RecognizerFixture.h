// Recogniser tests: two engines (Google, IBM) under one container aimed at the fake services, a recogniser
// with a fresh homophone table and no open encounter record, and what it raised.
#pragma once

#include "EngineFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "foundation/values/GuidValue.h"
#include "learning/service/ArtifactManager.h"
#include "speech/engines/GoogleEngine.h"
#include "speech/engines/IBMEngine.h"
#include "speech/recognition/FreeSpeechRecognizer.h"
#include "speech/recognition/HomophoneNormalizer.h"
#include "speech/recognition/SpeechRecEncounterArtifactBuilder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace speech_tests {

using Strings = std::vector<std::string>;

// The parse result is dereferenced without a check, so both literals must stay well-formed GUIDs.
// Two different ids let a test tell one encounter's record from another's.
inline const ZestLib::Guid kEncounterA = *ZestLib::GuidUtility::TryParse("0f8fad5b-d9cb-469f-a165-70867728950e");
inline const ZestLib::Guid kEncounterB = *ZestLib::GuidUtility::TryParse("7c9e6679-7425-40de-944b-e07fc1f90ae7");

class RecognizerFixture : public EngineFixture {
protected:
    ZestLib::FreeSpeechRecognizer* rec = nullptr;
    ZestLib::GuidValue* encounter = nullptr;
    engine::SceneObject* container = nullptr;
    std::vector<Strings> successes;
    int errors = 0;
    std::vector<float> endedScores;

    // The homophone table and the encounter record are process-wide state, so they are cleared
    // before the recogniser is created. Each engine sits on its own child of the container, and
    // the recogniser gets the container rather than the engines themselves.
    RecognizerFixture() {
        ZestLib::HomophoneNormalizer::Reset();
        ZestLib::SpeechRecEncounterArtifactBuilder::Close();
        container = w.Create("Engines");
        w.Create("GoogleEngine", container)->AddComponent<ZestLib::GoogleEngine>();
        w.Create("IBMEngine", container)->AddComponent<ZestLib::IBMEngine>();
        auto* holder = w.Create("Recognizer");
        encounter = holder->AddComponent<ZestLib::GuidValue>();
        encounter->SetValue(ZestLib::StringyGuid(kEncounterA));
        rec = holder->AddComponent<ZestLib::FreeSpeechRecognizer>();
        rec->engineContainer.Reset(container);
        rec->encounterID.Reset(encounter);
        rec->targets = {"cat"};
        // The listeners append or count instead of overwriting, so a test can check the order of
        // events and that one was raised exactly once.
        rec->onSuccess.AddListener([this](const Strings& s) { successes.push_back(s); });
        rec->onError.AddListener([this] { ++errors; });
        rec->onRecognitionEnded.AddListener([this](float s) { endedScores.push_back(s); });
    }
    // The same process-wide state is cleared again, so no record or homophone table reaches the
    // next test.
    ~RecognizerFixture() override {
        ZestLib::SpeechRecEncounterArtifactBuilder::Close();
        ZestLib::HomophoneNormalizer::Reset();
    }

    /// Recognises a tone and steps until the attempt ended.
    bool Attempt() {
        // One step runs before the first poll, so IsFinished is read only after the world has
        // advanced. The result is StepUntil's own, so callers should assert it.
        rec->Recognize(Tone());
        w.Step();
        return w.StepUntil([&] { return rec->IsFinished(); });
    }

    /// A resource folder of its own holding this homophone table (raw JSON text).
    void UseHomophoneTable(const std::string& json) {
        const auto content = w.TempFolder() / "content";
        std::filesystem::create_directories(content / "Resources");
        engine::Files::WriteText(content / "Resources" / "HomophoneConfiguration.json", json);
        engine::Folders::SetContent(content);
        // The reset comes last: a table loaded earlier would otherwise stay in use although the
        // content folder has changed.
        ZestLib::HomophoneNormalizer::Reset();
    }

    // No cached text gives nullopt, which keeps "nothing stored" apart from a stored document.
    static std::optional<engine::Json> Stored(const ZestLib::Guid& id) {
        const auto text = ZestLib::ArtifactManager::Instance()->GetCache(id);
        if (!text) return std::nullopt;
        return engine::Json::parse(*text);
    }
};

} // namespace speech_tests
