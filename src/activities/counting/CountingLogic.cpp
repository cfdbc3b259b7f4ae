/*
 * Fills the two number lists, grows the cards one at a time, lights the displays in turn and gives
 * honey. The public methods are separate steps, opened to outside callers by the reflection table
 * at the end, and share little beyond the scene references. ShowNumbers and Display do their
 * checks at once and leave the timed part to the routines GrowCards and LightDisplays. Where
 * cards, spots or items are short, the gap is logged and the count is cut to what exists.
 */
#include "activities/counting/CountingLogic.h"

#include "hub/hive/HoneyCombSource.h"

#include "widgets/dragdrop/DragTarget.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLitColor = "magenta";

int ChildCount(const engine::Ref<engine::Transform>& t) { return t ? t->ChildCount() : 0; }

} // namespace

// The result is null for an index past the last child and for a child without a ColorHolder. Only
// the upper end is tested, so index must be 0 or more.
Tessel::Tidbits::ColorHolder* CountingLogic::ColorAt(int index) const {
    auto* child = index < ChildCount(Colors) ? Colors->GetChild(index) : nullptr;
    return child ? child->Owner()->GetComponent<Tessel::Tidbits::ColorHolder>() : nullptr;
}

// With three children the error is logged and the count for the draw is 3; with eight it is cut to
// 5. White is returned when there are no colours or the drawn child has no ColorHolder.
engine::Color CountingLogic::RandomColor() const {
    const int count = std::min(ChildCount(Colors), kColors);
    if (count < kColors) engine::Debug::LogError("CountingLogic: Colors has " + std::to_string(count) + " of its five colours", this);
    if (count == 0) return engine::Color::White();
    auto* holder = ColorAt(engine::Random::Range(0, count));
    return holder ? holder->GetColor() : engine::Color::White();
}

void CountingLogic::SetNumberImageClickable(bool isClickable) {
    auto* cards = FirstNumberContain.Get();
    for (int i = 0; cards && i < cards->ChildCount(); ++i)
        if (auto* collider = cards->GetChild(i)->Owner()->GetComponentInChildren<engine::BoxCollider2D>(true)) collider->SetEnabled(isClickable);
}

void CountingLogic::SetFirstNumberList() {
    if (!FirstCurrentNumbers || !FirstNumberList) {
        engine::Debug::LogError("CountingLogic: FirstCurrentNumbers or FirstNumberList is not set", this);
        return;
    }
    auto items = FirstCurrentNumbers->Items();
    if (items.size() < kCards) engine::Debug::LogError("CountingLogic: the first part has " + std::to_string(items.size()) + " of its three numbers", this);
    // The minimum keeps resize from growing the list: two items stay two, where a plain resize to
    // three would add a null entry and pass it to Add.
    items.resize(std::min<std::size_t>(items.size(), kCards));
    for (auto* item : items) FirstNumberList->Add(item);
}

void CountingLogic::SetSecondNumberList() {
    if (!SecondCurrentNumbers || !SecondNumberList || !SecondNumberContain) {
        engine::Debug::LogError("CountingLogic: SecondCurrentNumbers, SecondNumberList or SecondNumberContain is not set", this);
        return;
    }
    auto items = SecondCurrentNumbers->Items();
    if (items.size() < kSecondItems)
        engine::Debug::LogError("CountingLogic: the second part has " + std::to_string(items.size()) + " of its four items", this);
    items.resize(std::min<std::size_t>(items.size(), kSecondItems));
    for (auto* item : items) item->Owner()->GetTransform()->SetParent(SecondNumberList->Owner()->GetTransform(), false);
    // Read after the items have moved, and as a copy, so both Add calls get the same front item
    // whatever the first one does to the list.
    if (auto list = SecondNumberList->Items(); !list.empty()) {
        SecondNumberList->Add(list.front());
        SecondNumberList->Add(list.front());
    }
    if (auto* card = SecondTargetCard.Get())
        for (int i = 0; i < kCards; ++i) engine::Instantiate(card->Owner(), SecondNumberContain->Owner());
    // Collected after the copying, so that targets on the new cards can be found along with those
    // already there.
    std::vector<ZestLib::DragTarget*> targets;
    SecondNumberContain->Owner()->GetComponentsInChildren(targets, true);
    for (auto* target : targets) target->SetEnabled(true);
}

// Reads the count without changing it, so the caller must raise CorrectTimes to 1 before calling.
// At 0 or 2 nothing is sent.
void CountingLogic::SetHoneyAward(engine::Transform* from) {
    if (!CorrectTimes || CorrectTimes->value != 1) return;
    if (auto* honey = HonerAward.Get()) honey->SendHoneyCombFrom(from);
    else engine::Debug::LogWarning("CountingLogic: no HonerAward to give honey", this);
}

