/*
 * Plays the audio source's clip once for each trigger contact with an object tagged "TrackPiece",
 * adding a source in Start when the object has none.
 */
#include "hub/track/BumperCollision.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void BumperCollision::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    _source.Reset(source ? source : Owner()->AddComponent<engine::AudioSource>());
}

// The first log line precedes the tag test, so it appears for other colliders too.
void BumperCollision::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::Debug::Log("bumper collision");
    if (!other || !other->Owner()->CompareTag("TrackPiece")) return;
    if (engine::AudioSource* source = _source.Get()) source->PlayOneShot(source->Clip());
    engine::Debug::Log("Bumper Collision Sound Played");
}

ZS_REFLECT(BumperCollision) { type.Base<engine::Behaviour>(); }
