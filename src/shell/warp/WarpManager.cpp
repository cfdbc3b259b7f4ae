/*
 * Builds a menu from course activities and fixed entries, tracks the chosen entry, instance and
 * unit, and announces a request to launch them. Awake loads the entries first, because restoring
 * the stored selection looks them up. Choosing at one level clears the levels below it, then
 * SelectionChanged rebuilds the summary and raises the event. The reflected values mirror the
 * lists for bindings and are rebuilt when those lists are replaced. WarpRequested stores the
 * selection before raising its own event, and LoadLastSelection reads it back.
 */
#include "shell/warp/WarpManager.h"

#include "shell/admin/AdminAccess.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"

#include "scripting/bindings/Binding.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/StringExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace ZestLib {

namespace {

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    // The cast is needed because isspace is undefined for negative values, which bytes outside
    // ASCII have where char is signed.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}


// The section's sequence number 2, Sequence 3 and SubSequence 1 give "2.3.1".
std::string Location(const Course* course, const Section& section, const Activity& activity) {
    return std::to_string(CourseExtensions::SectionSequenceNumber(course, &section)) + "." +
           std::to_string(activity.Sequence) + "." + std::to_string(activity.SubSequence);
}

// A selected value is either the data itself or an object of the row that carries it. For an
// object, the row is the scene object or the component's owner, and the data is the override
// source of the binding found there. A null object, or a row without a binding, gives an empty
// value, which the callers must expect.
engine::reflect::Value OverrideSourceOf(const engine::reflect::Value& selected) {
    if (!selected.HoldsObject()) return selected;
    engine::Object* object = selected.ObjectOrNull();
    auto* row = dynamic_cast<engine::SceneObject*>(object);
    if (!row)
        if (auto* component = dynamic_cast<engine::Component*>(object)) row = component->Owner();
    auto* binding = row ? row->GetComponentInChildren<BindingBase>(true) : nullptr;
    return binding ? binding->overrideSource : engine::reflect::Value{};
}

} // namespace

// A description that only repeats the code, apart from case and blanks, tells the reader nothing
// new: "Word Match" is not helpful for the code "WordMatch".
bool IsHelpfulDescription(const std::optional<std::string>& description, std::string_view interactionCode) {
    return description && !description->empty() && !Internal::EqualsIgnoreCase(WithoutBlanks(*description), interactionCode);
}

// ---- the menu ----

void WarpManager::Awake() {
    LoadActivities();
    LoadLastSelection();
    // The limiter narrows the list only. A selection restored just before stays chosen even if its
    // entry is dropped, because selectedActivity shares ownership of it.
    ApplyWarpLimiter();
}

void WarpManager::Update() {
    if (engine::Platform::Facts().developerBuild && engine::Input::GetKey(engine::KeyCode::LeftShift) &&
        engine::Input::GetKeyDown(engine::KeyCode::Q))
        WarpRequested();
}

void WarpManager::LoadActivities() {
    activities_.clear();
    const Course* course = CourseManager::StudentCourse();
    if (course) {
        for (const Section& section : course->Sections)
            for (const Activity& activity : section.Activities) {
                const bool anyUnit = std::any_of(activity.Units.begin(), activity.Units.end(),
                                                 [](const Unit& u) { return u.Number > 0; });
                // The test decides about the activity as a whole: one with units 0 and 1 is
                // listed, and SelectInstance then offers both units.
                if (anyUnit)
                    AddActivityToMenu(activity.InteractionCode.value_or(std::string()), activity.ID.ToGuid(),
                                      Location(course, section, activity));
            }
    }
    // Fixed entries come after the course's and carry no ID, so a code that the course already
    // uses finds its entry and changes nothing.
    for (std::string_view code : FixedEntries) AddActivityToMenu(std::string(code), std::nullopt, {});
    // Sorting waits until all entries are in, and the reflected value is built afterwards so that
    // it shows the final order. Entries whose names compare equal keep the order in which they
    // were added.
    std::stable_sort(activities_.begin(), activities_.end(),
                     [](const auto& a, const auto& b) { return TransformExtensions::NameBefore(a->InteractionCode, b->InteractionCode); });
    RefreshActivitiesValue();
}

