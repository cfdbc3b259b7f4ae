// TweenEase: the numbered ease curves of tweens, and their evaluation.
#pragma once

#include <string_view>

namespace engine {

/// Each ease maps the elapsed fraction t of a tween (0 to 1) to the fraction of the way travelled.
/// 1 to 31 are the standard Penner curves; the quadratic triple runs out, in, in-out, every later
/// triple in, out, in-out. 32 to 37 are ours:
///   Spring    (32): (sin(πt(0.2 + 2.5t³))·(1 − t)^2.2 + t)·(1 + 1.2(1 − t)); 0 at 0, 1 at 1, overshoots and settles.
///   Shake     (33): sin(8πt)·(1 − t); 0 at 0 and at 1: four shrinking swings about the start, amplitude the way.
///   Punch     (34): sin(5πt)·(1 − t)²; 0 at 0 and at 1: a hit towards the end that rings out back to the start.
///   Once      (35): 3t² − 2t³; 0 at 0, 1 at 1: one smooth run with flat ends and no overshoot.
///   Clamp     (36): min(1, 1.25t); 0 at 0, 1 at 1: linear, arriving at 80% of the time and holding.
///   PingPong  (37): 1 − |2t − 1|; 0 at 0, 1 at 0.5, 0 at 1: there and back.
/// 38 takes the tween's own AnimationCurve. 0 and any other value are not eases: the runner logs them
/// once each and runs linearly.
enum class TweenEase : int {
    NotUsed = 0,
    Linear = 1,
    QuadOut, QuadIn, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BounceIn, BounceOut, BounceInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    Spring = 32,
    Shake,
    Punch,
    Once,
    Clamp,
    PingPong,
    CustomCurve = 38,
};

/// True for 1 to 37 (the named eases).
bool IsNamedEase(TweenEase ease);
/// The ease at t (taken as 0 below 0 and 1 above 1); linear for anything that is not a named ease.
float EvaluateEase(TweenEase ease, float t);
/// "QuadInOut", "Spring", ...; "CustomCurve"; "?" for other values.
std::string_view TweenEaseName(TweenEase ease);

} // namespace engine
