/*
 * Raises needProduct and logs a line on each trigger entry, whatever entered; the event carries no
 * reference to the object that set it off.
 */
#include "activities/readingrailroad/NewTrainCarTrigger.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

void NewTrainCarTrigger::OnTriggerEnter2D(engine::Collider2D*) {
    ZestLib::EventExtensions::SafeInvoke(needProduct);
    engine::Debug::Log("new car", this);
}

ZS_REFLECT(NewTrainCarTrigger) { type.Base<engine::Behaviour>().Field("needProduct", &NewTrainCarTrigger::needProduct); }