void WarpManager::AddActivityToMenu(const std::string& interactionCode, const std::optional<Guid>& activityID,
                                    const std::string& courseLocation) {
    // Activities with the same code share one entry and each add an ID to it, so a single menu row
    // can lead to several instances. The code is compared exactly, including case.
    auto it = std::find_if(activities_.begin(), activities_.end(),
                           [&](const auto& a) { return a->InteractionCode == interactionCode; });
    if (it == activities_.end()) {
        auto entry = std::make_shared<WarpActivity>();
        entry->InteractionCode = interactionCode;
        activities_.push_back(std::move(entry));
        // push_back may have moved the storage, so the iterator is taken anew; the new entry is
        // the last one.
        it = activities_.end() - 1;
    }
    // A fixed entry ends here with InstanceIDs empty, which is how nonCourseActivity recognises
    // it.
    if (!activityID) return;
    (*it)->InstanceIDs.push_back(*activityID);
    CourseLocations[*activityID] = courseLocation;

    const Course* course = CourseManager::StudentCourse();
    const OptionalText d1 = CourseExtensions::GetDescription1(course, *activityID);
    const OptionalText d2 = CourseExtensions::GetDescription2(course, *activityID);
    const bool helpful1 = IsHelpfulDescription(d1, interactionCode);
    // The text starts with a blank because GetInstanceDescription puts the location directly in
    // front. Descriptions "Animals" and "Part 2" at 2.3.1 read "2.3.1 Animals, Part 2", with the
    // ID on a second line; if only the second is helpful, the comma goes too.
    std::string line;
    if (helpful1) line += " " + *d1;
    if (IsHelpfulDescription(d2, interactionCode)) line += (helpful1 ? ", " : " ") + *d2;
    line += "\n<color=#BDBDBDFF>(" + activityID->ToString() + ")</color>";
    InstanceDescriptions[*activityID] = std::move(line);
}

void WarpManager::RefreshActivitiesValue() {
    activitiesValue_ = engine::reflect::ToValue(activities_);
}

void WarpManager::LoadLastSelection() {
    const std::string text = engine::Preferences::GetString(LastWarpSelectionPref);
    if (text.empty()) return;
    const auto stored = WarpSelection::FromJson(text);
    if (!stored) {
        engine::Debug::LogWarning("warp: the stored last selection is not readable; none restored", this);
        return;
    }
    // The ID identifies one instance, so it takes precedence over the code. If the menu no longer
    // holds that ID, SetWarpSelection clears the selection and the code is not tried instead.
    if (!stored->ActivityID.IsEmpty()) {
        SetWarpSelection(stored->ActivityID, stored->UnitNumber);
        return;
    }
    for (const auto& entry : activities_)
        if (entry->InteractionCode == stored->InteractionCode) {
            SelectActivity(entry);
            return;
        }
}

// Developer builds can shorten the menu with a file of interaction codes, one per line. A line
// must equal the code exactly, blanks and case included. The kept entries stay in menu order,
// whatever the order of the lines.
void WarpManager::ApplyWarpLimiter() {
    if (!engine::Platform::Facts().developerBuild) return;
    const auto text = engine::Files::ReadText(engine::Folders::PersistentData() / WarpLimiterFile);
    if (!text) return;
    std::vector<std::string> lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a Windows line end in place, and with it no code
        // would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::shared_ptr<WarpActivity>> kept;
    for (const auto& entry : activities_)
        if (std::find(lines.begin(), lines.end(), entry->InteractionCode) != lines.end()) kept.push_back(entry);
    // A file that matches no entry is ignored, so it cannot empty the menu.
    if (kept.empty()) return;
    activities_ = std::move(kept);
    RefreshActivitiesValue();
}

// ---- selection ----

void WarpManager::SetUnits(std::optional<std::vector<const Unit*>> units) {
    units_ = std::move(units);
    RefreshUnitsValue();
}

void WarpManager::RefreshUnitsValue() {
    // No list and an empty list differ: without a list the value is empty, while an activity
    // without units gives a list with no items.
    if (!units_) {
        unitsValue_ = {};
        return;
    }
    std::vector<engine::reflect::Value> items;
    items.reserve(units_->size());
    // Each record below is a shared_ptr built over an empty one: it points at the Unit but counts
    // no references and deletes nothing. The const is cast away only to fit the void pointer.
    // Passing the type to NewList gives even an empty list its element type.
    const engine::reflect::Type* type = engine::reflect::TypeOf<Unit>();
    // The course outlives every scene: the records are shared without an owner.
    for (const Unit* u : *units_)
        items.push_back(engine::reflect::Value::Record(std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<Unit*>(u)), type));
    unitsValue_ = engine::reflect::Value::NewList(type, std::move(items));
}


// Resets every level without raising onSelectionChanged. The summary is cleared directly, since
// SelectionChanged does not run here.
void WarpManager::ClearSelection() {
    selectedActivity.reset();
    instancesValue_ = {};
    selectedActivityID = Guid{};
    selectedUnit = nullptr;
    SetUnits(std::nullopt);
    summary_.clear();
}

void WarpManager::SelectionChanged() {
    // Composed before the event, so listeners that read the summary get the new text.
    summary_ = ComposeSummary();
    onSelectionChanged.Invoke();
}

