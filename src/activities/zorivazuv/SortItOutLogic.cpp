/*
 * Sorts dragged items into two categories, each with a parent of slots and an index for the slot
 * to fill next. HandleNextQuestionLoaded announces a change of category and aims the drag hint.
 * HandleNewDragObject listens to the object's DragOrigin, whose drop on a target leads to
 * HandleItemSorted; that moves the item into its slot, advances the index and destroys the drag
 * object. The category queries compare the current texts on each call, so they follow the values
 * without being refreshed.
 */
#include "activities/zorivazuv/SortItOutLogic.h"

#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "scripting/statemachine/StateMachine.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <string>

namespace {

const std::optional<std::string>& TextOf(const engine::Ref<ZestLib::StringValue>& v) {
    // Static because a reference is returned: a local empty value would be gone by the time the
    // caller reads it.
    static const std::optional<std::string> none;
    return v ? v->value : none;
}

// Two missing texts do not count as equal, so an item without a text belongs to neither category.
bool SameText(const engine::Ref<ZestLib::StringValue>& a, const engine::Ref<ZestLib::StringValue>& b) {
    const auto& x = TextOf(a);
    return x && x == TextOf(b);
}

} // namespace

bool SortItOutLogic::IsCategory1() const {
    return SameText(currentItemCategory, category1Name);
}

bool SortItOutLogic::IsCategory2() const {
    return SameText(currentItemCategory, category2Name);
}

// Any category but 1 is taken as 2. An index past the end gives the last slot: with 4 slots, index
// 6 returns child 3. A missing parent, an empty one or a negative index logs an error and gives
// null.
engine::Transform* SortItOutLogic::SlotOf(int category) const {
    const auto& parent = category == 1 ? category1SlotsParent : category2SlotsParent;
    const int index = category == 1 ? category1SlotIndex : category2SlotIndex;
    if (!parent) {
        engine::Debug::LogError(
            "SortItOutLogic: category " + std::to_string(category) + " has no slots parent", this);
        return nullptr;
    }
    const int count = parent->ChildCount();
    if (count == 0 || index < 0) {
        engine::Debug::LogError(
            "SortItOutLogic: " + ZestLib::TransformExtensions::GetFullPath(parent->Owner()) +
                " has no slot " + std::to_string(index),
            this);
        return nullptr;
    }
    return parent->GetChild(std::min(index, count - 1));
}

// Merely reading this can log, as SlotOf reports a missing slot on every call.
engine::Transform* SortItOutLogic::category1CurrentSlot() const {
    return SlotOf(1);
}

engine::Transform* SortItOutLogic::category2CurrentSlot() const {
    return SlotOf(2);
}

// An item that does not match category 1 is aimed at the slots of category 2, the same split
// HandleItemSorted makes.
engine::Transform* SortItOutLogic::currentDragTargetLocation() const {
    return SlotOf(IsCategory1() ? 1 : 2);
}

// Empty entries in dragStates are skipped.
bool SortItOutLogic::IsDragState() const {
    return std::any_of(dragStates.begin(), dragStates.end(),
                       [](const auto& s) { return s && s->IsActive(); });
}

// The border comes at every half of the set: with 10 children at counts 0, 5 and 10, with 7 at 0,
// 3 and 6. With no set or fewer than 2 children the half is 0, and the separate test avoids a
// modulo by zero.
bool SortItOutLogic::IsQuestionSet1AtBorder() const {
    const int half = questionSet1 ? questionSet1->Owner()->ChildCount() / 2 : 0;
    return half == 0 ? _loadedQuestionCounter == 0 : _loadedQuestionCounter % half == 0;
}

// Gives 0 when the text matches neither name. The last unmatched text is remembered, so the name
// and audio properties can be read repeatedly without logging the same error each time; a
// different unmatched text is reported again.
int SortItOutLogic::CurrentCategory() const {
    if (IsCategory1()) return 1;
    if (IsCategory2()) return 2;
    const auto& text = TextOf(currentItemCategory);
    if (!reportedCategory_ || reportedCategory_ != text.value_or(std::string())) {
        reportedCategory_ = text.value_or(std::string());
        engine::Debug::LogError(
            std::string("SortItOutLogic: ") + kNoCategory + " (\"" + *reportedCategory_ + "\")", this);
    }
    return 0;
}

