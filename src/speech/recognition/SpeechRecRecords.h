// The speech-attempt records of one encounter, as stored in its artifact.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

struct SpeechRecEngineResult {
    std::string EngineName;
    bool WasMarkedCorrect = false;
    /// The reply body, or the error text.
    std::string ResultBody;
    /// Normalised; absent for an error.
    std::optional<std::vector<std::string>> RecognizedPhrases;

    /// Members in the stored order; "Scores" is always null and "RecongnizedPhrases" keeps its stored spelling.
    engine::Json ToJson() const;
    bool operator==(const SpeechRecEngineResult&) const = default;
};

struct SpeechRecAttempt {
    bool WasMarkedCorrect = false;
    /// Local time, ISO 8601 with fraction and offset.
    std::string AttemptDate;
    /// As given, before normalisation.
    std::vector<std::string> TargetPhrases;
    std::vector<SpeechRecEngineResult> EngineResults;
    /// Base64 of the recording's WAV file.
    std::string Recording;

    engine::Json ToJson() const;
    bool operator==(const SpeechRecAttempt&) const = default;
};

struct SpeechRecEncounterArtifact {
    Guid EncounterID;
    std::vector<SpeechRecAttempt> Attempts;

    engine::Json ToJson() const;
    bool operator==(const SpeechRecEncounterArtifact&) const = default;
};

} // namespace ZestLib
