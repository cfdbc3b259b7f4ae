// Toast: one short notice on screen, fully visible for two thirds of its time, then fading out.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Graphic.h"
#include "engine/text/Text.h"

#include <string>

namespace ZestLib {

/// Runs on real time, so it ends while the game is paused too. With r = elapsed / duration the text and
/// the background get alpha min(3(1 - r), 1) times the background's alpha at Initialize; past r = 1 the
/// toast's object is destroyed.
class Toast : public engine::Behaviour {
public:
    engine::Ref<engine::Graphic> bg;
    engine::Ref<engine::Text> text;

    void Initialize(float duration, std::string message);
    void Update() override;

    /// The same colour when its alpha already equals alpha, else a copy with that alpha.
    static engine::Color ColorWithAlpha(engine::Color color, float alpha);

    float Elapsed() const { return _elapsed; }
    float Duration() const { return _duration; }

private:
    void ApplyAlpha(float alpha);

    float _elapsed = 0;
    float _duration = 0;
    float _initialBgAlpha = 1;
};

} // namespace ZestLib
