// Registration of TextClickData and TextClickEvent, which live in TextClickEvent.h only.
#include "foundation/events/TextClickEvent.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::TextClickData) {
    using ZestLib::TextClickData;
    type.Property("WordIndex", &TextClickData::WordIndex).Property("WordBounds", &TextClickData::WordBounds);
}

ZS_REFLECT(ZestLib::TextClickEvent) {}