// A null entry is allowed and leaves nothing selected. The instance, the units and the unit are
// reset before SelectionChanged, because the summary and the validity depend on them.
void WarpManager::SelectActivity(std::shared_ptr<WarpActivity> entry) {
    selectedActivity = std::move(entry);
    instancesValue_ = selectedActivity ? engine::reflect::ToValue(selectedActivity->InstanceIDs) : engine::reflect::Value{};
    SetUnits(std::nullopt);
    selectedUnit = nullptr;
    selectedActivityID = Guid{};
    SelectionChanged();
}

// Leaves selectedActivity as it is, so the entry has to be chosen first. An ID that the course
// does not know is still kept, but without a list of units.
void WarpManager::SelectInstance(const Guid& activityID) {
    selectedActivityID = activityID;
    const Activity* activity = CourseExtensions::GetActivity(CourseManager::StudentCourse(), activityID);
    if (activity) {
        std::vector<const Unit*> units;
        for (const Unit& u : activity->Units) units.push_back(&u);
        // Sorts pointers, which leaves the course's own order untouched. They point into the
        // course's records, so they are valid only as long as those records stay in place.
        std::stable_sort(units.begin(), units.end(), [](const Unit* a, const Unit* b) { return a->Number < b->Number; });
        SetUnits(std::move(units));
    } else {
        SetUnits(std::nullopt);
    }
    selectedUnit = nullptr;
    SelectionChanged();
}

void WarpManager::SetWarpSelection(const Guid& activityID, int unitNumber) {
    const Activity* activity = CourseExtensions::GetActivity(CourseManager::StudentCourse(), activityID);
    const auto entry = std::find_if(activities_.begin(), activities_.end(), [&](const auto& a) {
        return std::find(a->InstanceIDs.begin(), a->InstanceIDs.end(), activityID) != a->InstanceIDs.end();
    });
    // Both the course and the menu must know the activity. Fixed entries hold no IDs and so cannot
    // be selected this way.
    if (!activity || entry == activities_.end()) {
        engine::Debug::LogWarning("warp: no menu entry holds activity " + activityID.ToString(), this);
        ClearSelection();
        return;
    }
    // The order matters: SelectActivity clears the instance and SelectInstance clears the unit, so
    // the levels are set from the top down. onSelectionChanged is raised three times on this path,
    // and only the last time with the complete choice.
    SelectActivity(*entry);
    SelectInstance(activityID);
    const auto unit = std::find_if(activity->Units.begin(), activity->Units.end(),
                                   [&](const Unit& u) { return u.Number == unitNumber; });
    // A number that no unit has leaves the instance selected without a unit.
    selectedUnit = unit != activity->Units.end() ? &*unit : nullptr;
    SelectionChanged();
}

void WarpManager::ActivitySelected(const engine::reflect::Value& selected) {
    const engine::reflect::Value source = OverrideSourceOf(selected);
    std::shared_ptr<WarpActivity> entry;
    // The new pointer shares ownership with the record's data, so the entry lives on even if the
    // row or the menu list lets go of it.
    if (source.Kind() == engine::reflect::ValueKind::Record)
        if (void* p = source.InstancePointer(engine::reflect::TypeOf<WarpActivity>()))
            entry = std::shared_ptr<WarpActivity>(source.RecordData(), static_cast<WarpActivity*>(p));
    if (!entry) engine::Debug::LogWarning("warp: the selected row carries no menu entry", this);
    // Also runs without an entry, which clears the previous choice. An instance row without an ID,
    // in contrast, leaves the selection alone.
    SelectActivity(std::move(entry));
}

void WarpManager::ActivityInstanceSelected(const engine::reflect::Value& selected) {
    const engine::reflect::Value source = OverrideSourceOf(selected);
    if (source.Kind() != engine::reflect::ValueKind::Guid) {
        engine::Debug::LogWarning("warp: the selected row carries no activity ID", this);
        return;
    }
    SelectInstance(source.AsGuid());
}

void WarpManager::UnitSelected(const engine::reflect::Value& selected) {
    const engine::reflect::Value source = OverrideSourceOf(selected);
    // Cleared first, so a row that carries no Unit removes the choice instead of keeping the old
    // one.
    selectedUnit = nullptr;
    if (source.Kind() == engine::reflect::ValueKind::Record)
        selectedUnit = static_cast<const Unit*>(source.InstancePointer(engine::reflect::TypeOf<Unit>()));
    SelectionChanged();
}

// ---- texts ----

bool WarpManager::nonCourseActivity() const {
    if (!selectedActivity) return false;
    if (selectedActivity->InstanceIDs.empty()) return true;
    // A picked instance without units needs no unit either. The test of the ID matters: while a
    // course entry has no instance picked yet, units_ is unset as well, and the entry would
    // wrongly count as complete.
    return !selectedActivityID.IsEmpty() && (!units_ || units_->empty());
}

