/*
 * Gives each starting block the next letter of the alphabet, with its text, its sound and a random
 * material from the list. The counter is shared by all blocks, so letters follow the order in
 * which blocks start. HandleLanding later plays the sound that Start set up.
 */
#include "activities/vaduverezuvuvo/LetterBlock.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextMesh.h"

namespace {

constexpr int kLetters = 26;
// Start advances before it reads, so -1 makes the first block an A.
int sharedIndex = -1;

} // namespace

int LetterBlock::SharedIndex() { return sharedIndex; }
void LetterBlock::SetSharedIndex(int index) { sharedIndex = index; }

void LetterBlock::Start() {
    // After 25 it wraps to 0, so Z is followed by A. Setting the index to 4 makes the next block
    // F. The remainder keeps a negative sign, so an index set from outside must be -1 or more to
    // give a letter.
    sharedIndex = (sharedIndex + 1) % kLetters;
    letter_ = std::string(1, static_cast<char>('A' + sharedIndex));
    if (auto* t = text.Get()) t->SetText(letter_);
    auto* audio = Owner()->GetComponent<engine::AudioSource>();
    if (!audio) audio = Owner()->AddComponent<engine::AudioSource>();
    audio_.Reset(audio);
    if (auto clip = engine::Resources::Load<engine::AudioClip>(kSoundPrefix + letter_)) audio->SetClip(std::move(clip));
    else engine::Debug::LogWarning("LetterBlock: no sound \"" + std::string(kSoundPrefix) + letter_ + "\"; the block stays silent", this);
    if (auto* renderer = blockRenderer.Get(); renderer && !colorMaterials.empty())
        renderer->SetSharedMaterial(colorMaterials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colorMaterials.size())))]);
}

void LetterBlock::HandleLanding() {
    // Before Start the reference is empty, and without a loaded clip there is nothing to play;
    // both cases pass silently.
    if (auto* audio = audio_.Get(); audio && audio->Clip()) audio->Play();
}

ZS_REFLECT(LetterBlock) {
    using T = LetterBlock;
    type.Base<RideroVazozozBlock>()
        .Field("text", &T::text)
        .Field("blockRenderer", &T::blockRenderer)
        .Field("colorMaterials", &T::colorMaterials)
        .Property("Letter", &T::Letter);
}
