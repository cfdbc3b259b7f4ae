/*
 * Places a sequence's blocks over the letters of a word in two steps: Layout moves each live block
 * off screen and hands out letter indices, then a routine refreshes the matchers at the end of the
 * frame. Layout is run by the sequence's rebuild event, by Update when Refresh is set, or by a
 * direct call. The list _positionMatchers carries the work from the first step to the second.
 */
#include "reading/tracing/WordTraceLayout.h"

#include "widgets/layout/MatchTextPosition.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplatedCallBlockSequence.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <string>

void WordTraceLayout::Start() {
    _sequence.Reset(GetComponent<ZestLib::TemplatedCallBlockSequence>());
    if (auto* sequence = _sequence.Get()) rebuilt_ = sequence->onRebuildComplete.AddListener(this, [this] { Layout(); });
}

void WordTraceLayout::OnDestroy() {
    // The listener captures this object, so it has to go before the object does. A sequence that
    // is already gone needs no removal.
    if (auto* sequence = _sequence.Get(); sequence && rebuilt_) sequence->onRebuildComplete.RemoveListener(rebuilt_);
    rebuilt_ = {};
}

void WordTraceLayout::Update() {
    if (!Refresh) return;
    Refresh = false;
    Layout();
}

void WordTraceLayout::Layout() {
    _positionMatchers.clear();
    ZestLib::TemplatedCallBlockSequence* sequence = _sequence.Get();
    if (!sequence) return;
    engine::Text* text = LayoutText.Get();
    // Letters are counted as decoded characters, not bytes: a word of "n" and a two-byte "é" takes
    // three bytes but has length 2, so blocks 0 and 1 get a letter.
    const int length = text ? static_cast<int>(ZestLib::Internal::DecodeUtf8(text->GetText()).size()) : 0;
    for (std::size_t i = 0; i < sequence->blocks.size(); ++i) {
        ZestLib::Block* block = sequence->blocks[i].Get();
        if (!block) continue;
        const int index = static_cast<int>(i);
        if (auto* matcher = block->GetComponent<MatchTextPosition>()) {
            // A matcher past the word's end would align with the whole word: the block stays off screen.
            if (index < length) {
                matcher->startIndex = index;
                // The text cannot be null here: without one the length is 0 and no index passes
                // the check.
                matcher->textToMatch.Reset(text);
                _positionMatchers.emplace_back(matcher);
            } else {
                engine::Debug::LogWarning("Block " + std::to_string(index) + " has no letter in the word \"" +
                                              (text ? text->GetText() : std::string()) + "\"; it stays off screen",
                                          block);
            }
        }
        engine::Transform* t = block->Owner()->GetTransform();
        engine::Vector3 p = t->Position();
        p.x = kOffScreenX;
        t->SetPosition(p);
    }
    // A second layout in the same frame replaces the pending placement, so the matchers are
    // refreshed once, from the newest list.
    if (placing_) StopRoutine(placing_);
    placing_ = StartRoutine(PlaceAtEndOfFrame());
}

engine::Routine WordTraceLayout::PlaceAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    // Cleared before the matchers run, so a Layout from here on starts a new routine and does not
    // try to stop this one.
    placing_ = {};
    for (const auto& matcher : _positionMatchers)
        if (MatchTextPosition* m = matcher.Get()) m->Refresh();
}

ZS_REFLECT(WordTraceLayout) {
    type.Base<engine::Behaviour>()
        .Field("LayoutText", &WordTraceLayout::LayoutText)
        .Field("Refresh", &WordTraceLayout::Refresh)
        .Field("_sequence", &WordTraceLayout::_sequence)
        .Field("_positionMatchers", &WordTraceLayout::_positionMatchers)
        .Method("Layout", &WordTraceLayout::Layout);
}
