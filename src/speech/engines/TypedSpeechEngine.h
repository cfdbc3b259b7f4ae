// TypedSpeechEngine: the engine used when no speech service is configured; it answers with text typed or tapped in the app.
#pragma once

#include "speech/engines/SpeechRecEngine.h"

#include <string>

namespace ZestLib {

/// Calls no service: each attempt answers the next queued text as its one phrase, at score 1, or fails
/// with "Nothing was said." when none is queued. The queue is process-wide.
class TypedSpeechEngine : public SpeechRecEngine {
public:
    static constexpr const char* NothingSaid = "Nothing was said.";

    /// Queues a text for the next attempt.
    static void Say(std::string text);
    static std::size_t Queued();
    static void ClearQueue();
    /// No speech service has an address in the settings.
    static bool NoServiceConfigured();

    void EvaluateFree(const std::string& userID, const Targets& targets, std::span<const float> samples,
                      SuccessCallback onSuccess, ErrorCallback onError) override;

protected:
    engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                     std::span<const float> samples) override;
    FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) override;
};

} // namespace ZestLib
