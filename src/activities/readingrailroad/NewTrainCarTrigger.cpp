#include "activities/readingrailroad/NewTrainCarTrigger.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

// Raised directly so a listener's exception reaches the engine's own handling.
void NewTrainCarTrigger::OnTriggerEnter2D(engine::Collider2D*) {
    needProduct.Invoke();
    engine::Debug::Log("new car", this);
}

ZS_REFLECT(NewTrainCarTrigger) { type.Base<engine::Behaviour>().Field("needProduct", &NewTrainCarTrigger::needProduct); }
