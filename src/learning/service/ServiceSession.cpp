/*
 * Registers the type with engine reflection as an engine behaviour, exposing no members.
 */
#include "learning/service/ServiceSession.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::Internal::ServiceSession) { type.Base<engine::Behaviour>(); }
