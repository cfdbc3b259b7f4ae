/*
 * Creates a separate home object at the firefly's position and makes it the seek target.
 */
#include "behaviours/movement/FlyAboutFirefly.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void FlyAboutFirefly::Start() {
    engine::SceneObject* home = GetWorld()->CreateObject("FireflyHome");
    engine::Transform* t = home->GetTransform();
    t->SetPosition(Owner()->GetTransform()->Position());
    t->SetLocalScale({kHomeScale, kHomeScale, kHomeScale});
    // Parented only after it has been placed at the firefly.
    if (engine::Transform* host = FireflyHomeHost.Get()) t->SetParent(host, true);
    home_ = home;
    // Without a SeekAndFlee the home is still made, and Home() returns it.
    if (auto* seek = GetComponent<Tessel::Tidbits::SeekAndFlee>()) seek->SetTarget(t);
}

ZS_REFLECT(FlyAboutFirefly) {
    type.Base<engine::Behaviour>().Field("FireflyHomeHost", &FlyAboutFirefly::FireflyHomeHost);
}
