// SearchPartyObject: one picture of the search party: placed at random in its box, selected, confirmed,
// denied or closed through its events.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tessel::Tidbits {
class TweenToPoint;
}

namespace ZestLib {
class AudioValue;
class ImageValue;
} // namespace ZestLib

class SearchPartyObject : public engine::Behaviour {
public:
    /// World units: the box the picture is placed in; degrees about z.
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    float minRotation = 0, maxRotation = 0;
    ZestLib::SceneObjectEvent OnSelect;
    ZestLib::SceneObjectEvent OnDeselect;
    ZestLib::SceneObjectEvent OnConfirm;
    ZestLib::SceneObjectEvent OnDeny;
    ZestLib::SceneObjectEvent OnClose;

    void Awake() override;
    /// Takes the word's picture and sound into this picture's own values.
    void Load(ZestLib::ImageValue* image, ZestLib::AudioValue* audio);
    /// A random spot and angle in the box, kept as the tween's start so a tween back returns here.
    void RandomizePosition();
    void Select();
    void Deselect();
    void Confirm();
    void Deny();
    void Close();

    Tessel::Tidbits::TweenToPoint* Tween() const { return tween_.Get(); }
    ZestLib::ImageValue* Image() const { return image_.Get(); }
    ZestLib::AudioValue* Audio() const { return audio_.Get(); }

private:
    engine::Ref<Tessel::Tidbits::TweenToPoint> tween_;
    engine::Ref<ZestLib::ImageValue> image_;
    engine::Ref<ZestLib::AudioValue> audio_;
};
