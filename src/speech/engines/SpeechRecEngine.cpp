/*
 * Runs a speech attempt as a coroutine around three steps that a derived engine fills in or
 * overrides. EvaluateFree starts ProcessWebRequest, which gets the request from CreateRequest,
 * awaits it and hands the body to DoSuccessFree, where ProcessResultsFree turns it into a result.
 * Failures on the way go through DoError, which raises the error flag before the caller hears of
 * it. A good reply does not lower that flag. The static helpers at the end give derived engines
 * their WAV bytes, settings and addresses.
 */
#include "speech/engines/SpeechRecEngine.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"
#include "learning/service/WaitForRequestWithTimeout.h"
#include "speech/wav/WavDataUtility.h"

#include <exception>
#include <optional>
#include <typeinfo>
#include <utility>

namespace ZestLib {

void SpeechRecEngine::StartEngine(std::function<void()> /*onSuccess*/, ErrorCallback /*onError*/) {
    isErrorState_ = false;
}

void SpeechRecEngine::EvaluateFree(const std::string& userID, const Targets& targets, std::span<const float> samples,
                                   SuccessCallback onSuccess, ErrorCallback onError) {
    // onError is copied here and moved only in the call below, because both paths need it: this
    // lambda for an unreadable reply, the routine for a failed request.
    auto replied = [this, onSuccess = std::move(onSuccess), onError](const std::string& body) {
        DoSuccessFree(body, onSuccess, onError);
    };
    // The span only views the caller's buffer, and the routine goes on after this call returns, so
    // the samples are copied into a vector it owns.
    StartRoutine(ProcessWebRequest(userID, targets, std::vector<float>(samples.begin(), samples.end()),
                                   std::move(replied), std::move(onError)));
}

void SpeechRecEngine::StopEngine(std::function<void()> onStopped) {
    if (onStopped) onStopped();
}

// The parameters are taken by value because the coroutine frame must own them across the co_await;
// references could dangle once the caller has returned.
engine::Routine SpeechRecEngine::ProcessWebRequest(std::string userID, Targets targets, std::vector<float> samples,
                                                   TextCallback onSuccess, ErrorCallback onError) {
    std::optional<engine::WebRequest> built;
    std::string refusal;
    try {
        built.emplace(CreateRequest(userID, targets, samples));
    } catch (const EngineRequestError& e) {
        refusal = e.what();
    } catch (const std::exception& e) {
        // No stack trace in C++: the frame that threw is the engine's request building.
        refusal = "Engine failed to create request with exception: " + std::string(e.what()) + "\n  at " +
                  Owner()->Name() + " CreateRequest";
    }
    if (!built) {
        DoError(onError, refusal);
        co_return;
    }
    built->SetTimeout(timeout);
    // Taken before the request is moved into the wait below. The URL can carry a key in its query,
    // as the Yandex engine's does, so the log lines and error texts use this form.
    const std::string address = engine::RedactUrl(built->Url());
    engine::Debug::Log("Sending request to: " + address, this);

    Internal::WaitForRequestWithTimeout wait(std::move(*built));
    co_await wait;
    // Refers into the wait object, which lives in the coroutine frame until the routine ends.
    const engine::WebRequest& request = wait.Request();
    // A time limit shows up only as the wait's own message, so that is tested beside the two
    // request errors. The request's text is preferred and the wait's message fills in when it is
    // empty.
    if (request.IsNetworkError() || request.IsHttpError() || !wait.errorMessage().empty()) {
        std::string error = request.Error();
        if (error.empty()) error = wait.errorMessage();
        // A transport's detail may quote the address; it is stored with the attempt, so never with its key.
        for (auto at = error.find(request.Url()); !request.Url().empty() && at != std::string::npos;
             at = error.find(request.Url(), at + address.size()))
            error.replace(at, request.Url().size(), address);
        engine::Debug::LogError("Error invoking '" + address + "': " + error, this);
        DoError(onError, error);
        co_return;
    }
    // An empty body is a failure even when the transport succeeded, so the parsers reached through
    // this routine do not have to handle one.
    if (request.Text().empty()) {
        const std::string error = "Engine responded with empty results: " + address;
        engine::Debug::LogError(error, this);
        DoError(onError, error);
        co_return;
    }
    engine::Debug::Log(Owner()->Name() + " Retrieved: \r\n" + request.Text(), this);
    // Called without a test for an empty function: EvaluateFree passes its own lambda, and any
    // override that starts this routine must pass a callable too.
    onSuccess(request.Text());
}

void SpeechRecEngine::DoSuccessFree(const std::string& resultText, const SuccessCallback& onSuccess,
                                    const ErrorCallback& onError) {
    // Held outside the try so that only the parsing is guarded. An exception from the caller's
    // onSuccess is therefore not reported as an unreadable reply.
    std::optional<FreeSpeechRecResult> result;
    try {
        result = ProcessResultsFree(resultText);
    } catch (const std::exception& e) {
        const std::string error = "Engine could not read the reply: " + std::string(e.what());
        engine::Debug::LogError(error, this);
        DoError(onError, error);
        return;
    }
    if (onSuccess) onSuccess(*result);
}

void SpeechRecEngine::DoError(const ErrorCallback& onError, const std::string& error) {
    // Set first, so a callback that asks IsErrorState already sees true; it is set even when there
    // is no callback.
    isErrorState_ = true;
    if (onError) onError(error);
}

void SpeechRecEngine::DoSuccess(const std::function<void()>& onSuccess) {
    isErrorState_ = false;
    if (onSuccess) onSuccess();
}

std::vector<std::uint8_t> SpeechRecEngine::WavFile(std::span<const float> samples) {
    return WavDataUtility::FromAudioClipData(samples, static_cast<int>(samples.size()), 1, kSampleRate, true);
}

std::string SpeechRecEngine::WavText(std::span<const float> samples) {
    const auto bytes = WavFile(samples);
    // The string carries raw bytes, zeros included, so it must be used with its size and not as a
    // null-terminated text.
    return std::string(bytes.begin(), bytes.end());
}

std::string SpeechRecEngine::Setting(std::string_view service, std::string_view key) {
    const auto& speech = engine::Settings::Value("speech");
    // Each level is checked before going deeper, so a missing group, a group that is no object and
    // a value that is no string (a number, say) all read as empty text.
    if (!speech.is_object()) return {};
    const auto group = speech.find(service);
    if (group == speech.end() || !group->is_object()) return {};
    const auto value = group->find(key);
    return value != group->end() && value->is_string() ? value->get<std::string>() : std::string();
}

// Only the key "address" loses its trailing slashes, since engines append a path that starts with
// one: an address ending in "/" plus "/asr_xml" would otherwise contain "//asr_xml". Other keys
// keep their value as written.
std::string SpeechRecEngine::ServiceAddress(std::string_view service, std::string_view key) {
    std::string address = Setting(service, key);
    while (!address.empty() && address.back() == '/' && key == "address") address.pop_back();
    if (!engine::WebRequest::IsValidUrl(address))
        throw std::invalid_argument("the setting speech/" + std::string(service) + "/" + std::string(key) +
                                    " holds no http or https address");
    return address;
}

FreeSpeechRecResult SpeechRecEngine::LoggedResult(const std::string& prefix, std::vector<std::string> phrases,
                                                  const std::string& resultText) const {
    // The log line is built before the phrases are moved into the result. The score is 0 because
    // engines using this helper pass none.
    std::string line = prefix;
    for (std::size_t i = 0; i < phrases.size(); ++i) line += (i ? ", " : "") + phrases[i];
    engine::Debug::Log(line, this);
    return {std::move(phrases), resultText, 0};
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SpeechRecEngine) {
    using T = ZestLib::SpeechRecEngine;
    type.Base<engine::Behaviour>()
        .Field("timeout", &T::timeout)
        .Property("IsErrorState", &T::IsErrorState)
        .Property("IsReady", &T::IsReady)
        .Method("ResetErrorState", &T::ResetErrorState);
}
