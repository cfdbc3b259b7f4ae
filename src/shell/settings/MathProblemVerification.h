// MathProblemVerification: the grown-up gate, a product of two factors from 3 to 9 to be typed in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace ZestLib {

/// Attempts are neither counted nor limited; a failure keeps the factors until Randomize.
class MathProblemVerification : public engine::Behaviour {
public:
    static constexpr int MinFactor = 3;
    static constexpr int MaxFactor = 9;

    int inputA = 0;
    int inputB = 0;
    /// The answer as typed, bound from the scene's answer field: a whole number in decimal, spaces around
    /// it allowed; anything else fails.
    std::string valueForAttempt;
    engine::SceneEvent<> verificationSuccess;
    engine::SceneEvent<> verificationFailed;

    /// New factors, each uniform over 3..9.
    void Randomize();
    void AttemptVerification();

protected:
    void Start() override { Randomize(); }
};

} // namespace ZestLib
