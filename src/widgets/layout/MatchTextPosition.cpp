/*
 * Fits an object to a piece of text by comparing the world bounds of its collider with those of
 * the matched characters. A refresh finds the target bounds, scales the object first if asked, and
 * then moves it so that the centres coincide. It runs on demand, or on every update while
 * synchronizing. The collider has to move and scale with the manipulated transform for the result
 * to line up.
 */
#include "widgets/layout/MatchTextPosition.h"

#include "engine/reflect/Reflect.h"
#include "foundation/helpers/TextExtensions.h"

#include <algorithm>
#include <cmath>

void MatchTextPosition::Refresh() {
    engine::Text* text = textToMatch.Get();
    engine::Collider2D* collider = colliderToAlign.Get();
    engine::Transform* target = transformToManipulate.Get();
    if (!text || !collider || !target || substringToMatch.empty() || !Enabled()) return;
    if (text->GetText().empty()) return;
    // Positions count code points: every byte but the UTF-8 continuation bytes.
    const int length = static_cast<int>(std::count_if(text->GetText().begin(), text->GetText().end(),
                                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // The default start of −1 ends here, so nothing moves until a start is set. "né" has 3 bytes
    // but length 2, and a start of 2 is still accepted.
    if (startIndex < 0 || startIndex > length) return;
    const auto found = TextExtensions::FindSubstring(*text, substringToMatch, startIndex, false);
    const engine::Bounds goal = found ? TextExtensions::BoundsWorldSpace(*text, found->StartIndex, found->EndIndex)
                                      : TextExtensions::BoundsWorldSpace(*text);
    const engine::Vector3 have = collider->GetBounds().Size(), want = goal.Size();
    // A collider without width or height has no factor to fit by: the scale stays.
    if (matchScale && have.x > 0 && have.y > 0) {
        // The smaller ratio keeps the proportions and fits the collider inside the goal: a 100 ×
        // 100 collider and a 200 × 50 goal give min(2, 0.5) = 0.5.
        const float factor = std::min(want.x / have.x, want.y / have.y);
        if (std::isfinite(factor)) target->SetLocalScale(target->LocalScale() * factor);
    }
    // The bounds are read again because scaling about the pivot can move the collider's centre.
    const engine::Vector3 shift = goal.center - collider->GetBounds().center;
    const engine::Vector3 p = target->Position();
    target->SetPosition({p.x + shift.x, p.y + shift.y, p.z});
}

ZS_REFLECT(MatchTextPosition) {
    type.Base<engine::Behaviour>()
        .Field("textToMatch", &MatchTextPosition::textToMatch)
        .Field("substringToMatch", &MatchTextPosition::substringToMatch)
        .Field("startIndex", &MatchTextPosition::startIndex)
        .Field("colliderToAlign", &MatchTextPosition::colliderToAlign)
        .Field("transformToManipulate", &MatchTextPosition::transformToManipulate)
        .Field("matchScale", &MatchTextPosition::matchScale)
        .Field("synchronize", &MatchTextPosition::synchronize)
        .Method("Refresh", &MatchTextPosition::Refresh)
        .Method("SetSynchronize", &MatchTextPosition::SetSynchronize);
}
