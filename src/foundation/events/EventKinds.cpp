// Registration of the named event kinds, so scene files can show and wire them.
#include "foundation/events/EventKinds.h"

#include "foundation/events/TextClickEvent.h"

#include "engine/events/PointerEventData.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::SingleFloatEvent) {}
ZS_REFLECT(ZestLib::SingleIntEvent) {}
ZS_REFLECT(ZestLib::SingleStringEvent) {}
ZS_REFLECT(ZestLib::MultiStringEvent) {}
ZS_REFLECT(ZestLib::PointerEvent) {}
ZS_REFLECT(ZestLib::Rigidbody2DEvent) {}
ZS_REFLECT(ZestLib::SpeechSuccessEvent) {}
ZS_REFLECT(ZestLib::Texture2DEvent) {}
ZS_REFLECT(ZestLib::BytesEvent) {}
ZS_REFLECT(ZestLib::SceneObjectEvent) {}
