/*
 * Runs the turns of a colouring activity in a room made from a template. Init makes the room and
 * listens for correct answers on the current question; InitNextQuestion looks up the turn's colour
 * choice and target by name and keeps both. SetTargetColor, the highlights and
 * SelectStatueCorrectColor work on that kept pair and do nothing while it is not set. The colour
 * travels from the choice's ColorHolder to targetColorHolder, and from there to the target.
 * IsValid makes a room of its own and destroys it after the check.
 */
#include "reading/painting/ListenAndColorLogic.h"

#include "reading/painting/ListenAndColorScene.h"
#include "reading/painting/ListenAndColorTargetObject.h"

#include "behaviours/counters/SimpleCounter.h"
#include "behaviours/tweens/ColorHolder.h"
#include "behaviours/tweens/TweenToPoint.h"

#include "learning/encounters/Question.h"
#include "learning/progress/ApplicationContextManager.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/MediaIssues.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

namespace {

// A null root, a missing object, a missing StringValue and an unset value all give an empty text,
// so the caller has one case to test.
std::string TextAt(const engine::SceneObject* root, std::string_view path) {
    const engine::SceneObject* o = root ? root->Find(path) : nullptr;
    const auto* text = o ? o->GetComponent<ZestLib::StringValue>() : nullptr;
    return text ? text->value.value_or("") : "";
}

// The direct child of that name, or else the first one deeper down (a face that lifts with its pot).
engine::SceneObject* FindBelow(engine::SceneObject* root, const std::string& name) {
    // All direct children are tested before any of them is searched, so a direct child wins over a
    // deeper one under an earlier sibling. root must not be null.
    for (const auto& child : root->Children())
        if (child->Name() == name) return child.get();
    for (const auto& child : root->Children())
        if (engine::SceneObject* found = FindBelow(child.get(), name)) return found;
    return nullptr;
}

void PlayParticles(engine::SceneObject* owner, bool play) {
    if (!owner) return;
    for (engine::ParticleSystem* effect : owner->GetComponentsInChildren<engine::ParticleSystem>()) {
        if (play)
            effect->Play();
        else
            effect->Stop();
    }
}

} // namespace

void ListenAndColorLogic::Init() {
    // Once per activity: a second call makes no second room and no second shuffle.
    if (!_scene) {
        if (ZestLib::ApplicationContextManager::Instance()->IsTeacherMenu()) ShuffleColors();
        _scene = MakeRoom();
    }
    // Without a room no listener is added either; _scene is still null then, so a later Init tries
    // again.
    if (!_scene) return;
    ZestLib::Question* question = currentQuestion.Get();
    if (!question || subscribed_.Get() == question) return;
    // The listener moves along when currentQuestion has changed, so the former question no longer
    // colours anything here.
    if (ZestLib::Question* before = subscribed_.Get()) before->onCorrect.RemoveListener(onCorrect_);
    subscribed_ = question;
    onCorrect_ = question->onCorrect.AddListener(this, [this](ZestLib::Answer* answer) { SetTargetColor(answer); });
}

void ListenAndColorLogic::ShuffleColors() {
    engine::SceneObject* panel = colorPanel.Get();
    if (!panel) return;
    std::vector<engine::Vector3> places;
    for (const auto& child : panel->Children()) places.push_back(child->GetTransform()->LocalPosition());
    // Deals the places out without repeats, erasing each one once it is taken: three children pick
    // from 3, then 2, then 1 place. Only positions change; the children keep their names and
    // order, so InitNextQuestion still finds a colour by name.
    for (const auto& child : panel->Children()) {
        const int pick = engine::Random::Range(0, static_cast<int>(places.size()));
        child->GetTransform()->SetLocalPosition(places[static_cast<std::size_t>(pick)]);
        places.erase(places.begin() + pick);
    }
}

// Collects the set TargetLocation texts below the questions object, in the order they are found; a
// location used in two turns is listed twice.
std::vector<std::string> ListenAndColorLogic::Locations() const {
    std::vector<std::string> out;
    if (const ZestLib::ListValue* turns = questions.Get())
        for (ZestLib::StringValue* text : turns->Owner()->GetComponentsInChildren<ZestLib::StringValue>())
            if (text->Owner()->Name() == "TargetLocation" && text->value) out.push_back(*text->value);
    return out;
}

ListenAndColorScene* ListenAndColorLogic::MakeRoom() {
    ZestLib::TemplateValue* resource = sceneTemplate.Get();
    const std::shared_ptr<ZestLib::ObjectTemplate> loaded = resource ? resource->Load() : nullptr;
    engine::SceneObject* room = loaded ? loaded->Instantiate(*GetWorld(), roomRoot.Get()) : nullptr;
    if (!room) {
        engine::Debug::LogError("ListenAndColorLogic: the room template '" + (resource ? resource->Address() : std::string()) + "' does not load.", this);
        return nullptr;
    }
    auto* scene = room->GetComponent<ListenAndColorScene>();
    if (!scene) {
        engine::Debug::LogError("ListenAndColorLogic: the room '" + room->Name() + "' has no ListenAndColorScene.", this);
        // A room without its scene component is taken away again, so the failed call leaves no
        // stray room under roomRoot.
        GetWorld()->DestroyImmediate(room);
        return nullptr;
    }
    scene->Initialize(Locations(), targetImage.Get());
    return scene;
}

