// StillsOppositesLogic: still pictures of opposites; the words of the pictures shown are listened for and
// the picture of the word heard is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/image/Sprite.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace ZestLib {
class ImageValue;
class ListValue;
} // namespace ZestLib

class StillsOppositesLogic : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> MatchedImageValueSprite;
    engine::SceneEvent<> MetTargetWordsEvent;
    engine::SceneEvent<> NotMetTargetWordsEvent;

    /// The words with their pictures, in the order added.
    const std::vector<std::pair<std::string, engine::Ref<ZestLib::ImageValue>>>& Targets() const { return targets_; }
    int TargetNumber() const { return targetNumber_; }

    /// Reads "Target<n>/targetWord" and "Target<n>/TargetImage" below obj, one n per child, numbered on from
    /// the objects added before; a word already known keeps its first picture.
    void AddCurrTarget(engine::SceneObject* obj);
    /// Loads the words, as a JSON array, into targets.
    void PopulateFreeSpeechArgs(ZestLib::ListValue* targets);
    /// The first heard text that is a known word (letter case ignored) shows its picture.
    void MatchTarget(ZestLib::ListValue* recognizedPhrases);

private:
    std::vector<std::pair<std::string, engine::Ref<ZestLib::ImageValue>>>::iterator FindWord(const std::string& word);

    std::vector<std::pair<std::string, engine::Ref<ZestLib::ImageValue>>> targets_;
    int targetNumber_ = 0;
};