// This and the audio getters below share CurrentCategory, so an unmatched item gives an empty name
// and null audio, not the values of category 2.
std::string SortItOutLogic::CurrentCategoryName() const {
    const int c = CurrentCategory();
    return c == 0 ? std::string() : TextOf(c == 1 ? category1Name : category2Name).value_or(std::string());
}

ZestLib::AudioValue* SortItOutLogic::CurrentCategoryAudioSingular() const {
    const int c = CurrentCategory();
    return c == 0 ? nullptr : (c == 1 ? category1AudioSingular : category2AudioSingular).Get();
}

ZestLib::AudioValue* SortItOutLogic::CurrentCategoryAudioArticulated() const {
    const int c = CurrentCategory();
    return c == 0 ? nullptr : (c == 1 ? category1AudioArticulated : category2AudioArticulated).Get();
}

ZestLib::AudioValue* SortItOutLogic::CurrentCategoryAudioPlural() const {
    const int c = CurrentCategory();
    return c == 0 ? nullptr : (c == 1 ? category1AudioPlural : category2AudioPlural).Get();
}

void SortItOutLogic::HandleNextQuestionLoaded() {
    const std::string category = TextOf(currentItemCategory).value_or(std::string());
    // Listeners run before the stored category and the counter change, so one that reads
    // IsQuestionSet1AtBorder still sees the count without this question.
    if (category != _lastCategory) ZestLib::EventExtensions::SafeInvoke(onItemIsNewCategory);
    _lastCategory = category;
    ++_loadedQuestionCounter;
    // Aimed at the slot the index points to now; with no slot to aim at, the hint keeps its old
    // end point.
    if (auto* hint = dragHint.Get())
        if (auto* slot = currentDragTargetLocation()) hint->SetEndPoint(slot);
}

// An object without a DragOrigin is refused with an error, and the previous drag object stays
// current.
void SortItOutLogic::HandleNewDragObject(engine::SceneObject* dragObject) {
    auto* origin = dragObject ? dragObject->GetComponentInChildren<ZestLib::DragOrigin>() : nullptr;
    if (!origin) {
        engine::Debug::LogError(
            "SortItOutLogic: the new drag object " +
                (dragObject ? ZestLib::TransformExtensions::GetFullPath(dragObject) : std::string("(none)")) +
                " holds no DragOrigin",
            this);
        return;
    }
    _currentDragObject = dragObject;
    // An origin seen before becomes current again but gets no second set of listeners; otherwise
    // one drop would be sorted twice.
    if (std::find(listenedOrigins_.begin(), listenedOrigins_.end(), origin->Id()) != listenedOrigins_.end())
        return;
    listenedOrigins_.push_back(origin->Id());
    origin->onDroppedOnTarget.AddListener(this, [this] { HandleItemSorted(); });
    origin->onDroppedOffTarget.AddListener(
        this, [this] { ZestLib::EventExtensions::SafeInvoke(onDragEndedUnsuccessfully); });
    origin->onDragStarted.AddListener(this, [this] { ZestLib::EventExtensions::SafeInvoke(onDragStarted); });
}

