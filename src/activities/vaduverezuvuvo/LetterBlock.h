// LetterBlock: a block showing the next letter of the alphabet, which it says when first landed on.
#pragma once

#include "activities/vaduverezuvuvo/RideroVazozozBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Material;
class Renderer;
class TextMesh;
} // namespace engine

/// Blocks take A, B, C ... in the order they start, running on from game to game while the app runs.
class LetterBlock : public RideroVazozozBlock {
public:
    static constexpr const char* kSoundPrefix = "sound/";

    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::Renderer> blockRenderer;
    std::vector<std::shared_ptr<engine::Material>> colorMaterials;

    const std::string& Letter() const { return letter_; }
    engine::AudioSource* Audio() const { return audio_.Get(); }
    void HandleLanding() override;

    /// The index the next block advances from (-1 when the app starts).
    static int SharedIndex();
    static void SetSharedIndex(int index);

protected:
    void Start() override;

private:
    std::string letter_;
    engine::Ref<engine::AudioSource> audio_;
};
