/*
 * Runs the tracing of one letter: it builds the letter from a template, guides the child with two
 * markers and a moving model, and passes stroke results on. Initialize must succeed first; each
 * StartNextStroke then enables the letter and shows the hints, and the letter's events do the
 * rest. The waiting flag and its timer, shared by the handlers, let Update repeat the hints when
 * no stroke is begun. Reset works only on a complete letter and clears the way for another
 * Initialize.
 */
#include "reading/tracing/LetterTracingManager.h"

#include "reading/tracing/TraceableLetter.h"
#include "reading/tracing/TracingStroke.h"
#include "reading/tracing/TracingStrokePoint.h"

#include "widgets/layout/MatchTextPosition.h"

#include "behaviours/tweens/MoveAlongPoints.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/ColorValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

using ZestLib::EventExtensions;

namespace {

/// The first character, whole even when it takes several bytes.
std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte of a UTF-8 sequence tells its length: 0xC3 gives 2 and 0xE2 gives 3. A stray
    // continuation byte such as 0x80 counts as one, and the min below keeps a cut-off sequence
    // within the text.
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.substr(0, std::min(n, text.size()));
}

} // namespace

std::string LetterTracingManager::TemplateName(std::string_view letter) {
    const std::string_view c = FirstCharacter(letter);
    if (c.empty()) return {};
    // Only the single bytes A to Z are upper case: "Bat" gives "Traceable_Upper_B", while an
    // accented capital takes two bytes and gets the "Traceable_Lower_" prefix.
    const bool upper = c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z';
    return std::string(upper ? "Traceable_Upper_" : "Traceable_Lower_") + std::string(c);
}

// An unset reference counts as off.
bool LetterTracingManager::Flag(const engine::Ref<ZestLib::BoolValue>& value) { return value && value->value; }

bool LetterTracingManager::IsComplete() const {
    TraceableLetter* l = _traceableLetter.Get();
    return l && l->IsComplete();
}

