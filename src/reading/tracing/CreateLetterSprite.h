// CreateLetterSprite: a still picture of a letter (text, or a regular or dotted sprite with dots at the
// stroke ends) for scenes that show letters.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Font;
class SpriteRenderer;
class TextMesh;
} // namespace engine

namespace Tessel::Tidbits {

class CreateLetterSprite : public engine::Behaviour {
public:
    static constexpr const char* JustText = "justText";
    static constexpr const char* Regular = "regular";
    static constexpr const char* DottedLine = "dottedLine";
    static constexpr const char* DottedLineFade = "dottedLineFade";
    static constexpr const char* Transparent = "transparent";

    std::string LetterStyle;
    std::shared_ptr<engine::Font> FontToUse;
    /// Its first character is the letter.
    std::string Letter;
    /// One child per stroke, each with the stroke's points as children in order.
    engine::Ref<engine::SceneObject> StrokeHolder;
    /// Copied to each stroke end.
    engine::Ref<engine::SceneObject> DotSprite;
    std::vector<engine::Ref<engine::TextMesh>> TextMeshes;
    engine::Ref<engine::SpriteRenderer> LetterSprite;

    /// "Regular/" or "DottedLine/", then "Upper_" for an upper-case letter or "Lower_", then the letter.
    static std::string SpriteName(bool dotted, std::string_view letter);

    void DoLetterSpriteCreation();
    void TweenHideAllLetterSprite();

private:
    void BuildSprite(bool dotted, float scale, float alpha, bool dots);
};

} // namespace Tessel::Tidbits