void ListenAndColorLogic::InitNextQuestion() {
    // Cleared first, so that a turn whose names are not found cannot colour or highlight the
    // previous turn's target.
    _correctColorTran = nullptr;
    _correctTarget = nullptr;
    engine::SceneObject* params = currentArguments.Get();
    const std::string location = TextAt(params, "Params/TargetLocation");
    const std::string colour = TextAt(params, "Params/TargetColor");
    engine::SceneObject* choice = colorPanel ? colorPanel->Find(colour) : nullptr;
    ListenAndColorTargetObject* target = _scene ? _scene->TargetNamed(location) : nullptr;
    // Past this check params is not null: with no currentArguments both texts are empty, and an
    // empty colour ends the turn here.
    if (!choice || colour.empty() || !target) {
        engine::Debug::LogError("ListenAndColorLogic: the turn 'colour " + location + " " + colour + "' names " +
                                    (!target ? "no target '" + location + "'" : "no colour '" + colour + "'") + ", so it colours nothing.",
                                this);
        return;
    }
    _correctColorTran = choice;
    _correctTarget = target;
    if (const engine::SceneObject* holder = params->Find("TargetColorHolder")) targetColorHolder = holder->GetComponent<Tessel::Tidbits::ColorHolder>();
    if (auto* from = choice->GetComponent<Tessel::Tidbits::ColorHolder>(); from && targetColorHolder) targetColorHolder->color = from->GetColor();
    if (ZestLib::Question* question = currentQuestion.Get()) question->correctConcept = location;
    // Set to 2 anew on each turn, but only once the colour and the target have been found.
    for (SimpleCounter* counter : params->GetComponentsInChildren<SimpleCounter>()) counter->count = 2;
}

// The answer itself is not used; the pair kept by InitNextQuestion decides what is coloured.
void ListenAndColorLogic::SetTargetColor(ZestLib::Answer*) {
    ListenAndColorTargetObject* target = _correctTarget.Get();
    if (!target) return;
    target->MarkedCorrect = true;
    target->SetColor(targetColorHolder.Get());
}

void ListenAndColorLogic::HighlightCorrectColor(bool flag) { PlayParticles(_correctColorTran.Get(), flag); }

void ListenAndColorLogic::HighlightCorrectTarget(bool flag) {
    if (ListenAndColorTargetObject* target = _correctTarget.Get()) PlayParticles(target->Owner(), flag);
}

void ListenAndColorLogic::SelectStatueCorrectColor(bool flag) {
    engine::SceneObject* choice = _correctColorTran.Get();
    if (!choice) return;
    // The tween may sit on the choice or below it, and the choice's own is preferred. Without one,
    // the face is still switched on or off.
    auto* tween = choice->GetComponent<Tessel::Tidbits::TweenToPoint>();
    if (!tween) tween = choice->GetComponentInChildren<Tessel::Tidbits::TweenToPoint>();
    if (tween) {
        if (flag)
            tween->TweenToEndPoint();
        else
            tween->TweenToStartPoint();
    }
    if (engine::SceneObject* face = FindBelow(choice, "Face"))
        if (auto* sprite = face->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(flag);
}

bool ListenAndColorLogic::IsValid(const std::string& context) {
    const std::vector<std::string> locations = Locations();
    bool valid = true;
    if (locations.empty()) {
        ListenAndColorScene::Report({"No locations specifed", "Dataset problem", ZestLib::MediaIssueSeverity::Critical}, context, this);
        valid = false;
    }
    ListenAndColorScene* room = MakeRoom();
    if (!room) return false;
    // The room's check stands on the left of &&, so it runs and reports even when the locations
    // have already failed.
    valid = room->IsValid(context) && valid;
    // At once, so that a check while playing leaves one room.
    GetWorld()->DestroyImmediate(room->Owner());
    return valid;
}

void ListenAndColorLogic::OnDestroy() {
    // The listener's lambda captures this object, so it is taken off the question before the
    // object goes.
    if (ZestLib::Question* question = subscribed_.Get()) question->onCorrect.RemoveListener(onCorrect_);
    subscribed_ = nullptr;
}

ZS_REFLECT(ListenAndColorLogic) {
    using T = ListenAndColorLogic;
    // The subscription, subscribed_ and onCorrect_, is not registered, while the room and the
    // turn's kept pair are.
    type.Base<engine::Behaviour>()
        .Field("colorPanel", &T::colorPanel)
        .Field("currentArguments", &T::currentArguments)
        .Field("roomRoot", &T::roomRoot)
        .Field("sceneTemplate", &T::sceneTemplate)
        .Field("targetImage", &T::targetImage)
        .Field("questions", &T::questions)
        .Field("currentQuestion", &T::currentQuestion)
        .Field("_correctColorTran", &T::_correctColorTran)
        .Field("_correctTarget", &T::_correctTarget)
        .Field("_scene", &T::_scene)
        .Field("targetColorHolder", &T::targetColorHolder)
        .Method("Init", &T::Init)
        .Method("InitNextQuestion", &T::InitNextQuestion)
        .Method("SetTargetColor", &T::SetTargetColor)
        .Method("HighlightCorrectColor", &T::HighlightCorrectColor)
        .Method("HighlightCorrectTarget", &T::HighlightCorrectTarget)
        .Method("SelectStatueCorrectColor", &T::SelectStatueCorrectColor)
        .Method("IsValid", &T::IsValid);
}
