// libFuzzer target: the bytes of an image, sound, SVG drawing or font from the content pack or a
// download are decoded or refused without crashing, leaking or hanging.
#include "engine/audio/AudioClip.h"
#include "engine/image/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/ui/SvgImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)engine::Texture2D::Decode(bytes);
    (void)engine::AudioClip::Decode(bytes, "fuzzed");
    (void)engine::VectorSprite::FromSvg(std::string(reinterpret_cast<const char*>(data), size));
    (void)engine::Font::FromMemory(std::vector<std::uint8_t>(data, data + size), "fuzzed");
    return 0;
}
