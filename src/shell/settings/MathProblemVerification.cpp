#include "shell/settings/MathProblemVerification.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void MathProblemVerification::Randomize() {
    // The upper bound of the integer range is exclusive.
    inputA = engine::Random::Range(MinFactor, MaxFactor + 1);
    inputB = engine::Random::Range(MinFactor, MaxFactor + 1);
}

void MathProblemVerification::AttemptVerification() {
    if (valueForAttempt == inputA * inputB)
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
