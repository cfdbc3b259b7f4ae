/*
 * Turns presses and drags on a letter's strokes into a saved tracing and a set of events. A press
 * on a stroke's end point gathers the strokes it may belong to and starts the shared drag; after
 * that the strokes report success or failure, and the letter either saves the drag's trail or puts
 * the unfinished strokes back. StartOnce has to run before any of this, because it makes the
 * subscriptions and fills tracing; ResetUnfinishedStrokes and AutoComplete run it themselves.
 * Initialize sets text and colours and does not depend on it.
 */
#include "reading/tracing/TraceableLetter.h"

#include "reading/tracing/TracingDrag.h"
#include "reading/tracing/TracingStroke.h"
#include "reading/tracing/TracingStrokePoint.h"
#include "reading/tracing/TracingValue.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ColorValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <algorithm>

using ZestLib::EventExtensions;

void TraceableLetter::Initialize(const ZestLib::StringValue* letterValue, const ZestLib::StringValue* textType,
                                 const ZestLib::ColorValue* letterColor, const ZestLib::ColorValue* tracingColor) {
    // A null or unset type becomes an empty string, which matches no look and so shows the regular
    // mesh in its plain colour.
    const std::string type = textType && textType->value ? *textType->value : std::string();
    if (auto* mesh = regularTextMesh.Get()) mesh->SetEnabled(false);
    if (auto* mesh = dottedTextMesh.Get()) mesh->SetEnabled(false);
    engine::TextMesh* shown = (type.find("dotted") != std::string::npos ? dottedTextMesh : regularTextMesh).Get();
    if (shown) {
        shown->SetEnabled(true);
        shown->SetText(letterValue && letterValue->value ? *letterValue->value : std::string());
        engine::Color color = letterColor ? letterColor->value : shown->GetColor();
        if (type.find("transparent") != std::string::npos) color.a = 0;
        // Tested after "transparent" and set outright, not multiplied: a type with both words ends
        // at alpha 0.5, and so does a colour that came in at 0.8.
        if (type.find("Fade") != std::string::npos) color.a = 0.5f;
        shown->SetColor(color);
    }
    if (auto* drag = tracingDrag.Get(); drag && tracingColor) drag->SetColor(tracingColor->value);
}

const std::vector<engine::Ref<TracingStroke>>& TraceableLetter::Strokes() {
    // The list is built once, so a stroke added below the letter later is not in it.
    if (!gathered_) {
        gathered_ = true;
        for (auto* stroke : Owner()->GetComponentsInChildren<TracingStroke>(true)) {
            // A stroke asked for before its first frame still begins reset.
            stroke->Start();
            _strokes.emplace_back(stroke);
        }
    }
    return _strokes;
}

TracingStroke* TraceableLetter::NextStroke() {
    for (const auto& ref : Strokes())
        if (ref && !ref->IsComplete) return ref.Get();
    return nullptr;
}

TracingStrokePoint* TraceableLetter::NextStrokeStartPoint() {
    TracingStroke* next = NextStroke();
    return next ? next->StartPoint() : nullptr;
}

TracingStrokePoint* TraceableLetter::NextStrokeStopPoint() {
    TracingStroke* next = NextStroke();
    return next ? next->StopPoint() : nullptr;
}

bool TraceableLetter::IsComplete() {
    const auto& strokes = Strokes();
    // An empty list passes all_of, so a letter without strokes counts as complete.
    return std::all_of(strokes.begin(), strokes.end(), [](const auto& ref) { return !ref || ref->IsComplete; });
}

void TraceableLetter::Start() { StartOnce(); }

void TraceableLetter::StartOnce() {
    // Start may come after an earlier call from ResetUnfinishedStrokes or AutoComplete;
    // subscribing a second time would save and announce a stroke twice.
    if (started_) return;
    started_ = true;
    auto* value = Owner()->GetComponent<ZestLib::TracingValue>();
    tracing.Reset(value ? value : Owner()->AddComponent<ZestLib::TracingValue>());
    if (auto* drag = tracingDrag.Get()) drag->OnEarlyDragEnd.Add(this, [this] { EarlyDragEnd(); });
    for (const auto& ref : Strokes()) {
        TracingStroke* stroke = ref.Get();
        if (!stroke) continue;
        stroke->OnStrokeEndPointPressed.Add(this, [this](TracingStrokePoint* p) { StrokeEndPointPressed(p); });
        // A stroke marks itself complete on its last point only if this event has a listener, so
        // tracing cannot finish before this subscription.
        stroke->OnStrokeSucceeded.Add(this, [this](TracingStrokePoint* p) { StrokeSucceeded(p); });
        stroke->OnStrokeFailed.Add(this, [this](TracingStroke* s) { StrokeFailed(s); });
    }
}

