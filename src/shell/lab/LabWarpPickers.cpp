/*
 * Builds three linked button lists from the student course and ends in a warp command for the lab.
 * Choosing an interaction code fills the section picker, choosing an activity there fills the unit
 * picker, and choosing a unit sends the command through LabManager. Each picker clears its own
 * children before it builds, so a new choice replaces the old buttons. The buttons carry the
 * choice onward: the first by its object name, the others in their Activity member. Those members
 * point into the course without owning it, so the course has to outlive the buttons.
 */
#include "shell/lab/LabWarpPickers.h"

#include "shell/lab/LabManager.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"

#include "foundation/extensions/StringExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/text/Text.h"
#include "engine/ui/Fitters.h"

#include <algorithm>

namespace ZestLib {

namespace {

/// A copy of the template under the parent, shown, with its first text set.
engine::SceneObject* NewButton(const engine::Ref<engine::SceneObject>& templateObject, engine::SceneObject* parent,
                               const std::string& text) {
    // Without a template no button is made; the callers test for null and go on with the next
    // entry.
    const engine::SceneObject* original = templateObject.Get();
    if (!original) return nullptr;
    engine::SceneObject* button = engine::Instantiate(original, parent);
    button->SetActive(true);
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    return button;
}

template <class T>
T* FindInScenes() {
    // Gives null both when no world is current and when the world holds no such object.
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<T>() : nullptr;
}

} // namespace

// ---- interaction codes ----

void LabWarpActivityPicker::Start() {
    course = CourseManager::StudentCourse();
    TransformExtensions::DestroyChildren(Owner());
    ConstructButtons();
}

void LabWarpActivityPicker::ConstructButtons() {
    TransformExtensions::DestroyChildren(Owner());
    if (!course) return;
    std::vector<std::string> codes;
    for (const Section& section : course->Sections) {
        // Activities of the teacher menu section add no codes here. A section without a
        // description is kept.
        if (section.Description && *section.Description == CourseExtensions::TeacherMenu) continue;
        for (const ZestLib::Activity& activity : section.Activities) {
            // Activities without a code share the empty string, so together they give one button.
            // The section picker maps them the same way and can therefore find them again.
            const std::string code = activity.InteractionCode.value_or(std::string());
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
    }
    std::stable_sort(codes.begin(), codes.end(), TransformExtensions::NameBefore);
    // Only the exact code "Review" goes; a longer code that merely contains the word stays.
    std::erase(codes, std::string("Review"));
    // The label shows the spaced text, but the object's name keeps the raw code.
    // LabWarpActivityButton::Selected passes that name on as the search key, so renaming the
    // object would break the match.
    for (const std::string& code : codes)
        if (engine::SceneObject* button = NewButton(activityButtonTemplate, Owner(), StringExtensions::AddSpacing(code)))
            button->SetName(code);
}

void LabWarpActivityButton::Start() {
    FindPickers();
}

// Runs at Start and again on each selection, so a picker that was not there at first is still
// found later. References that already resolve are kept.
void LabWarpActivityButton::FindPickers() {
    if (!sectionPicker.Get()) sectionPicker.Reset(FindInScenes<LabWarpSectionPicker>());
    if (!unitPicker.Get()) unitPicker.Reset(FindInScenes<LabWarpUnitPicker>());
}

void LabWarpActivityButton::Selected() {
    FindPickers();
    if (LabWarpSectionPicker* sections = sectionPicker.Get()) sections->ConstructButtons(Owner()->Name());
    // The units on show belong to the activity chosen before, so they are removed until a new one
    // is picked.
    if (LabWarpUnitPicker* units = unitPicker.Get()) TransformExtensions::DestroyChildren(units->Owner());
}

// ---- course instances ----

void LabWarpSectionPicker::Start() {
    // No buttons yet, as no code is chosen. ConstructButtons relies on the course set here: called
    // earlier, it only clears the children and keeps the name.
    course = CourseManager::StudentCourse();
    TransformExtensions::DestroyChildren(Owner());
}

void LabWarpSectionPicker::ConstructButtons(const std::string& sceneName) {
    TransformExtensions::DestroyChildren(Owner());
    _sceneName = sceneName;
    if (!course) return;
    engine::Debug::Log("Looking for valid scenes", this);
    int number = 0;
    for (const Section& section : course->Sections) {
        // Counts each section, with or without a match, so the label gives the real place in the
        // course. An activity in the third section with Sequence 2 and SubSequence 0 reads
        // "3.2.0".
        ++number;
        // Taken by reference because its address is stored on the button; the address of a loop
        // copy would dangle.
        for (const ZestLib::Activity& activity : section.Activities) {
            if (activity.InteractionCode.value_or(std::string()) != sceneName) continue;
            const std::string label = std::to_string(number) + "." + std::to_string(activity.Sequence) + "." +
                                      std::to_string(activity.SubSequence);
            if (engine::SceneObject* button = NewButton(sectionButtonTemplate, Owner(), label))
                if (auto* b = button->GetComponent<LabWarpSectionButton>()) b->Activity = &activity;
        }
    }
}

void LabWarpSectionButton::Start() {
    if (!unitPicker.Get()) unitPicker.Reset(FindInScenes<LabWarpUnitPicker>());
}

void LabWarpSectionButton::Selected() {
    if (!unitPicker.Get()) unitPicker.Reset(FindInScenes<LabWarpUnitPicker>());
    // With no activity set, the unit picker only clears its buttons.
    if (LabWarpUnitPicker* units = unitPicker.Get()) units->ConstructButtons(Activity);
}

// ---- units ----

void LabWarpUnitPicker::Start() {
    TransformExtensions::DestroyChildren(Owner());
    // An existing fitter is reused. Preferred vertical size lets the container's height follow the
    // number of unit buttons.
    auto* fitter = Owner()->GetComponent<engine::ContentSizeFitter>();
    if (!fitter) fitter = Owner()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
}

void LabWarpUnitPicker::ConstructButtons(const ZestLib::Activity* activity) {
    TransformExtensions::DestroyChildren(Owner());
    if (!activity) return;
    // The button gets the unit's own Number, not its position in the list, and that number later
    // goes into the command.
    for (const Unit& unit : activity->Units)
        if (engine::SceneObject* button = NewButton(unitButtonTemplate, Owner(), std::to_string(unit.Number)))
            if (auto* b = button->GetComponent<LabWarpUnitButton>()) b->Activity = ActivityUnit(activity, unit.Number);
}

void LabWarpUnitButton::Selected() {
    StartActivity();
}

void LabWarpUnitButton::StartActivity() {
    // A button that was never given an activity sends nothing.
    if (!Activity.Activity) return;
    // The command holds its own copies of the name, ID and unit number, so it does not depend on
    // the button once it is handed over.
    auto command = std::make_shared<WarpCommand>();
    command->ActivityName = Activity.Activity->InteractionCode.value_or(std::string());
    command->ActivityID = Activity.Activity->ID.ToGuid();
    command->UnitNumber = Activity.UnitNumber;
    LabManager::Instance()->SendActivityToLab(std::move(command));
}

} // namespace ZestLib

// The strings are the names by which the members are reached from outside C++, so renaming a
// member here does not require changing them. The course is not registered, as Start sets it.
ZS_REFLECT(ZestLib::LabWarpActivityPicker) {
    using T = ZestLib::LabWarpActivityPicker;
    type.Base<engine::Behaviour>().Field("activityButtonTemplate", &T::activityButtonTemplate).Method("ConstructButtons", &T::ConstructButtons);
}
ZS_REFLECT(ZestLib::LabWarpActivityButton) {
    using T = ZestLib::LabWarpActivityButton;
    type.Base<engine::Behaviour>().Method("Selected", &T::Selected);
}
ZS_REFLECT(ZestLib::LabWarpSectionPicker) {
    using T = ZestLib::LabWarpSectionPicker;
    type.Base<engine::Behaviour>().Field("sectionButtonTemplate", &T::sectionButtonTemplate).Field("_sceneName", &T::_sceneName);
}
ZS_REFLECT(ZestLib::LabWarpSectionButton) {
    using T = ZestLib::LabWarpSectionButton;
    type.Base<engine::Behaviour>().Method("Selected", &T::Selected);
}
ZS_REFLECT(ZestLib::LabWarpUnitPicker) {
    using T = ZestLib::LabWarpUnitPicker;
    type.Base<engine::Behaviour>().Field("unitButtonTemplate", &T::unitButtonTemplate);
}
ZS_REFLECT(ZestLib::LabWarpUnitButton) {
    using T = ZestLib::LabWarpUnitButton;
    type.Base<engine::Behaviour>().Method("Selected", &T::Selected).Method("StartActivity", &T::StartActivity);
}