void LetterTracingManager::Initialize() {
    // The flag is set only once the letter has loaded, so a failed attempt can be repeated, while
    // a second call on a loaded letter does nothing until Reset.
    if (_initialized) return;
    const std::string name = TemplateName(letter && letter->value ? *letter->value : std::string());
    if (name.empty()) {
        engine::Debug::LogError("No letter to trace: no Traceable_ template can be named", this);
        return;
    }
    engine::SceneObject* object = engine::scene::InstantiateTemplate(*GetWorld(), name, Owner());
    TraceableLetter* traceable = object ? object->GetComponent<TraceableLetter>() : nullptr;
    if (!traceable) {
        engine::Debug::LogError("The letter template " + name + " did not load", this);
        // The template may load without a TraceableLetter on its root; the object is removed so
        // that a failed attempt leaves nothing in the scene.
        if (object) GetWorld()->Destroy(object);
        return;
    }
    _initialized = true;
    _traceableLetter.Reset(traceable);
    templateName_ = name;
    engine::Trace::Line("tracing: " + name);
    // Runs before the markers go under the letter, because Reset needs their scale and position
    // from before that move.
    auto remember = [](engine::SceneObject* marker, engine::Vector3& scale, engine::Vector3& position) {
        if (!marker) return;
        scale = marker->GetTransform()->LocalScale();
        position = marker->GetTransform()->Position();
    };
    remember(startSprite.Get(), _startSpriteOriginalScale, _startSpriteOriginalPosition);
    remember(stopSprite.Get(), _stopSpriteOriginalScale, _stopSpriteOriginalPosition);
    traceable->Initialize(letter.Get(), letterType.Get(), letterColor.Get(), tracingColor.Get());
    // The markers join the letter before the matcher below adjusts it, so they are carried along
    // with it.
    for (auto* marker : {startSprite.Get(), stopSprite.Get()})
        if (marker) marker->GetTransform()->SetParent(object->GetTransform(), true);
    if (auto* matcher = positionMatcher.Get()) {
        matcher->colliderToAlign.Reset(traceable->boundsCollider.Get());
        matcher->transformToManipulate.Reset(object->GetTransform());
        matcher->Refresh();
    }
    if (auto* trail = tracingModelTrail.Get(); trail && tracingColor) {
        // The trail's end keeps the tracing colour at alpha 0, so it fades out without changing
        // hue.
        engine::Color end = tracingColor->value;
        end.a = 0;
        trail->SetStartColor(tracingColor->value);
        trail->SetEndColor(end);
    }
    // The model outlives each letter, so its listener is added once; adding it again after a Reset
    // would run the handler twice for each movement. The letter's own events are hooked anew
    // because each letter is a new object.
    if (auto* model = tracingModel.Get(); model && !modelHooked_) {
        modelHooked_ = true;
        model->onMovementComplete.AddListener(this, [this] {
            // The model may finish after Reset has cleared the letter.
            if (!_traceableLetter) return;
            StartWaiting();
            _traceableLetter->SetEnabled(true);
        });
    }
    // Tracing stays off until StartNextStroke enables it.
    traceable->SetEnabled(false);
    traceable->onStrokeStarted.AddListener(this, [this](const std::vector<TracingStroke*>& potential) {
        _waitingForUserToStartTracing = false;
        if (auto* s = startSprite.Get()) s->SetActive(false);
        // While several strokes still match, the end is not known;
        // onSinglePotentialStrokeRemaining moves the marker once it is.
        if (potential.size() == 1 && potential[0]) MoveMarker(stopSprite.Get(), potential[0]->StopPoint());
        if (auto* model = tracingModel.Get()) model->Cancel();
    });
    traceable->onStrokeSucceeded.AddListener(this, [this] { StrokeSucceeded(); });
    traceable->onStrokeFailed.AddListener(this, [this] {
        // ShowUserHints comes second because it has the last word on the waiting flag: it clears
        // it when the model is to be shown, and the wait then starts at the model's end. The model
        // may be interrupted here whatever canInterruptModel says, so the child can retry at once.
        StartWaiting();
        ShowUserHints(Flag(showStrokeModel), true);
        EventExtensions::SafeInvoke(onStrokeFailed);
    });
    traceable->onSinglePotentialStrokeRemaining.AddListener(this, [this](TracingStroke* stroke) {
        if (stroke) MoveMarker(stopSprite.Get(), stroke->StopPoint());
    });
}

void LetterTracingManager::StartWaiting() {
    _waitingForUserToStartTracing = true;
    _timeSpentWaiting = 0;
}

void LetterTracingManager::MoveMarker(engine::SceneObject* marker, const TracingStrokePoint* to) {
    if (!marker || !to) return;
    engine::Transform* t = marker->GetTransform();
    const engine::Vector3 target = to->Owner()->GetTransform()->Position();
    // Only x and y are taken over, so the marker keeps its own depth.
    engine::Vector3 p = t->Position();
    p.x = target.x;
    p.y = target.y;
    t->SetPosition(p);
}

void LetterTracingManager::ShowUserHints(bool showModel, bool canInterrupt) {
    TraceableLetter* traceable = _traceableLetter.Get();
    if (!traceable) return;
    _timeSpentWaiting = 0;
    MoveMarker(startSprite.Get(), traceable->NextStrokeStartPoint());
    MoveMarker(stopSprite.Get(), traceable->NextStrokeStopPoint());
    for (auto* marker : {startSprite.Get(), stopSprite.Get()})
        if (marker) marker->SetActive(Flag(showStrokeEndpoints));
    // Without a model the wait for the child starts now. With one it starts in the
    // onMovementComplete handler, so the time the model takes is not counted.
    if (!showModel) {
        _waitingForUserToStartTracing = true;
        return;
    }
    if (auto* trail = tracingModelTrail.Get()) trail->Clear();
    if (auto* model = tracingModel.Get()) {
        // The path is rebuilt for each showing, from the world positions of the next stroke's
        // points in order; left uncleared, it would begin with the previous path.
        model->movementPoints.clear();
        if (TracingStroke* next = traceable->NextStroke())
            for (const auto& point : next->Points())
                if (point) model->movementPoints.push_back(point->Owner()->GetTransform()->Position());
        model->StartMovement();
    }
    _waitingForUserToStartTracing = false;
    // The onMovementComplete handler enables the letter again.
    if (!canInterrupt) traceable->SetEnabled(false);
}