// Works on the object last passed to HandleNewDragObject. Everything needed is looked up and
// checked before anything changes, so a failed lookup leaves the object and the indexes as they
// were and fires no event.
void SortItOutLogic::HandleItemSorted() {
    engine::SceneObject* dragObject = _currentDragObject.Get();
    auto* origin = dragObject ? dragObject->GetComponentInChildren<ZestLib::DragOrigin>() : nullptr;
    ZestLib::DragItem* item = origin ? origin->CurrentItem() : nullptr;
    // The origin may hold no current item at the time of the drop; then one below the drag object
    // is taken.
    if (!item && dragObject) item = dragObject->GetComponentInChildren<ZestLib::DragItem>();
    auto* params = origin ? origin->dragParams.Get() : nullptr;
    // The category comes from the text beside the origin's drag parameters, not from
    // currentItemCategory.
    auto* text = params ? params->Owner()->GetComponentInChildren<ZestLib::StringValue>(true) : nullptr;
    if (!origin || !item || !text || !text->value) {
        engine::Debug::LogError(std::string("SortItOutLogic: nothing to sort: ") +
                                    (!dragObject ? "no drag object"
                                     : !origin   ? "no DragOrigin"
                                     : !item     ? "no DragItem"
                                                 : "no category text"),
                                this);
        return;
    }
    // Any text other than the name of category 1 counts as category 2, also when category 1 has no
    // name.
    const int category = *text->value == TextOf(category1Name) ? 1 : 2;
    // The item leaves its drag object before that goes; without a slot it stays where it was dropped.
    engine::Transform* t = item->Owner()->GetTransform();
    if (engine::Transform* slot = SlotOf(category)) {
        t->SetParent(slot, false);
        t->SetLocalPosition({});
    } else {
        t->SetParent(dragObject->GetTransform()->Parent(), true);
    }
    int& index = category == 1 ? category1SlotIndex : category2SlotIndex;
    ++index;
    // Both indexes are kept on existing slots: with 4 slots, filling index 3 raises it to 4 and
    // this sets it back to 3, so later items share the last slot. Without a parent or children the
    // index becomes 0.
    for (auto [i, parent] : {std::pair{&category1SlotIndex, &category1SlotsParent},
                             std::pair{&category2SlotIndex, &category2SlotsParent}})
        *i = std::clamp(*i, 0, std::max(0, *parent ? (*parent)->ChildCount() - 1 : 0));
    // Possible only now that the item hangs elsewhere, since it would be destroyed along with its
    // parent. The event comes last, so listeners find the index advanced and may set a new drag
    // object without it being cleared afterwards.
    GetWorld()->Destroy(dragObject);
    _currentDragObject.Reset();
    ZestLib::EventExtensions::SafeInvoke(onItemSortedCorrectly);
}

// CurrentCategory itself is not registered; reflection sees its result through the name and audio
// properties.
ZS_REFLECT(SortItOutLogic) {
    using T = SortItOutLogic;
    type.Base<engine::Behaviour>()
        .Field("category1Name", &T::category1Name)
        .Field("category2Name", &T::category2Name)
        .Field("category1AudioSingular", &T::category1AudioSingular)
        .Field("category1AudioArticulated", &T::category1AudioArticulated)
        .Field("category1AudioPlural", &T::category1AudioPlural)
        .Field("category2AudioSingular", &T::category2AudioSingular)
        .Field("category2AudioArticulated", &T::category2AudioArticulated)
        .Field("category2AudioPlural", &T::category2AudioPlural)
        .Field("questionSet1", &T::questionSet1)
        .Field("currentItemCategory", &T::currentItemCategory)
        .Field("onItemIsNewCategory", &T::onItemIsNewCategory)
        .Field("onItemSortedCorrectly", &T::onItemSortedCorrectly)
        .Field("onDragStarted", &T::onDragStarted)
        .Field("onDragEndedUnsuccessfully", &T::onDragEndedUnsuccessfully)
        .Field("category1SlotsParent", &T::category1SlotsParent)
        .Field("category2SlotsParent", &T::category2SlotsParent)
        .Field("dragHint", &T::dragHint)
        .Field("dragStates", &T::dragStates)
        .Field("category1SlotIndex", &T::category1SlotIndex)
        .Field("category2SlotIndex", &T::category2SlotIndex)
        .Field("_loadedQuestionCounter", &T::_loadedQuestionCounter)
        .Property("IsCategory1", &T::IsCategory1)
        .Property("IsCategory2", &T::IsCategory2)
        .Property("category1CurrentSlot", &T::category1CurrentSlot)
        .Property("category2CurrentSlot", &T::category2CurrentSlot)
        .Property("currentDragTargetLocation", &T::currentDragTargetLocation)
        .Property("IsDragState", &T::IsDragState)
        .Property("IsQuestionSet1AtBorder", &T::IsQuestionSet1AtBorder)
        .Property("CurrentCategoryName", &T::CurrentCategoryName)
        .Property("CurrentCategoryAudioSingular", &T::CurrentCategoryAudioSingular)
        .Property("CurrentCategoryAudioArticulated", &T::CurrentCategoryAudioArticulated)
        .Property("CurrentCategoryAudioPlural", &T::CurrentCategoryAudioPlural)
        .Method("HandleNextQuestionLoaded", &T::HandleNextQuestionLoaded)
        .Method("HandleNewDragObject", &T::HandleNewDragObject)
        .Method("HandleItemSorted", &T::HandleItemSorted);
}
