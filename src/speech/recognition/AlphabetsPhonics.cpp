/*
 * Adds the sound to a target that is a single letter, looking it up by the letter's place in the
 * alphabet, and passes other text through.
 */
#include "speech/recognition/AlphabetsPhonics.h"

#include <array>
#include <cctype>

namespace ZestLib {

std::string_view AlphabetsPhonics::Sound(std::string_view letter) {
    static constexpr std::array<std::string_view, 26> kSounds{"æ", "b", "k", "d", "e", "f", "g", "h", "ɪ",
                                                             "dʒ", "k", "l", "m", "n", "ɒ", "p", "kw", "r",
                                                             "s", "t", "ʌ", "v", "w", "ks", "j", "z"};
    if (letter.size() != 1) return {};
    // std::tolower needs a value in the unsigned char range. "C" becomes 'c', index 2, sound "k".
    const int c = std::tolower(static_cast<unsigned char>(letter[0]));
    if (c < 'a' || c > 'z') return {};
    return kSounds[static_cast<std::size_t>(c - 'a')];
}

std::string AlphabetsPhonics::ConvertPhonicsSpeechTarget(std::string_view text) {
    const auto sound = Sound(text);
    if (sound.empty()) return std::string(text);
    // The letter keeps its own case: "C" gives "C[p:k]".
    return std::string(text) + "[p:" + std::string(sound) + "]";
}

} // namespace ZestLib