bool WarpManager::IsSelectionValid() const {
    return selectedActivity && (selectedUnit || nonCourseActivity());
}

std::string WarpManager::ComposeSummary() const {
    const std::string code = selectedActivity ? selectedActivity->InteractionCode : std::string();
    // Until an instance is picked, the code is the whole summary.
    if (selectedActivityID.IsEmpty()) return code;
    const auto location = CourseLocations.find(selectedActivityID);
    const Course* course = CourseManager::ActiveCourse();
    OptionalText d1, d2;
    // With a unit selected, the descriptions are asked for that unit, otherwise for the activity
    // as a whole.
    if (selectedUnit) {
        d1 = CourseExtensions::GetDescription1(course, selectedActivityID, selectedUnit->Number);
        d2 = CourseExtensions::GetDescription2(course, selectedActivityID, selectedUnit->Number);
    } else {
        d1 = CourseExtensions::GetDescription1(course, selectedActivityID);
        d2 = CourseExtensions::GetDescription2(course, selectedActivityID);
    }
    // Missing or unhelpful descriptions show as "--", so the summary of an instance keeps four
    // lines: code, location and two descriptions, for example "WordMatch", "2.3.1", "Animals",
    // "--".
    const auto shown = [&](const OptionalText& d) { return IsHelpfulDescription(d, code) ? *d : std::string("--"); };
    return code + "\n" + (location != CourseLocations.end() ? location->second : std::string()) + "\n" + shown(d1) +
           "\n" + shown(d2);
}

std::string WarpManager::GetInstanceDescription(const Guid& activityID) const {
    const auto location = CourseLocations.find(activityID);
    const auto description = InstanceDescriptions.find(activityID);
    // The dashes appear only when neither map knows the ID; if one does, the other part is simply
    // left out.
    if (location == CourseLocations.end() && description == InstanceDescriptions.end()) return "--";
    return (location != CourseLocations.end() ? location->second : std::string()) +
           (description != InstanceDescriptions.end() ? description->second : std::string());
}

// ---- launching ----

void WarpManager::WarpRequested() {
    // Comes before the checks, so in a developer build even a request that is then dropped calls
    // Lock.
    if (engine::Platform::Facts().developerBuild) AdminAccess::Instance()->Lock();
    if (!selectedActivity) return;
    // Applies the rule of IsSelectionValid: a unit goes out with its number, an entry that needs
    // none goes out as 0, and a course activity still waiting for its unit ends the request
    // without storing anything.
    int unitNumber = 0;
    if (selectedUnit)
        unitNumber = selectedUnit->Number;
    else if (!nonCourseActivity())
        return;
    // Stored before the event is raised, so the choice is remembered whatever the listeners do
    // next.
    const WarpSelection stored{selectedActivity->InteractionCode, selectedActivityID, unitNumber};
    engine::Preferences::SetString(LastWarpSelectionPref, stored.ToJson());
    engine::Preferences::Save();
    EventExtensions::SafeInvoke(onWarpRequested);
}

void WarpManager::WarpTo(const Guid& activityID, int unitNumber) {
    // If the activity is not found, this clears the selection, and WarpRequested then returns
    // without storing or raising anything.
    SetWarpSelection(activityID, unitNumber);
    WarpRequested();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::WarpManager) {
    using T = ZestLib::WarpManager;
    using engine::reflect::Value;
    // The selection is exposed through getters alone. Changes go through the listed methods, which
    // keep the summary and the event in step with it.
    type.Base<engine::Behaviour>()
        .Field("onSelectionChanged", &T::onSelectionChanged)
        .Field("onWarpRequested", &T::onWarpRequested)
        .Property("Activities", [](T& t) { return t.ActivitiesValue(); })
        .Property("ActivityInstances", [](T& t) { return t.ActivityInstancesValue(); })
        .Property("Units", [](T& t) { return t.UnitsValue(); })
        .Property("selectedActivity", [](T& t) { return t.selectedActivity; })
        .Property("selectedActivityID", [](T& t) { return t.selectedActivityID; })
        .Property("IsSelectionValid", [](T& t) { return t.IsSelectionValid(); })
        .Property("SelectionSummary", [](T& t) { return t.SelectionSummary(); })
        .Method("ActivitySelected", &T::ActivitySelected)
        .Method("ActivityInstanceSelected", &T::ActivityInstanceSelected)
        .Method("UnitSelected", &T::UnitSelected)
        .Method("GetInstanceDescription", &T::GetInstanceDescription)
        .Method("IsInstanceSelected", &T::IsInstanceSelected)
        .Method("WarpRequested", &T::WarpRequested)
        .Method("WarpTo", &T::WarpTo);
}
