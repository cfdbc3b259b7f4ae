/*
 * commandInvoked splits the heard phrases into words, finds or makes the current sticker, and
 * applies every active command below this object that has one of those words. Commands run in the
 * order the component search returns them, not the order spoken. A new sticker is announced after
 * the commands have changed it, and onCommandIssued ends the call even when nothing matched.
 */
#include "activities/razedovedavi/VoiceCommandManager.h"

#include "activities/razedovedavi/VoiceCommand.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace {

// Runs of spaces give no empty words: "big  red " yields "big" and "red", and an empty phrase
// yields none.
std::vector<std::string> Words(const std::string& phrase) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= phrase.size()) {
        std::size_t end = phrase.find(' ', start);
        if (end == std::string::npos) end = phrase.size();
        if (end > start) words.push_back(phrase.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Heard words never contain a space, so a command word that has one cannot match.
bool Heard(const std::vector<std::vector<std::string>>& phrases, const std::vector<std::string>& commandWords) {
    for (const auto& words : phrases)
        for (const auto& word : words)
            if (std::find(commandWords.begin(), commandWords.end(), word) != commandWords.end()) return true;
    return false;
}

} // namespace

engine::SceneObject* VoiceCommandManager::CurrentSticker() {
    engine::SceneObject* sticker = selection.Get();
    // A farewell's destroy waits for the end of the frame; the sticker is gone for commands at once.
    if (sticker && sticker->IsDestroying()) sticker = nullptr;
    if (sticker) return sticker;
    engine::SceneObject* original = templateObject.Get();
    if (!original) {
        engine::Debug::LogError("VoiceCommandManager: no sticker template; the commands have nothing to change", this);
        selection = nullptr;
        return nullptr;
    }
    engine::Transform* holder = parent.Get();
    sticker = engine::Instantiate(original, holder ? holder->Owner() : nullptr);
    sticker->GetTransform()->SetPositionAndRotation({0, 0, 0}, engine::Quaternion::Identity());
    selection = sticker;
    _spawned = true;
    return sticker;
}

void VoiceCommandManager::commandInvoked(const std::vector<std::string>& phrases) {
    std::vector<std::vector<std::string>> heard;
    for (const auto& phrase : phrases) {
        auto words = Words(phrase);
        if (!words.empty()) heard.push_back(std::move(words));
    }
    // Fetched before any matching, so speech without a known command still brings up a sticker.
    engine::Ref<engine::SceneObject> sticker(CurrentSticker());
    if (sticker) {
        for (VoiceCommand* command : Owner()->GetComponentsInChildren<VoiceCommand>()) {
            if (!command->IsActiveAndEnabled() || !Heard(heard, command->GetWords())) continue;
            engine::SceneObject* target = sticker.Get();
            if (!target || target->IsDestroying()) break; // a farewell came first: nothing is left to change
            command->Apply(target, nullptr);
        }
    }
    if (_spawned) {
        // Cleared before the event, so a listener that calls commandInvoked again does not
        // announce the same sticker twice.
        _spawned = false;
        if (engine::SceneObject* made = sticker.Get(); made && !made->IsDestroying()) onItemSpawned.Invoke(made);
    }
    onCommandIssued.Invoke();
}

ZS_REFLECT(VoiceCommandManager) {
    using T = VoiceCommandManager;
    // The data name "template" is a C++ keyword, so the member has to be called something else.
    type.Base<engine::Behaviour>()
        .Field("template", &T::templateObject)
        .Field("parent", &T::parent)
        .Field("selection", &T::selection)
        .Field("onItemSpawned", &T::onItemSpawned)
        .Field("onCommandIssued", &T::onCommandIssued)
        .Field("_spawned", &T::_spawned)
        .Method("commandInvoked", &T::commandInvoked);
}
