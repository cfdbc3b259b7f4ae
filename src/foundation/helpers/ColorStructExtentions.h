// ColorStructExtentions: colours to and from text (stored records, HTML colour text, the engine's RGBA form).
#pragma once

#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"

#include <string>
#include <string_view>

struct ColorStructExtentions {
    static float GetColorAlpha(const engine::Text& text) { return text.GetColor().a; }
    static float GetColorAlpha(const engine::SpriteRenderer& sprite) { return sprite.GetColor().a; }
    /// Sets the colour to (r, g, b, newAlpha), keeping r, g and b.
    static void SetColorAlpha(engine::Text& text, float newAlpha) { text.SetColor(WithAlpha(text.GetColor(), newAlpha)); }
    static void SetColorAlpha(engine::SpriteRenderer& sprite, float newAlpha) { sprite.SetColor(WithAlpha(sprite.GetColor(), newAlpha)); }
    /// The alpha of a particle emitter's constant start colour.
    static float GetStartColorAlpha(const engine::ParticleSystem& particles) { return particles.StartColor().a; }
    static void SetStartColorAlpha(engine::ParticleSystem& particles, float newAlpha) {
        particles.SetStartColor(WithAlpha(particles.StartColor(), newAlpha));
    }
    static engine::Color GetColor(const engine::Text& text) { return text.GetColor(); }
    static void SetColor(engine::Text& text, engine::Color colour) { text.SetColor(colour); }

    /// "#RRGGBBAA" in upper-case hexadecimal; each channel is rounded to the nearest of 0..255.
    static std::string Serialize(engine::Color colour);
    /// HTML colour text ("#" and 3, 4, 6 or 8 hexadecimal digits, or a colour name); on failure
    /// logs an error and gives (0, 0, 0, 0).
    static engine::Color DeserializeColor(std::string_view text);
    /// The same parse with its own error line.
    static engine::Color ColorFromHex(std::string_view text);
    /// The engine's "RGBA(r, g, b, a)" text, numbers read invariantly; fewer than four numbers, or a
    /// part that is not a number, logs an error and gives (0, 0, 0, 0).
    static engine::Color ParseColor(std::string_view text);

private:
    static engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
};
