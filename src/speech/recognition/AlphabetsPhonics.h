// AlphabetsPhonics: a letter's sound as a phonics speech target.
#pragma once

#include <string>
#include <string_view>

namespace ZestLib {

struct AlphabetsPhonics {
    /// The text followed by "[p:" + its sound + "]" when the lower-cased text is one letter a..z,
    /// otherwise the text unchanged.
    static std::string ConvertPhonicsSpeechTarget(std::string_view text);
    /// The sound of a letter, or empty.
    static std::string_view Sound(std::string_view letter);
};

} // namespace ZestLib