void LetterTracingManager::StartNextStroke() {
    TraceableLetter* traceable = _traceableLetter.Get();
    if (!traceable || traceable->IsComplete()) return;
    // Enabling must come before the hints, since ShowUserHints turns the letter off again for a
    // model that may not be interrupted.
    traceable->SetEnabled(true);
    traceable->ResetUnfinishedStrokes();
    ShowUserHints(Flag(showStrokeModel), Flag(canInterruptModel));
}

void LetterTracingManager::Update() {
    if (!_waitingForUserToStartTracing) return;
    _timeSpentWaiting += engine::Time::DeltaTime();
    // ShowUserHints sets the timer back to 0, so the hints come once per interval: with
    // timeBeforeReprompt at 5, after a little over 5 seconds of waiting, not on each later frame.
    if (_timeSpentWaiting > timeBeforeReprompt) ShowUserHints(Flag(showStrokeModel), true);
}

void LetterTracingManager::StrokeSucceeded() {
    _waitingForUserToStartTracing = false;
    for (auto* marker : {startSprite.Get(), stopSprite.Get()})
        if (marker) marker->SetActive(false);
    // Asked before the listeners run, because one of them may call Reset, after which IsComplete
    // is false.
    if (IsComplete()) engine::Trace::Line("tracing: " + templateName_ + " complete");
    EventExtensions::SafeInvoke(onStrokeSucceeded);
}

void LetterTracingManager::AutoComplete() {
    TraceableLetter* traceable = _traceableLetter.Get();
    if (!traceable) return;
    _waitingForUserToStartTracing = false;
    if (auto* model = tracingModel.Get()) model->Cancel();
    traceable->AutoComplete();
    // Called directly so that the markers are hidden and the listeners told as after a traced
    // stroke.
    StrokeSucceeded();
}

void LetterTracingManager::Reset() {
    if (!IsComplete()) return;
    _initialized = false;
    _waitingForUserToStartTracing = false;
    _timeSpentWaiting = 0;
    // The markers are children of the letter, so they must be moved out before it is destroyed or
    // they would go with it. The scale is a local one and is therefore set under the new parent.
    auto restore = [this](engine::SceneObject* marker, engine::Vector3 scale, engine::Vector3 position) {
        if (!marker) return;
        marker->GetTransform()->SetParent(Owner()->GetTransform(), true);
        marker->GetTransform()->SetLocalScale(scale);
        marker->GetTransform()->SetPosition(position);
    };
    restore(startSprite.Get(), _startSpriteOriginalScale, _startSpriteOriginalPosition);
    restore(stopSprite.Get(), _stopSpriteOriginalScale, _stopSpriteOriginalPosition);
    GetWorld()->Destroy(_traceableLetter->Owner());
    _traceableLetter.Reset();
}

ZS_REFLECT(LetterTracingManager) {
    using T = LetterTracingManager;
    type.Base<engine::Behaviour>()
        .Field("letter", &T::letter)
        .Field("letterType", &T::letterType)
        .Field("letterColor", &T::letterColor)
        .Field("tracingColor", &T::tracingColor)
        .Field("showStrokeEndpoints", &T::showStrokeEndpoints)
        .Field("showStrokeModel", &T::showStrokeModel)
        .Field("canInterruptModel", &T::canInterruptModel)
        .Field("positionMatcher", &T::positionMatcher)
        .Field("startSprite", &T::startSprite)
        .Field("stopSprite", &T::stopSprite)
        .Field("tracingModel", &T::tracingModel)
        .Field("tracingModelTrail", &T::tracingModelTrail)
        .Field("timeBeforeReprompt", &T::timeBeforeReprompt)
        .Field("onStrokeSucceeded", &T::onStrokeSucceeded)
        .Field("onStrokeFailed", &T::onStrokeFailed)
        .Property("IsComplete", &T::IsComplete)
        .Method("Initialize", &T::Initialize)
        .Method("StartNextStroke", &T::StartNextStroke)
        .Method("Reset", &T::Reset)
        .Method("AutoComplete", &T::AutoComplete);
}
