/*
 * Collects words with their pictures from scene objects, hands the words out as a JSON array, and
 * looks up what was heard among them. AddCurrTarget fills targets_, which the other two public
 * methods read, so it has to run before them. MatchTarget raises exactly one of its two events per
 * call.
 */
#include "activities/stillsopposites/StillsOppositesLogic.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

// Lower-cases both sides for the comparison, so "Hot" finds "hot", while targets_ keeps the
// spelling it was given. The iterator is good only until the next word is added.
auto StillsOppositesLogic::FindWord(const std::string& word) -> decltype(targets_)::iterator {
    const std::string key = ZestLib::Internal::ToLower(word);
    return std::find_if(targets_.begin(), targets_.end(), [&](const auto& e) { return ZestLib::Internal::ToLower(e.first) == key; });
}

void StillsOppositesLogic::AddCurrTarget(engine::SceneObject* obj) {
    if (!obj) {
        engine::Debug::LogWarning("StillsOppositesLogic: no object of targets", this);
        return;
    }
    const int children = obj->GetTransform()->ChildCount();
    for (int i = 0; i < children; ++i) {
        // A first object with 2 children is read as Target0 and Target1; the next one starts at
        // Target2.
        const std::string target = "Target" + std::to_string(targetNumber_ + i);
        auto* wordObject = obj->Find(target + "/targetWord");
        auto* word = wordObject ? wordObject->GetComponent<ZestLib::StringValue>() : nullptr;
        if (!word || !word->value) continue;
        if (FindWord(*word->value) != targets_.end()) continue;
        auto* imageObject = obj->Find(target + "/TargetImage");
        if (auto* image = imageObject ? imageObject->GetComponent<ZestLib::ImageValue>() : nullptr) targets_.emplace_back(*word->value, image);
    }
    // Skipped children use up a number too. This waits until after the loop, which needs the old
    // value.
    targetNumber_ += children;
}

void StillsOppositesLogic::PopulateFreeSpeechArgs(ZestLib::ListValue* targets) {
    if (!targets) {
        engine::Debug::LogWarning("StillsOppositesLogic: no list for the words to listen for", this);
        return;
    }
    engine::Json words = engine::Json::array();
    for (const auto& e : targets_) words.push_back(e.first);
    targets->LoadText(words.dump());
}

void StillsOppositesLogic::MatchTarget(ZestLib::ListValue* recognizedPhrases) {
    if (recognizedPhrases)
        for (const auto& heard : recognizedPhrases->GetStrings()) {
            auto it = FindWord(heard);
            if (it == targets_.end()) continue;
            auto* image = it->second.Get();
            // Set before the event so that listeners can read it; a lost picture gives null but
            // still counts as a match.
            MatchedImageValueSprite = image ? image->Load() : nullptr;
            ZestLib::EventExtensions::SafeInvoke(MetTargetWordsEvent);
            return;
        }
    // A missing list ends here as well, and the last matched sprite stays set.
    ZestLib::EventExtensions::SafeInvoke(NotMetTargetWordsEvent);
}

ZS_REFLECT(StillsOppositesLogic) {
    using T = StillsOppositesLogic;
    type.Base<engine::Behaviour>()
        .Field("MatchedImageValueSprite", &T::MatchedImageValueSprite)
        .Field("MetTargetWordsEvent", &T::MetTargetWordsEvent)
        .Field("NotMetTargetWordsEvent", &T::NotMetTargetWordsEvent)
        .Property("TargetNumber", &T::TargetNumber)
        .Method("AddCurrTarget", &T::AddCurrTarget)
        .Method("PopulateFreeSpeechArgs", &T::PopulateFreeSpeechArgs)
        .Method("MatchTarget", &T::MatchTarget);
}
