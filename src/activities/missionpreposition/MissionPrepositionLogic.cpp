/*
 * Sets up a drag round in two stages and then serves calls on the result. Init spawns the scene,
 * finds the Marker below Positions and derives the asked position from TargetList. Init2 relies on
 * that position and on a picture already below CurrentTransform: it sends the picture's drag
 * origin to the fitted target, shows the marker of the asked place and stores a free spot in
 * CorrectPosition. SetTargetToPosition uses that spot, and the two marker methods pass through to
 * the Marker that Init found.
 */
#include "activities/missionpreposition/MissionPrepositionLogic.h"

#include "activities/missionpreposition/Marker.h"

#include "widgets/dragdrop/DragTarget.h"

#include "behaviours/children/TransformHelper.h"
#include "behaviours/setters/FitScaleToTarget.h"
#include "behaviours/spawning/Spawner.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/Renderer.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <vector>

std::optional<std::string> MissionPrepositionLogic::AskedPosition(const std::vector<std::string>& positions) {
    std::optional<std::string> asked;
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = i + 1; j < positions.size(); ++j)
            if (positions[i] == positions[j]) {
                // The break leaves the inner loop alone, so a later repeat overwrites an earlier
                // one. With "in", "on", "in", "on", i = 0 gives "in", then i = 1 gives "on", which
                // is returned.
                asked = positions[i];
                break;
            }
    return asked;
}

void MissionPrepositionLogic::Init() {
    auto* scene = Scene.Get();
    if (!scene || !scene->Load()) {
        engine::Debug::LogError("MissionPrepositionLogic: no scene template to spawn", this);
        // Leaving here keeps marker_, positions_ and position_ as they were before the call.
        return;
    }
    // A missing spawner is logged but does not end Init: the marker and the asked position are
    // still worked out.
    if (auto* spawner = SceneSpawner.Get()) spawner->SpawnFromResource(scene->Address());
    else engine::Debug::LogError("MissionPrepositionLogic: no SceneSpawner", this);
    marker_ = Positions ? Positions->Owner()->GetComponentInChildren<Marker>(true) : nullptr;

    // Emptied first, or entries of an earlier Init would count as repeats of the new ones.
    positions_.clear();
    if (auto* list = TargetList.Get())
        for (auto* item : list->Items()) {
            auto* text = item->GetChild<ZestLib::StringValue>("position");
            // An entry without a text still takes its place, so positions_ has one element per
            // list item.
            positions_.push_back(text && text->value ? *text->value : std::string());
        }
    position_ = AskedPosition(positions_);
    if (!position_) engine::Debug::LogWarning("MissionPrepositionLogic: no position occurs twice in TargetList, so none is asked for", this);
}

// Walks down by name one level at a time, so a gap at any level ends in the same null result. The
// operation is used just for the log, to tell which caller failed.
engine::Transform* MissionPrepositionLogic::FindDragOrigin(const char* operation) {
    auto* holder = CurrentTransform.Get();
    auto* target = holder ? holder->Find(kTargetName) : nullptr;
    auto* origin = target ? target->Find(kDragOriginName) : nullptr;
    if (!origin)
        engine::Debug::LogError(std::string("MissionPrepositionLogic: ") + operation + " finds no \"" + kTargetName + "/" + kDragOriginName +
                                    "\" under CurrentTransform",
                                this);
    return origin;
}