void TraceableLetter::ResetUnfinishedStrokes() {
    StartOnce();
    for (const auto& ref : Strokes())
        if (ref && !ref->IsComplete) ref->Reset();
}

void TraceableLetter::StrokeEndPointPressed(TracingStrokePoint* point) {
    if (!Enabled()) return;
    _potentialStrokes.clear();
    // Strokes that meet at the pressed place all become candidates; which one the child means
    // shows only as the others fail.
    for (const auto& ref : Strokes())
        if (ref && ref->HandleTracingStart(point)) _potentialStrokes.push_back(ref);
    if (auto* drag = tracingDrag.Get()) drag->StartDrag();
    // The event carries a reference to this member, which the next press refills, so a listener
    // that needs the list later has to copy it.
    raised_.clear();
    for (const auto& ref : _potentialStrokes)
        if (ref) raised_.push_back(ref.Get());
    EventExtensions::SafeInvoke(onStrokeStarted, raised_);
}

void TraceableLetter::StrokeFailed(TracingStroke* stroke) {
    // The failed stroke has already reset itself. With two candidates, the first failure leaves
    // one, which is announced; the second leaves none, and only then does the whole attempt fail.
    std::erase_if(_potentialStrokes, [&](const auto& ref) { return !ref || ref.Get() == stroke; });
    if (_potentialStrokes.size() == 1) {
        EventExtensions::SafeInvoke(onSinglePotentialStrokeRemaining, _potentialStrokes.front().Get());
    } else if (_potentialStrokes.empty()) {
        ResetUnfinishedStrokes();
        EventExtensions::SafeInvoke(onStrokeFailed);
        if (auto* drag = tracingDrag.Get()) drag->Reset();
    }
}

void TraceableLetter::EarlyDragEnd() {
    // The drag is left alone here because TracingDrag::Update resets it right after raising this
    // event.
    ResetUnfinishedStrokes();
    EventExtensions::SafeInvoke(onStrokeFailed);
}

void TraceableLetter::StrokeSucceeded(TracingStrokePoint* endPoint) {
    TracingDrag* drag = tracingDrag.Get();
    if (drag && endPoint) {
        const engine::Vector3 end = endPoint->Owner()->GetTransform()->Position();
        // The end point joins the trail before it is saved, so that the line runs right up to it.
        // Saving must also come before drag->Reset, which clears the trail.
        if (auto* trail = drag->Trail()) trail->AddPosition(end);
        drag->Owner()->GetTransform()->SetPosition(end);
        if (auto* value = tracing.Get()) value->AddStroke(drag->Trail(), true);
        drag->Reset();
    }
    EventExtensions::SafeInvoke(onStrokeSucceeded);
    // The stroke sets its IsComplete before it reports success, so the last stroke is already
    // counted here.
    if (IsComplete()) EventExtensions::SafeInvoke(onTracingSucceeded);
}

void TraceableLetter::AutoComplete() {
    StartOnce();
    auto* value = tracing.Get();
    TracingDrag* drag = tracingDrag.Get();
    if (!value) return;
    // Strokes traced by hand are dropped first, because the loop saves finished strokes again as
    // well.
    value->Clear();
    for (const auto& ref : Strokes()) {
        TracingStroke* stroke = ref.Get();
        if (!stroke) continue;
        // The drag's trail serves as a scratch line. Without one the stroke is still marked
        // complete, but no line is saved for it.
        if (auto* trail = drag ? drag->Trail() : nullptr) {
            trail->Clear();
            for (const auto& point : stroke->Points())
                if (point) trail->AddPosition(point->Owner()->GetTransform()->Position());
            value->AddStroke(trail, true);
        }
        stroke->MarkComplete();
    }
}

ZS_REFLECT(TracingStrokeEvent) {}
ZS_REFLECT(TracingStrokesEvent) {}

ZS_REFLECT(TraceableLetter) {
    using T = TraceableLetter;
    type.Base<engine::Behaviour>()
        .Field("regularTextMesh", &T::regularTextMesh)
        .Field("dottedTextMesh", &T::dottedTextMesh)
        .Field("tracingDrag", &T::tracingDrag)
        .Field("tracing", &T::tracing)
        .Field("boundsCollider", &T::boundsCollider)
        .Field("onStrokeStarted", &T::onStrokeStarted)
        .Field("onStrokeSucceeded", &T::onStrokeSucceeded)
        .Field("onStrokeFailed", &T::onStrokeFailed)
        .Field("onTracingSucceeded", &T::onTracingSucceeded)
        .Field("onSinglePotentialStrokeRemaining", &T::onSinglePotentialStrokeRemaining)
        .Property("IsComplete", &T::IsComplete)
        .Method("Initialize", &T::Initialize)
        .Method("ResetUnfinishedStrokes", &T::ResetUnfinishedStrokes)
        .Method("AutoComplete", &T::AutoComplete);
}
