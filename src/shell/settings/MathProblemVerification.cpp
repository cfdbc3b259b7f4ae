/*
 * Draws two random factors and checks a typed answer against their product, raising one of two
 * events. WholeNumber turns the text into a number or nothing, and AttemptVerification only
 * compares. The factors must have been drawn before an attempt means anything, which happens at
 * start and on each Randomize.
 */
#include "shell/settings/MathProblemVerification.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void MathProblemVerification::Randomize() {
    // The upper bound of the integer range is exclusive.
    inputA = engine::Random::Range(MinFactor, MaxFactor + 1);
    inputB = engine::Random::Range(MinFactor, MaxFactor + 1);
}

namespace {

std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole trimmed text, so "56" is read but "56a" and "5.6" are
    // refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

void MathProblemVerification::AttemptVerification() {
    // An empty optional never equals an int, so unreadable text takes the failure branch. With 7
    // and 8, " 56 " succeeds.
    if (WholeNumber(valueForAttempt) == inputA * inputB)
        verificationSuccess.Invoke();
    else
        verificationFailed.Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::MathProblemVerification) {
    using T = ZestLib::MathProblemVerification;
    type.Base<engine::Behaviour>()
        .Field("inputA", &T::inputA)
        .Field("inputB", &T::inputB)
        .Field("valueForAttempt", &T::valueForAttempt)
        .Field("verificationSuccess", &T::verificationSuccess)
        .Field("verificationFailed", &T::verificationFailed)
        .Method("Randomize", &T::Randomize)
        .Method("AttemptVerification", &T::AttemptVerification);
}