void MissionPrepositionLogic::Init2() {
    auto* origin = FindDragOrigin("Init2");
    if (!origin) return;
    dragOrigin_ = origin;
    tween_ = origin->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>();
    if (auto* fit = TargetImageScale.Get()) {
        // Refreshed before the tween starts, since the tween takes this object's transform as its
        // target.
        fit->Refresh();
        if (auto* tween = tween_.Get()) {
            tween->target = fit->Owner()->GetTransform();
            tween->TweenToEndPoint();
        }
    }

    // Saved once and compared as text with each place below. Without DragParams no place can
    // match, whatever its own parameters are.
    const std::string params = DragParams ? DragParams->Save().dump() : std::string();
    std::vector<TransformHelper*> candidates;
    std::vector<ZestLib::DragTarget*> places;
    if (Positions) Positions->Owner()->GetComponentsInChildren(places, true);
    for (auto* place : places) {
        auto* paramsObject = place->Owner()->Find("TargetParams");
        auto* targetParams = paramsObject ? paramsObject->GetComponent<ZestLib::ValueBase>() : nullptr;
        // A place without parameters can neither be the correct one nor have its marker shown.
        if (!targetParams) continue;
        std::vector<TransformHelper*> spots;
        place->Owner()->GetComponentsInChildren(spots, true);
        // Two separate tests run on a place: equal parameters make it the correct one, an equal
        // position text shows its marker. This one comes first because the continue below would
        // skip it. If several places match, the last one supplies the candidates.
        if (DragParams && targetParams->Save().dump() == params) candidates = spots;
        auto* text = paramsObject->GetComponentInChildren<ZestLib::StringValue>(true);
        if (!position_ || !text || !text->value || *text->value != *position_) continue;
        if (auto* marker = place->Owner()->Find("marker")) {
            marker->SetActive(true);
            // The marker goes to the first spot that has no children. When all spots are taken it
            // is still shown, at the position it already had.
            for (auto* spot : spots)
                if (spot->Owner()->GetTransform()->ChildCount() == 0) {
                    // A local position is copied, so marker and spot coincide when their parents
                    // share the same frame.
                    marker->GetTransform()->SetLocalPosition(spot->Owner()->GetTransform()->LocalPosition());
                    break;
                }
        }
    }
    // A spot with a child counts as occupied; SetTargetToPosition fills one in just that way, by
    // parenting the object to it.
    for (auto* spot : candidates)
        if (spot->Owner()->GetTransform()->ChildCount() == 0) {
            CorrectPosition = spot->Owner()->GetTransform();
            break;
        }

    // The clip is loaded and assigned here, but not played.
    if (auto* source = SpeechAudioSource.Get(); source && SpeechAudioValue) source->SetClip(SpeechAudioValue->Load());
}

void MissionPrepositionLogic::SetTargetDragable(bool dragable) {
    // Looked up again instead of taken from dragOrigin_, so the call acts on the picture that is
    // below CurrentTransform now.
    auto* origin = FindDragOrigin("SetTargetDragable");
    if (!origin) return;
    if (auto* box = origin->Owner()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(dragable);
    else engine::Debug::LogWarning("MissionPrepositionLogic: the drag origin has no 2D box collider", this);
}

void MissionPrepositionLogic::SetTargetToPosition(engine::Transform* target) {
    if (!target) return;
    auto* spot = CorrectPosition.Get();
    if (!spot) {
        engine::Debug::LogWarning("MissionPrepositionLogic: no CorrectPosition to put the picture at; it stays", this);
        return;
    }
    target->SetParent(spot);
    // Set after the new parent, because the zero offset has to be relative to the spot.
    target->SetLocalPosition({0, 0, 0});
}

void MissionPrepositionLogic::MarkersFadeOut() {
    // Does nothing until Init has found a Marker, and logs nothing either.
    if (auto* marker = marker_.Get()) marker->MarkersFadeOut();
}

void MissionPrepositionLogic::MarkersShown() {
    if (auto* marker = marker_.Get()) marker->MarkersShown();
}

void MissionPrepositionLogic::DestroyTarget() {
    // Works from the holder's current children, so an object that SetTargetToPosition has moved to
    // a spot elsewhere is not reached.
    if (auto* holder = CurrentTransform.Get()) ZestLib::TransformExtensions::DestroyChildren(holder->Owner());
}

ZS_REFLECT(MissionPrepositionLogic) {
    using T = MissionPrepositionLogic;
    type.Base<engine::Behaviour>()
        .Field("Positions", &T::Positions)
        .Field("Scene", &T::Scene)
        .Field("SceneSpawner", &T::SceneSpawner)
        .Field("DragParams", &T::DragParams)
        .Field("CurrentTransform", &T::CurrentTransform)
        .Field("CorrectPosition", &T::CorrectPosition)
        .Field("TargetImageScale", &T::TargetImageScale)
        .Field("SpeechAudioValue", &T::SpeechAudioValue)
        .Field("SpeechAudioSource", &T::SpeechAudioSource)
        .Field("TargetList", &T::TargetList)
        .Property("Position", &T::PositionText)
        .Method("Init", &T::Init)
        .Method("Init2", &T::Init2)
        .Method("SetTargetDragable", &T::SetTargetDragable)
        .Method("SetTargetToPosition", &T::SetTargetToPosition)
        .Method("MarkersFadeOut", &T::MarkersFadeOut)
        .Method("MarkersShown", &T::MarkersShown)
        .Method("DestroyTarget", &T::DestroyTarget);
}
