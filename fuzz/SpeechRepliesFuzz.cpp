// libFuzzer target: any reply body of the six speech services is read into phrases (best first) or refused
// with an exception the engine turns into an error, without crashing, leaking or hanging.
#include "speech/engines/AzureEngine.h"
#include "speech/engines/GoogleEngine.h"
#include "speech/engines/IBMEngine.h"
#include "speech/engines/SoapBoxEngine.h"
#include "speech/engines/UnisoundEngine.h"
#include "speech/engines/YandexEngine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class Reader>
void Read(Reader reader, std::string_view text) {
    try {
        (void)reader(text);
    } catch (const std::exception&) {
        // refused: the attempt ends through DoError
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read(ZestLib::GoogleEngine::ReadPhrases, text);
    Read(ZestLib::IBMEngine::ReadPhrases, text);
    Read(ZestLib::SoapBoxEngine::ReadPhrases, text);
    Read(ZestLib::AzureEngine::ReadPhrases, text);
    Read(ZestLib::YandexEngine::ReadPhrases, text);
    // The scorer reads every reply into a result; it never throws.
    const auto scored = ZestLib::UnisoundEngine::ReadReply(text);
    if (scored.result.ResultText != text) __builtin_trap();
    if (scored.result.RecognizedPhrases && scored.result.RecognizedPhrases->size() > 1) __builtin_trap();
    return 0;
}
