// FirstAndLastSound: the pictures whose word begins (or ends) with a sound; the tap hint, the coloured
// letters and the prompt chosen by where the letters stand in the word.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {
class ParticleSystem;
class Text;
class Transform;
class Image;
} // namespace engine

namespace ZestLib {
class AudioValue;
class TupleValue;
} // namespace ZestLib

class FirstAndLastSound : public engine::Behaviour {
public:
    static constexpr int kPictureCount = 3;
    static constexpr const char* kCorrectPath = "Canvas/BG/Pictures/CorrectPictures";
    static constexpr const char* kIncorrectPath = "Canvas/BG/Pictures/IncorrectPictures";
    static constexpr const char* kHintPath = "Background/HintSparkles";
    static constexpr const char* kFirstSoundPrompt = "FindWordsFirstSound_prompt";
    static constexpr const char* kLastSoundPrompt = "FindWordsLastSound_prompt";
    static constexpr const char* kMiddleSoundPrompt = "Prompt_FindWordsMiddleSound";

    struct Picture {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::ParticleSystem> tapHint;
    };

    engine::Ref<engine::Text> currentDigraphs;
    engine::Ref<ZestLib::TupleValue> currentParams;

    bool IsFirstSound() const { return isFirstSound_; }
    void SetIsFirstSound(bool value) { isFirstSound_ = value; }

    /// The first three children of each pictures object, in order; fewer fill what exists (logged).
    void LoadContent();
    /// Plays the hint of the first picture, correct before incorrect, whose "Background" is active.
    void PlayTapHint();
    /// Colours the first occurrence of the digraph red; an empty digraph or one not in the text leaves it.
    void HighlightDigraphs(engine::Text* text);
    /// Names the prompt by where the letters stand in the target word; a single letter keeps the scene's.
    void SetPromptAudio(ZestLib::AudioValue* audioValue);

    /// The wrapped text, or the text itself when the digraph is empty or absent.
    static std::string Highlighted(const std::string& text, const std::string& digraph);
    /// The prompt for letters in a word; empty when a single letter keeps the scene's prompt.
    static std::string PromptFor(const std::string& letters, const std::string& word);

    const std::array<Picture, kPictureCount>& CorrectPictures() const { return correctPictures_; }
    const std::array<Picture, kPictureCount>& IncorrectPictures() const { return incorrectPictures_; }

private:
    void Fill(const char* path, std::array<Picture, kPictureCount>& pictures);

    bool isFirstSound_ = false;
    std::array<Picture, kPictureCount> correctPictures_;
    std::array<Picture, kPictureCount> incorrectPictures_;
};
