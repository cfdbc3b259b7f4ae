/*
 * Turns the speech records into JSON from the inside out: an encounter converts its attempts, and
 * each attempt its engine results. The conversion reads the records without changing them, and the
 * member names are part of the stored format.
 */
#include "speech/recognition/SpeechRecRecords.h"

namespace ZestLib {

engine::Json SpeechRecEngineResult::ToJson() const {
    engine::Json j = engine::Json::object();
    j["EngineName"] = EngineName;
    j["WasMarkedCorrect"] = WasMarkedCorrect;
    j["ResultBody"] = ResultBody;
    j["Scores"] = nullptr;
    // Null marks an engine that gave no phrase list, as on an error; an empty array means it
    // answered with no phrases.
    if (RecognizedPhrases)
        j["RecongnizedPhrases"] = *RecognizedPhrases;
    else
        j["RecongnizedPhrases"] = nullptr;
    return j;
}

engine::Json SpeechRecAttempt::ToJson() const {
    engine::Json j = engine::Json::object();
    j["WasMarkedCorrect"] = WasMarkedCorrect;
    j["AttemptDate"] = AttemptDate;
    j["TargetPhrases"] = TargetPhrases;
    engine::Json results = engine::Json::array();
    for (const auto& r : EngineResults) results.push_back(r.ToJson());
    j["EngineResults"] = std::move(results);
    j["Recording"] = Recording;
    return j;
}

engine::Json SpeechRecEncounterArtifact::ToJson() const {
    engine::Json j = engine::Json::object();
    j["EncounterID"] = EncounterID.ToString();
    engine::Json attempts = engine::Json::array();
    for (const auto& a : Attempts) attempts.push_back(a.ToJson());
    j["Attempts"] = std::move(attempts);
    return j;
}

} // namespace ZestLib
