// TextSetter: writes a text to its own text mesh in upper case, lower case, unchanged or a random one of the two.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class TextMesh;
}

enum class CaseOptions { Uppercase = 0, Lowercase = 1, Unchanged = 2, Random = 3 };

class TextSetter : public engine::Behaviour {
public:
    CaseOptions caseOptions = CaseOptions::Uppercase;

    void SetText(const std::string& textToSet);
    /// Wholly lower case or wholly upper case, drawn anew at each call (1 of {0, 1} gives lower case).
    std::string RandomizeValue(const std::string& valueToRandom);
    void Initialize();

protected:
    void Start() override {
        if (!_initialized) Initialize();
    }

private:
    engine::Ref<engine::TextMesh> _textMesh;
    bool _initialized = false;
};
