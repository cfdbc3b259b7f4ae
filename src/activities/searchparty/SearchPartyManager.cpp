/*
 * Sets up a field of pictures for one unit and keeps track of the selected one. Start completes
 * the parameters, chooses words from the bank, clones the template once per word and ends with a
 * shuffle. ChooseWords puts the unit's own words first and fills up to the ideal size with random
 * earlier ones, comparing words by level and unit packed into one number. After that Click moves
 * the selection, while Confirm, Deny and Close are passed on to the picture that holds it.
 */
#include "activities/searchparty/SearchPartyManager.h"

#include "activities/searchparty/SearchPartyObject.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseUtility.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace {

// Clears ok on a missing or differently typed value and never sets it, so one flag can gather the
// outcome of several reads.
int IntOf(ZestLib::ValueBase* value, bool& ok) {
    auto* v = dynamic_cast<ZestLib::IntValue*>(value);
    if (!v) ok = false;
    return v ? v->value : 0;
}

} // namespace

void SearchPartyManager::Start() {
    CompleteParamsFromCourse();
    for (const WordData& word : ChooseWords()) {
        if (!template_) {
            engine::Debug::LogError("SearchPartyManager: no picture template", this);
            break;
        }
        engine::SceneObject* copy = engine::Instantiate(template_->Owner(), Owner());
        // Load fills the values that SearchPartyObject looks up in Awake, so the copy is made
        // active first.
        copy->SetActive(true);
        auto* picture = copy->GetComponent<SearchPartyObject>();
        picture->Load(word.image.Get(), word.audio.Get());
        _searchPartyObjects.emplace_back(picture);
    }
    Shuffle();
}

void SearchPartyManager::CompleteParamsFromCourse() {
    if (!Unit || !Params || Unit->value == 1) return;
    const ZestLib::Activity* activity = ZestLib::CourseExtensions::GetActivityByInteractionCode(ZestLib::CourseManager::StudentCourse(), "SearchParty");
    if (!activity || activity->Units.empty()) return;
    // Loading the first unit's arguments may overwrite Unit, so the current number is saved here
    // and put back afterwards.
    const int unit = Unit->value;
    Params->Load(ZestLib::CourseUtility::TokenFromArguments(activity->Units.front().Arguments), true);
    Unit->value = unit;
}

std::vector<SearchPartyManager::WordData> SearchPartyManager::ReadBank() {
    std::vector<WordData> bank;
    if (!Words) return bank;
    for (ZestLib::ValueBase* item : Words->Items()) {
        if (!dynamic_cast<ZestLib::TupleValue*>(item)) {
            engine::Debug::LogWarning("SearchPartyManager: the bank item " + item->Owner()->Name() + " is no tuple; skipped", this);
            continue;
        }
        bool ok = true;
        WordData word;
        word.level = IntOf(item->GetChild("level"), ok);
        word.unit = IntOf(item->GetChild("unit"), ok);
        word.image = item->GetChild<ZestLib::ImageValue>("image");
        word.audio = item->GetChild<ZestLib::AudioValue>("audio");
        // A tuple without a level or unit is still kept, with 0 for the missing number.
        if (!ok) engine::Debug::LogWarning("SearchPartyManager: the bank item " + item->Owner()->Name() + " lacks its level or unit", this);
        bank.push_back(std::move(word));
    }
    return bank;
}

