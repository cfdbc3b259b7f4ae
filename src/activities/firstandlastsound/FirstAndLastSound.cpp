/*
 * Collects references to the picture objects under two fixed scene paths, and works on the text
 * and prompt of the current round. LoadContent has to run before PlayTapHint, which looks only at
 * the stored pictures. The digraph colouring and the prompt choice need no pictures: they read
 * currentDigraphs and currentParams at each call and leave the string work to two static helpers.
 */
#include "activities/firstandlastsound/FirstAndLastSound.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"

namespace {

std::string Text(ZestLib::ValueBase* value) {
    // The cast gives null for a null or non-text value, so both read as empty, like an unset
    // string.
    auto* s = dynamic_cast<ZestLib::StringValue*>(value);
    return s ? s->value.value_or(std::string()) : std::string();
}

} // namespace

void FirstAndLastSound::Fill(const char* path, std::array<Picture, kPictureCount>& pictures) {
    // Cleared first, so a second load that finds fewer children keeps no picture of the first.
    pictures = {};
    engine::SceneObject* parent = Owner()->Find(path);
    const int count = parent ? parent->ChildCount() : 0;
    if (count < kPictureCount)
        engine::Debug::LogWarning("FirstAndLastSound: " + std::string(path) + " has " + std::to_string(count) + " of " + std::to_string(kPictureCount) + " pictures", this);
    for (int i = 0; i < kPictureCount && i < count; ++i) {
        engine::SceneObject* child = parent->GetChild(i);
        pictures[static_cast<std::size_t>(i)].transform = child->GetTransform();
        if (engine::SceneObject* hint = child->Find(kHintPath)) pictures[static_cast<std::size_t>(i)].tapHint = hint->GetComponent<engine::ParticleSystem>();
    }
}

void FirstAndLastSound::LoadContent() {
    Fill(kCorrectPath, correctPictures_);
    Fill(kIncorrectPath, incorrectPictures_);
}

void FirstAndLastSound::PlayTapHint() {
    for (auto* pictures : {&correctPictures_, &incorrectPictures_})
        for (auto& picture : *pictures) {
            engine::ParticleSystem* hint = picture.tapHint.Get();
            // The hint sits at Background/HintSparkles under its picture, so its parent is the
            // background, whose own active flag decides. A picture without a hint is passed over.
            engine::SceneObject* background = hint ? hint->Owner()->Parent() : nullptr;
            if (!background || !background->ActiveSelf()) continue;
            hint->Play();
            return;
        }
}

std::string FirstAndLastSound::Highlighted(const std::string& text, const std::string& digraph) {
    if (digraph.empty()) return text;
    const auto at = text.find(digraph);
    if (at == std::string::npos) return text;
    // For "fish" with "sh", at is 2: "fi" stays in front, the colour wraps "sh" and the rest is
    // empty.
    return text.substr(0, at) + "<color=#FF0000>" + digraph + "</color>" + text.substr(at + digraph.size());
}

void FirstAndLastSound::HighlightDigraphs(engine::Text* text) {
    if (!text) return;
    const std::string digraph = currentDigraphs ? currentDigraphs->GetText() : std::string();
    text->SetText(Highlighted(text->GetText(), digraph));
}

std::string FirstAndLastSound::PromptFor(const std::string& letters, const std::string& word) {
    if (letters.size() < 2) return {};
    // The start is tested before the end, so "shush" with "sh" gets the first-sound prompt; "fish"
    // gets the last and "fishing" the middle. A word without the letters gets the middle one too.
    if (word.starts_with(letters)) return kFirstSoundPrompt;
    if (word.ends_with(letters)) return kLastSoundPrompt;
    return kMiddleSoundPrompt;
}

void FirstAndLastSound::SetPromptAudio(ZestLib::AudioValue* audioValue) {
    ZestLib::TupleValue* params = currentParams.Get();
    if (!audioValue || !params) return;
    const std::string letters = Text(params->GetChild("Letter"));
    // Left before the target lookup: PromptFor would give an empty name here and wipe the scene's
    // prompt.
    if (letters.size() < 2) return;
    auto* targets = params->GetChild<ZestLib::ListValue>("Targets");
    const auto items = targets ? targets->Items() : std::vector<ZestLib::ValueBase*>{};
    // The first target's word decides for the whole round; a missing or empty list ends in the
    // warning below.
    ZestLib::StringValue* word = items.empty() ? nullptr : items.front()->GetChild<ZestLib::StringValue>("Word");
    if (!word || !word->value) {
        // Without the word the place of the letters is unknown: the scene's prompt stays.
        engine::Debug::LogWarning("FirstAndLastSound: no Targets word for \"" + letters + "\"; the prompt is unchanged", this);
        return;
    }
    audioValue->resource = PromptFor(letters, *word->value);
}

ZS_REFLECT(FirstAndLastSound) {
    using T = FirstAndLastSound;
    type.Base<engine::Behaviour>()
        .Field("currentDigraphs", &T::currentDigraphs)
        .Field("currentParams", &T::currentParams)
        .Property("IsFirstSound", &T::IsFirstSound, &T::SetIsFirstSound)
        .Method("LoadContent", &T::LoadContent)
        .Method("PlayTapHint", &T::PlayTapHint)
        .Method("HighlightDigraphs", &T::HighlightDigraphs)
        .Method("SetPromptAudio", &T::SetPromptAudio);
}
