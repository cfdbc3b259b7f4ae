/*
 * Converts a text to the chosen case and hands it to the own text mesh, which is looked up once at
 * start or at the first SetText, whichever comes first.
 */
#include "behaviours/setters/TextSetter.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/TextMesh.h"

void TextSetter::Initialize() {
    _textMesh = GetComponent<engine::TextMesh>();
    // Set even when no text mesh was found, so the lookup is not repeated by itself; calling
    // Initialize again does repeat it.
    _initialized = true;
}

std::string TextSetter::RandomizeValue(const std::string& valueToRandom) {
    return engine::Random::Range(0, 2) == 1 ? ZestLib::Internal::ToLower(valueToRandom) : ZestLib::Internal::ToUpper(valueToRandom);
}

void TextSetter::SetText(const std::string& textToSet) {
    // Lets callers set a text before this component has started.
    if (!_initialized) Initialize();
    std::string text;
    switch (caseOptions) {
    case CaseOptions::Uppercase: text = ZestLib::Internal::ToUpper(textToSet); break;
    case CaseOptions::Lowercase: text = ZestLib::Internal::ToLower(textToSet); break;
    case CaseOptions::Random: text = RandomizeValue(textToSet); break;
    // Covers Unchanged and values outside the enum.
    default: text = textToSet; break;
    }
    // Without a text mesh the converted text is dropped silently.
    if (auto* mesh = _textMesh.Get()) mesh->SetText(std::move(text));
}

ZS_REFLECT(CaseOptions) {
    type.Enum("Uppercase", CaseOptions::Uppercase)
        .Enum("Lowercase", CaseOptions::Lowercase)
        .Enum("Unchanged", CaseOptions::Unchanged)
        .Enum("Random", CaseOptions::Random);
}

// The field is registered as CaseOptions while the member is caseOptions, so lookups by name need
// the capital C.
ZS_REFLECT(TextSetter) {
    type.Base<engine::Behaviour>()
        .Field("CaseOptions", &TextSetter::caseOptions)
        .Method("SetText", &TextSetter::SetText)
        .Method("RandomizeValue", &TextSetter::RandomizeValue)
        .Method("Initialize", &TextSetter::Initialize);
}