std::vector<SearchPartyManager::WordData> SearchPartyManager::ChooseWords() {
    std::vector<WordData> bank = ReadBank();
    if (bank.empty()) return bank;
    const int unit = Unit ? Unit->value : 0;
    // The top level is taken over the whole bank, not just over the words of this unit.
    int level = INT_MIN;
    for (const WordData& w : bank) level = std::max(level, w.level);

    std::vector<WordData> chosen;
    int cut = INT_MAX;
    for (const WordData& w : bank)
        if (w.level == level && w.unit == unit) {
            chosen.push_back(w);
            // Level 2, unit 3 gives 2 × 24 + 3 = 51. A word of level 1, unit 24 has 48 and counts
            // as earlier; one of level 2, unit 4 has 52 and does not.
            cut = std::min(cut, w.SortingOrder());
        }
    if (chosen.empty()) {
        cut = level * kUnitsPerLevel + unit;
        engine::Debug::LogWarning("SearchPartyManager: no words of unit " + std::to_string(unit) + " at level " + std::to_string(level) +
                                      "; the earlier words are those below it",
                                  this);
    }

    std::vector<std::pair<int, std::size_t>> earlier; // random key, bank index
    // Sorting by a random key and taking from the front draws earlier words in random order
    // without using a bank entry twice.
    for (std::size_t i = 0; i < bank.size(); ++i)
        if (bank[i].SortingOrder() < cut) earlier.emplace_back(engine::Random::Range(INT_MIN, INT_MAX), i);
    std::stable_sort(earlier.begin(), earlier.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With an ideal size of 45 and 12 own words, up to 33 earlier ones follow. When the own words
    // already fill the list, wanted is zero or negative and nothing is added; the own words are
    // not trimmed.
    const int wanted = _idealListSize - static_cast<int>(chosen.size());
    for (int i = 0; i < wanted && i < static_cast<int>(earlier.size()); ++i) chosen.push_back(bank[earlier[static_cast<std::size_t>(i)].second]);
    return chosen;
}

void SearchPartyManager::Shuffle() {
    // Deselecting first raises the old picture's event before any picture moves.
    Deselect();
    workingDistance_ = minDistance;
    shrinks_ = 0;
    std::vector<engine::Vector3> placed;
    placed.reserve(_searchPartyObjects.size());
    for (auto& ref : _searchPartyObjects) {
        SearchPartyObject* picture = ref.Get();
        if (!picture) continue;
        engine::Transform* t = picture->Owner()->GetTransform();
        int failures = 0;
        for (;;) {
            picture->RandomizePosition();
            const engine::Vector3 at = t->Position();
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const engine::Vector3& p) { return engine::Vector3::Distance(p, at) < workingDistance_; });
            if (!crowded) {
                placed.push_back(at);
                break;
            }
            if (++failures < kTriesPerShrink) continue;
            failures = 0;
            // The smaller distance stays in force for the pictures still to come, and only the
            // next shuffle starts again from minDistance. From 2 it goes to 1.5, then 1.125.
            workingDistance_ *= kShrinkFactor;
            if (++shrinks_ > kMaxShrinks) {
                engine::Debug::LogWarning("SearchPartyManager: the shuffle stopped after " + std::to_string(shrinks_) + " shrinks; the pictures left keep their places", this);
                return;
            }
        }
    }
}

void SearchPartyManager::Click(SearchPartyObject* clickedObject) {
    SearchPartyObject* deselected = _selectedObject.Get();
    if (deselected) {
        deselected->Deselect();
        _selectedObject = nullptr;
    }
    // A click on the selected picture, or on null, leaves nothing selected. A click on another
    // raises the old picture's deselect event before the new one's select event.
    if (!clickedObject || clickedObject == deselected) return;
    _selectedObject = clickedObject;
    clickedObject->Select();
}

void SearchPartyManager::Deselect() {
    SearchPartyObject* selected = _selectedObject.Get();
    if (!selected) return;
    // The reference is cleared before the event goes out, so a listener that asks for the
    // selection or calls Deselect again finds none.
    _selectedObject = nullptr;
    selected->Deselect();
}

// Confirm, Deny and Close only raise the selected picture's event; they do not clear the selection
// themselves, and without one they do nothing.
void SearchPartyManager::Confirm() {
    if (auto* selected = _selectedObject.Get()) selected->Confirm();
}

void SearchPartyManager::Deny() {
    if (auto* selected = _selectedObject.Get()) selected->Deny();
}

void SearchPartyManager::Close() {
    if (auto* selected = _selectedObject.Get()) selected->Close();
}

ZS_REFLECT(SearchPartyManager) {
    using T = SearchPartyManager;
    type.Base<engine::Behaviour>()
        .Field("_idealListSize", &T::_idealListSize)
        .Field("Params", &T::Params)
        .Field("Unit", &T::Unit)
        .Field("Words", &T::Words)
        .Field("template", &T::template_)
        .Field("minDistance", &T::minDistance)
        .Field("_selectedObject", &T::_selectedObject)
        .Property("WorkingDistance", &T::WorkingDistance)
        .Property("ShrinkCount", &T::ShrinkCount)
        .Method("Click", &T::Click)
        .Method("Deselect", &T::Deselect)
        .Method("Shuffle", &T::Shuffle)
        .Method("Confirm", &T::Confirm)
        .Method("Deny", &T::Deny)
        .Method("Close", &T::Close);
}
