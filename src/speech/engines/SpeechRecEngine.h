// SpeechRecEngine: the base of the speech engines: one recording to one outside service, as a routine with a time limit.
#pragma once

#include "engine/core/Component.h"
#include "engine/web/WebRequest.h"
#include "speech/engines/FreeSpeechRecResult.h"

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZestLib {

/// A request that could not be built for a reason the engine words itself; the attempt ends with the
/// message as it stands (any other exception of CreateRequest is reported with a prefix).
struct EngineRequestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Samples are one channel at 16000 Hz. A request failure, an empty reply or a reply the engine cannot
/// read ends the attempt through DoError, which leaves the engine in error state until StartEngine or
/// ResetErrorState. Several attempts of one engine may run at once. Addresses are logged and reported
/// only through engine::RedactUrl; headers are never logged.
class SpeechRecEngine : public engine::Behaviour {
public:
    using SuccessCallback = std::function<void(const FreeSpeechRecResult&)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using TextCallback = std::function<void(const std::string&)>;
    /// Absent: no target list at all (distinct from an empty one).
    using Targets = std::optional<std::vector<std::string>>;

    static constexpr int kSampleRate = 16000;

    /// Seconds the web request may take.
    int timeout = 5;

    bool IsErrorState() const { return isErrorState_; }
    void ResetErrorState() { isErrorState_ = false; }

    /// Clears the error state; calls neither callback.
    virtual void StartEngine(std::function<void()> onSuccess, ErrorCallback onError);
    /// Starts one attempt; the reply reaches onSuccess, a failure onError.
    virtual void EvaluateFree(const std::string& userID, const Targets& targets, std::span<const float> samples,
                              SuccessCallback onSuccess, ErrorCallback onError);
    virtual void StopEngine(std::function<void()> onStopped);
    virtual bool IsReady() const { return true; }

protected:
    /// Builds the request; may throw (the attempt then fails).
    virtual engine::WebRequest CreateRequest(const std::string& userID, const Targets& targets,
                                             std::span<const float> samples) = 0;
    /// Reply body to result; throws on a body it cannot read (the attempt then fails with the message).
    virtual FreeSpeechRecResult ProcessResultsFree(const std::string& resultText) = 0;

    virtual engine::Routine ProcessWebRequest(std::string userID, Targets targets, std::vector<float> samples,
                                              TextCallback onSuccess, ErrorCallback onError);
    /// onSuccess with the reply read; a reply that cannot be read goes to onError.
    virtual void DoSuccessFree(const std::string& resultText, const SuccessCallback& onSuccess,
                               const ErrorCallback& onError);
    virtual void DoError(const ErrorCallback& onError, const std::string& error);
    virtual void DoSuccess(const std::function<void()>& onSuccess);

    /// The WAV file (44-byte header) of the samples.
    static std::vector<std::uint8_t> WavFile(std::span<const float> samples);
    static std::string WavText(std::span<const float> samples);
    /// The text at settings "speech"/service/key; empty when absent. Where every address and credential
    /// of the engines comes from: "google", "ibm", "soapBox", "azure", "yandex" with "address" (scheme and
    /// host, the paths are fixed) and "apiKey" (IBM: "userName", "password"); "unisound" with "webApi" (the
    /// full address) and "appKey".
    static std::string Setting(std::string_view service, std::string_view key);
    /// The address, refused (thrown) when not an absolute http or https address.
    static std::string ServiceAddress(std::string_view service, std::string_view key = "address");
    /// The result of the phrases, with the engine console line prefix + the phrases joined by ", ".
    FreeSpeechRecResult LoggedResult(const std::string& prefix, std::vector<std::string> phrases,
                                     const std::string& resultText) const;

private:
    bool isErrorState_ = false;
};

} // namespace ZestLib
