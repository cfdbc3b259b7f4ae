/*
 * Passes an answer card's two requests, pulse and take taps, on to the components it refers to;
 * the card keeps no state of its own about either.
 */
#include "reading/books/DetailCard.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/highlight/FillHighlight.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void DetailCard::PlayHighLight(bool) {
    if (FillHighlight* highlight = correctHighlight.Get(); highlight && highlight->Enabled())
        highlight->MultiplePulseAndFade(kPulses);
}

void DetailCard::EnableClick(bool flag) {
    // A card with no clickAble set ignores the call.
    if (Clickable* click = clickAble.Get()) click->SetEnabled(flag);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DetailCard) {
    using T = ZestLib::DetailCard;
    type.Base<engine::Behaviour>()
        .Field("correctHighlight", &T::correctHighlight)
        .Field("clickAble", &T::clickAble)
        .Method("PlayHighLight", &T::PlayHighLight)
        .Method("EnableClick", &T::EnableClick);
}