void CountingLogic::ShowNumbers() {
    auto* cards = FirstNumberContain.Get();
    // The smallest of the three limits keeps both GetChild calls below in range: three cards and
    // two spots give 2, a missing parent gives 0.
    const int count = std::min({ChildCount(FirstNumberContain), ChildCount(TargetPosition), kCards});
    if (count < kCards)
        engine::Debug::LogError("CountingLogic: " + std::to_string(ChildCount(FirstNumberContain)) + " cards and " + std::to_string(ChildCount(TargetPosition)) +
                                    " spots where three of each are needed",
                                this);
    const std::string counted = FirstCurrentString && FirstCurrentString->value ? *FirstCurrentString->value : std::string();
    for (int i = 0; i < count; ++i) {
        auto* card = cards->GetChild(i);
        auto* spot = TargetPosition->GetChild(i);
        card->SetPositionAndRotation(spot->Position(), spot->Rotation());
        card->SetLocalScale({0, 0, 0});
        if (auto* tween = card->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>()) tween->target = spot;
        auto* text = card->Owner()->GetComponentInChildren<ZestLib::StringValue>(true);
        // A card whose text has no value is no match, even when counted is empty. If two cards
        // match, the finger ends on the later one.
        if (auto* finger = Finger.Get(); finger && text && text->value && *text->value == counted) {
            // The parent comes first because the scale and position set next are relative to it.
            // Under the card the finger also takes on its zero scale, and so grows in with it.
            finger->SetParent(card);
            finger->SetLocalScale({1, 1, 1});
            finger->SetLocalPosition({});
        }
    }
    StartRoutine(GrowCards(count));
}

// With three cards, the tweens start at about 0, 0.2 and 0.4 seconds, with no wait after the last.
engine::Routine CountingLogic::GrowCards(int count) {
    for (int i = 0; i < count; ++i) {
        // Looked up again on each pass, since the cards may have changed during the wait. A
        // missing card is skipped but its pause is kept.
        auto* cards = FirstNumberContain.Get();
        auto* card = cards && i < cards->ChildCount() ? cards->GetChild(i) : nullptr;
        if (auto* tween = card ? card->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>() : nullptr) tween->TweenToEndPoint();
        if (i + 1 < count) co_await engine::WaitForSeconds{kCardSeconds};
    }
}

// The index climbs while ChildCount is read afresh, so the loop relies on Destroy leaving the
// child in the list for now; otherwise every second one would be passed over.
void CountingLogic::DestroyNumbers(engine::Transform* parent) {
    auto* world = GetWorld();
    for (int i = 0; world && parent && i < parent->ChildCount(); ++i) world->Destroy(parent->GetChild(i)->Owner());
}

void CountingLogic::Display() {
    if (isShow_) return;
    // Set before the routine starts, so a second call during the show returns at once.
    isShow_ = true;
    if (DisplayImageColorSetter.size() != DisplayTextColorSetter.size())
        engine::Debug::LogError("CountingLogic: " + std::to_string(DisplayImageColorSetter.size()) + " display pictures and " +
                                    std::to_string(DisplayTextColorSetter.size()) + " display texts; the shorter list counts",
                                this);
    StartRoutine(LightDisplays());
}

engine::Routine CountingLogic::LightDisplays() {
    const std::size_t count = std::min(DisplayImageColorSetter.size(), DisplayTextColorSetter.size());
    // Paints one display's picture and text together; a null lit means the normal colour. Index i
    // must be below count, because the lists are not checked here, while an empty slot is skipped.
    auto paint = [this](std::size_t i, const char* lit) {
        for (auto* list : {&DisplayImageColorSetter, &DisplayTextColorSetter})
            if (auto* setter = (*list)[i].Get()) lit ? setter->SetColor(std::string(lit)) : setter->SetColor(ColorAt(1));
    };
    for (std::size_t i = 0; i < count; ++i) {
        paint(i, kLitColor);
        if (i > 0) paint(i - 1, nullptr);
        co_await engine::WaitForSeconds{kDisplaySeconds};
        paint(i, nullptr);
    }
}

// The strings are separate from the member names, so renaming a member does not change them.
ZS_REFLECT(CountingLogic) {
    using T = CountingLogic;
    type.Base<engine::Behaviour>()
        .Field("FirstCurrentString", &T::FirstCurrentString)
        .Field("Colors", &T::Colors)
        .Field("FirstCurrentNumbers", &T::FirstCurrentNumbers)
        .Field("FirstNumberList", &T::FirstNumberList)
        .Field("FirstNumberContain", &T::FirstNumberContain)
        .Field("SecondCurrentNumbers", &T::SecondCurrentNumbers)
        .Field("SecondNumberList", &T::SecondNumberList)
        .Field("SecondNumberContain", &T::SecondNumberContain)
        .Field("SecondTargetCard", &T::SecondTargetCard)
        .Field("TargetPosition", &T::TargetPosition)
        .Field("Finger", &T::Finger)
        .Field("CorrectTimes", &T::CorrectTimes)
        .Field("HonerAward", &T::HonerAward)
        .Field("DisplayImageColorSetter", &T::DisplayImageColorSetter)
        .Field("DisplayTextColorSetter", &T::DisplayTextColorSetter)
        .Property("RandomColor", &T::RandomColor)
        .Property("IsShow", &T::IsShow)
        .Method("SetNumberImageClickable", &T::SetNumberImageClickable)
        .Method("SetFirstNumberList", &T::SetFirstNumberList)
        .Method("SetSecondNumberList", &T::SetSecondNumberList)
        .Method("SetHoneyAward", &T::SetHoneyAward)
        .Method("ShowNumbers", &T::ShowNumbers)
        .Method("DestroyNumbers", &T::DestroyNumbers)
        .Method("Display", &T::Display);
}
