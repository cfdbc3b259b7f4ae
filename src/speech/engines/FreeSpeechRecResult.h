// FreeSpeechRecResult: what one speech engine made of one recording.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

struct FreeSpeechRecResult {
    /// Best first; may be empty, and absent for a score reply that failed.
    std::optional<std::vector<std::string>> RecognizedPhrases;
    /// The reply body as received.
    std::string ResultText;
    /// Set only by the pronunciation scorer.
    float Score = 0;
};

} // namespace ZestLib
