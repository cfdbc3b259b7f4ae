/*
 * Answers speech attempts from a queue of texts, without any web request. Say adds at the back and
 * EvaluateFree takes from the front, calling back before it returns. All instances share the one
 * queue, so whichever evaluates first gets the text.
 */
#include "speech/engines/TypedSpeechEngine.h"

#include "engine/reflect/Reflect.h"

#include <deque>
#include <stdexcept>

namespace ZestLib {

namespace {

// A function-local static is built on first use, so the queue exists even for a call made during
// static initialization. Access to the queue takes no lock.
std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}

} // namespace

void TypedSpeechEngine::Say(std::string text) {
    Queue().push_back(std::move(text));
}

std::size_t TypedSpeechEngine::Queued() {
    return Queue().size();
}

void TypedSpeechEngine::ClearQueue() {
    Queue().clear();
}

bool TypedSpeechEngine::NoServiceConfigured() {
    // Only addresses count, so an API key alone still means no service. Unisound is asked
    // separately because its address is stored under "webApi".
    for (const char* service : {"google", "ibm", "soapBox", "azure", "yandex"})
        if (!Setting(service, "address").empty()) return false;
    return Setting("unisound", "webApi").empty();
}

void TypedSpeechEngine::EvaluateFree(const std::string& /*userID*/, const Targets& /*targets*/,
                                     std::span<const float> /*samples*/, SuccessCallback onSuccess, ErrorCallback onError) {
    // Not DoError: an empty queue says nothing about the engine, which must stay usable.
    if (Queue().empty()) {
        if (onError) onError(NothingSaid);
        return;
    }
    // The text leaves the queue before the callback runs, so a callback that queues or evaluates
    // again does not meet it twice.
    std::string text = std::move(Queue().front());
    Queue().pop_front();
    if (onSuccess) onSuccess(FreeSpeechRecResult{std::vector<std::string>{text}, text, 1});
}

engine::WebRequest TypedSpeechEngine::CreateRequest(const std::string&, const Targets&, std::span<const float>) {
    // The base declares this pure virtual, so it must exist; the EvaluateFree above never reaches
    // it.
    throw std::logic_error("TypedSpeechEngine sends no request");
}

FreeSpeechRecResult TypedSpeechEngine::ProcessResultsFree(const std::string& resultText) {
    return {std::vector<std::string>{resultText}, resultText, 1};
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TypedSpeechEngine) {
    type.Base<ZestLib::SpeechRecEngine>();
}
