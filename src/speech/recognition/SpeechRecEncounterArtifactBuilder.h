// SpeechRecEncounterArtifactBuilder: collects a recogniser's attempts into one record per encounter and stores it.
#pragma once

#include "engine/core/Component.h"
#include "speech/recognition/SpeechRecRecords.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZestLib {

class GuidValue;

/// One record is open at a time in the whole app, shared by every builder. It is stored (as an
/// artifact under its encounter's GUID) when an attempt of another encounter starts or when a builder
/// goes away while it is open; a record of the empty GUID is never stored.
class SpeechRecEncounterArtifactBuilder : public engine::Behaviour {
public:
    /// Starts an attempt of the encounter (an absent or invalid one counts as the empty GUID and an
    /// invalid value is cleared); returns it as recorded.
    SpeechRecAttempt HandleRecognitionStart(GuidValue* encounterID, const std::vector<std::string>& targets,
                                            std::span<const float> samples);
    /// Adds an engine's answer to the newest attempt of the open record. The score is not recorded.
    void HandleRecognitionResult(const std::string& engineName, const std::string& resultBody, bool wasMarkedCorrect,
                                 const std::optional<std::vector<std::string>>& recognizedPhrases, float score);

    /// The open record, if any.
    static const SpeechRecEncounterArtifact* Current();
    /// Stores the open record (it stays open).
    static void PersistCurrentArtifact();
    /// Forgets the open record without storing it (a run that starts afresh: tests).
    static void Close();

protected:
    void OnDestroy() override;
};

} // namespace ZestLib
