/*
 * Sets up a room from the turns' location names and checks its content against them. Initialize
 * must run first: it stores the locations and gathers the targets, which TargetNamed then
 * searches, while IsValid compares the stored locations with the concepts of the room's answers.
 * Names are matched without regard to case throughout, and a failed check goes through Report to
 * both the log and the issue list.
 */
#include "reading/painting/ListenAndColorScene.h"

#include "reading/painting/ListenAndColorTargetObject.h"

#include "learning/encounters/Question.h"

#include "foundation/values/MediaIssues.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for a negative value,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

} // namespace

void ListenAndColorScene::Initialize(std::vector<std::string> locations, ZestLib::ImageValue* targetImage) {
    _locationsInDataset = std::move(locations);
    Targets.clear();
    for (ListenAndColorTargetObject* target : Owner()->GetComponentsInChildren<ListenAndColorTargetObject>(true)) Targets.emplace_back(target);
    for (auto& ref : Targets) {
        ListenAndColorTargetObject* target = ref.Get();
        target->SetImage(targetImage);
        // The object's name becomes the concept, so a target named "Lamp" later meets the location
        // "lamp" in IsValid.
        if (auto* name = target->GetComponent<ZestLib::StringValue>()) name->value = target->Owner()->Name();
        // Hidden first and shown again only on a match, so a repeated call with other locations
        // leaves no stale target on screen.
        target->SetActive(false);
        const bool named = std::any_of(_locationsInDataset.begin(), _locationsInDataset.end(),
                                       [&](const std::string& l) { return SameName(l, target->Owner()->Name()); });
        if (named) target->SetActive(true);
    }
}

ListenAndColorTargetObject* ListenAndColorScene::TargetNamed(const std::string& name) const {
    for (const auto& ref : Targets)
        if (ListenAndColorTargetObject* target = ref.Get(); target && SameName(target->Owner()->Name(), name)) return target;
    return nullptr;
}

bool ListenAndColorScene::IsValid(const std::string& context) {
    std::vector<std::string> concepts;
    for (ZestLib::Answer* answer : Owner()->GetComponentsInChildren<ZestLib::Answer>(true))
        if (const ZestLib::StringValue* c = answer->conceptValue.Get(); c && c->value) concepts.push_back(Lower(*c->value));
    std::string missing;
    for (const std::string& location : _locationsInDataset) {
        if (std::find(concepts.begin(), concepts.end(), Lower(location)) != concepts.end()) continue;
        // With "lamp" and "door" missing this builds "lamp, door"; a location that several turns
        // name is listed once per entry.
        missing += (missing.empty() ? "" : ", ") + location;
    }
    if (missing.empty()) return true;
    std::string room = Owner()->Name();
    // Cuts the suffix of an instantiated object, so "Kitchen(Clone)" is reported as "Kitchen", the
    // name of the template.
    if (const auto clone = room.rfind("(Clone)"); clone != std::string::npos) room.erase(clone);
    ListenAndColorScene::Report({"The room '" + room + "' lacks locations that the turns name.", "Missing Locations: " + missing,
                                 ZestLib::MediaIssueSeverity::Critical},
                                context, this);
    return false;
}

void ListenAndColorScene::Report(const ZestLib::MediaProblem& problem, const std::string& context, const engine::Object* where) {
    // The issue list keeps nothing, so the log is where a reader finds it.
    engine::Debug::LogError(problem.ProblemDescription + " (" + problem.RelativePath + ") at " + context, where);
    ZestLib::MediaIssues::Instance().AddItem(problem, context);
}

ZS_REFLECT(ListenAndColorScene) {
    using T = ListenAndColorScene;
    type.Base<engine::Behaviour>()
        .Field("Targets", &T::Targets)
        .Field("_locationsInDataset", &T::_locationsInDataset)
        .Method("Initialize", &T::Initialize)
        .Method("IsValid", &T::IsValid);
}
