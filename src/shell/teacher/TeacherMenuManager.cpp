/*
 * Fills the menu's three columns from the student course and launches the item picked. Start makes
 * the units and their buttons; a unit click lists its sections, an opened section lists its items,
 * and an item click leads to LaunchActivity, which opens a web address or raises activityLaunched.
 * The static selection and column heights outlive the manager object, so a new one can reopen at
 * the same place. The section refresh opens the section named in lastselectedSectionName, so that
 * name has to be set before it runs.
 */
#include "shell/teacher/TeacherMenuManager.h"

#include "shell/teacher/MenuButtons.h"

#include "widgets/pause/PauseInfo.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseUtility.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/region/RegionManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace ZestLib {

using TMSection = Tessel::TeacherMenu::Section;
using TMUnit = Tessel::TeacherMenu::Unit;

namespace {

// Reads the static selection, so the pause overlay gets an answer even when no manager object
// exists; nothing is returned until a unit is picked.
std::optional<int> SelectedUnitNumber() {
    const auto& unit = TeacherMenuManager::selectedUnit;
    return unit ? std::optional<int>(unit->Number) : std::nullopt;
}
// The pause overlay, a level below, shows the menu's unit through this hook.
const bool pauseHooked = (PauseInfo::SetTeacherMenuUnitHook(&SelectedUnitNumber), true);

// Works on the world position and keeps x and z. It is the counterpart of WorldY, so a height read
// at launch can be put back unchanged.
void MoveY(engine::SceneObject* o, float y) {
    if (!o) return;
    engine::Vector3 p = o->GetTransform()->Position();
    p.y = y;
    o->GetTransform()->SetPosition(p);
}

float WorldY(const engine::SceneObject* o) { return o ? o->GetTransform()->Position().y : 0; }

} // namespace

// Only the static state is cleared; an existing manager keeps its selectedActivity and
// lastselectedSectionName.
void TeacherMenuManager::ResetSelection() {
    selectedUnit.reset();
    selectedSection.reset();
    lastUnitPosition = lastSectionPosition = 0;
}

Guid TeacherMenuManager::ActivityID() const {
    if (!selectedActivity) return Guid{};
    return GuidUtility::TryParse(selectedActivity->ActivityGuidOrURL()).value_or(Guid{});
}

int TeacherMenuManager::UnitNumber() const { return selectedActivity ? selectedActivity->UnitNumber() : 0; }

// Unit 3 gives the docs address followed by /LessonPlans/K9-MWP/Unit3LessonActivities.pdf; the
// number is not padded here, unlike on the unit buttons.
std::string TeacherMenuManager::LessonPlanURL(int unitNumber) {
    return RegionManager::DocsURL() + "/LessonPlans/" + CourseCode + "/Unit" + std::to_string(unitNumber) +
           "LessonActivities.pdf";
}

// Collects the listed activities of the unit without duplicates, groups them by section name,
// sorts each group, adds the lesson plan and finally sorts the sections. Without a course the
// result is still one Resources section holding the lesson plan.
std::vector<std::shared_ptr<TMSection>> TeacherMenuManager::GetSections(int unitNumber) {
    const Course* course = CourseManager::StudentCourse();
    // Points into the course's own activities, so the course must stay unchanged until the items
    // are made.
    std::vector<const Activity*> listed;
    std::unordered_set<std::string> seen;
    if (course)
        for (const auto& section : course->Sections)
            for (const auto& activity : section.Activities) {
                // Comes first because the lines below dereference TeacherMenuSection and rely on
                // this test.
                if (!LaunchableTexts::IsListed(activity.TeacherMenuSection)) continue;
                if (std::none_of(activity.Units.begin(), activity.Units.end(),
                                 [&](const ZestLib::Unit& u) { return u.Number == unitNumber; }))
                    continue;
                // The three joined with a separator no code or name holds, so "a"+"bc" never meets "ab"+"c".
                const std::string key = activity.ToString() + '\x1f' + *activity.TeacherMenuSection + '\x1f' +
                                        std::to_string(activity.TeacherMenuActivityOrder);
                // insert reports false for a key already present, so the first of several equal
                // entries is kept.
                if (seen.insert(key).second) listed.push_back(&activity);
            }

    std::vector<std::shared_ptr<TMSection>> sections;
    // groups[i] holds the activities of sections[i]. Both lists must grow together, as the
    // position in one is used as the index into the other.
    std::vector<std::vector<const Activity*>> groups;
    for (const Activity* a : listed) {
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const auto& s) { return s->Name == *a->TeacherMenuSection; });
        if (it == sections.end()) {
            sections.push_back(std::make_shared<TMSection>(TMSection{*a->TeacherMenuSection, {}}));
            groups.emplace_back();
            // push_back may have moved the storage, so the iterator is taken anew.
            it = sections.end() - 1;
        }
        groups[static_cast<std::size_t>(it - sections.begin())].push_back(a);
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto& group = groups[i];
        // Stable, so activities with the same order number keep the order they have in the course.
        // Orders 2, 1, 2 become 1, then the two 2s as they stood.
        std::stable_sort(group.begin(), group.end(), [](const Activity* x, const Activity* y) {
            return x->TeacherMenuActivityOrder < y->TeacherMenuActivityOrder;
        });
        for (const Activity* a : group)
            sections[i]->Activities.push_back(std::make_shared<Tessel::TeacherMenu::Activity>(
                a->ID.ToGuid().ToString(), unitNumber, a->TeacherMenuActivityOrder));
    }

    // The lesson plan is added after the groups are sorted, so it stands last in Resources
    // whatever the other order numbers are.
    auto resources = std::find_if(sections.begin(), sections.end(), [](const auto& s) { return s->Name == "Resources"; });
    if (resources == sections.end()) {
        sections.push_back(std::make_shared<TMSection>(TMSection{"Resources", {}}));
        resources = sections.end() - 1;
    }
    (*resources)->Activities.push_back(
        std::make_shared<Tessel::TeacherMenu::Activity>(LessonPlanURL(unitNumber), unitNumber, LessonPlanOrder));

    // Static, so that the reference below has an empty list to bind to when there is no course.
    static const std::vector<MenuSection> none;
    const auto& orders = course ? course->TeacherMenuSections : none;
    // Sections with equal order keep the sequence in which they were first met.
    std::stable_sort(sections.begin(), sections.end(), [&](const auto& x, const auto& y) {
        return MenuSection::OrderOf(orders, x->Name) < MenuSection::OrderOf(orders, y->Name);
    });
    return sections;
}

// A unit kept from an earlier visit means the menu is being reopened, so the splash screen is
// hidden. It is looked up from the owner's parent; with no parent or no such child nothing
// happens.
void TeacherMenuManager::Awake() {
    if (!selectedUnit) return;
    engine::SceneObject* parent = Owner()->Parent();
    if (engine::SceneObject* splash = parent ? parent->Find(SplashPath) : nullptr) splash->SetActive(false);
}

void TeacherMenuManager::Start() {
    units_.clear();
    for (int number : CourseExtensions::GetUnitList(CourseManager::StudentCourse()))
        units_.push_back(std::make_shared<TMUnit>(number));
    InitUnitContent(units_);
}

void TeacherMenuManager::InitUnitContent(const std::vector<std::shared_ptr<TMUnit>>& unitList) {
    // Copies of the earlier selection, because the loop replaces selectedUnit with the newly made
    // object.
    const std::shared_ptr<TMUnit> reopen = selectedUnit;
    const std::shared_ptr<TMSection> reopenSection = selectedSection;
    for (const auto& unit : unitList) {
        // The index equals the present number of children, so each unit gets a new button behind
        // those already in the column.
        engine::SceneObject* button = MenuButtons::ReuseOrMake(unitContent.Get(),
                                                               unitContent ? static_cast<int>(unitContent->Children().size()) : 0,
                                                               unitButtonTemplete.Get());
        if (!button) {
            engine::Debug::LogError("The teacher menu needs its unit column and unit button template.", this);
            return;
        }
        MenuButtons::MarkName(button);
        char number[16];
        // Pads to two digits: unit 3 shows 03 and unit 12 shows 12.
        std::snprintf(number, sizeof number, "%02d", unit->Number);
        MenuButtons::SetText(button, "Text", number);
        // The listener keeps a Ref and resolves it at the click, instead of holding a raw pointer
        // to the button.
        engine::Ref<engine::SceneObject> ref(button);
        MenuButtons::ReplaceClick(button, this, [this, ref, unit] {
            selectedUnit = unit;
            OnClickUnitButtton(ref.Get(), unit);
        });
        // Compared by number, since Start makes new Unit objects and the kept pointer would not
        // equal any of them.
        if (reopen && reopen->Number == unit->Number) {
            // Must be set before the click handler runs, which opens the section of this name. An
            // empty name opens the first section.
            lastselectedSectionName = reopenSection ? reopenSection->Name : std::string();
            selectedUnit = unit;
            OnClickUnitButtton(button, unit);
        }
    }
    // Done after the loop, when the reopened unit's section buttons are in place.
    if (reopen && reopenSection) {
        MoveY(unitContent.Get(), lastUnitPosition);
        MoveY(sectionContent.Get(), lastSectionPosition);
    }
}

void TeacherMenuManager::OnClickUnitButtton(engine::SceneObject* button, const std::shared_ptr<TMUnit>& unit) {
    lastSelectedUnitGO = button;
    if (unit) RefreshSectionMenu(unit->Sections());
}

// Fills the section column and then opens one section: the first when no name is remembered,
// otherwise the first whose name matches. If none matches, no section is opened.
void TeacherMenuManager::RefreshSectionMenu(const std::vector<std::shared_ptr<TMSection>>& sectionList) {
    lastselectedSectionGO = nullptr;
    engine::SceneObject* column = sectionContent.Get();
    engine::SceneObject* chosenButton = nullptr;
    std::shared_ptr<TMSection> chosen;
    int i = 0;
    for (const auto& section : sectionList) {
        engine::SceneObject* button = MenuButtons::ReuseOrMake(column, i++, sectionButtonTemplete.Get());
        if (!button) {
            engine::Debug::LogError("The teacher menu needs its section column and section button template.", this);
            return;
        }
        MenuButtons::MarkName(button);
        MenuButtons::SetText(button, "Text", section->Name);
        engine::Ref<engine::SceneObject> ref(button);
        MenuButtons::ReplaceClick(button, this, [this, ref, section] {
            selectedSection = section;
            OnClickSectionButton(ref.Get(), section);
        });
        // With an empty name this is true only while nothing is chosen yet, which picks the first
        // section.
        const bool wanted = lastselectedSectionName.empty() ? !chosen : section->Name == lastselectedSectionName;
        if (wanted && !chosen) {
            chosen = section;
            chosenButton = button;
        }
    }
    // i is now the number of buttons in use: with three sections and five children, the children
    // at 3 and 4 are deactivated.
    MenuButtons::DeactivateFrom(column, i);
    // Opened only after the loop, because the handler writes lastselectedSectionName, which the
    // loop compares against.
    if (chosen) OnClickSectionButton(chosenButton, chosen);
}

void TeacherMenuManager::OnClickSectionButton(engine::SceneObject* button, const std::shared_ptr<TMSection>& section) {
    if (!section) return;
    RefreshActivityContent(section->Activities);
    lastselectedSectionGO = button;
    // Remembered so that another unit opens at its section of the same name.
    lastselectedSectionName = section->Name;
}

// Buttons are reused, so every look that depends on the item is set in both cases; otherwise a
// button that last showed a coming-soon item would stay grey for a normal one.
void TeacherMenuManager::RefreshActivityContent(const std::vector<std::shared_ptr<ILaunchable>>& activityList) {
    if (engine::SceneObject* scroll = ActivityScroll.Get(); scroll && !scroll->ActiveSelf()) scroll->SetActive(true);
    engine::SceneObject* column = activityContent.Get();
    int i = 0;
    for (const auto& item : activityList) {
        engine::SceneObject* button = MenuButtons::ReuseOrMake(column, i++, activityButtonTemplete.Get());
        if (!button) {
            engine::Debug::LogError("The teacher menu needs its item column and item button template.", this);
            return;
        }
        MenuButtons::MarkName(button);
        MenuButtons::SetText(button, "Description2Text", item->Description2());
        MenuButtons::SetText(button, "Description1Text", item->Description1());
        const bool comingSoon = item->ThumbnailName() == ComingSoon;
        const engine::Color textColor = comingSoon ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(0, 0, 0, 1);
        for (const char* path : {"Description2Text", "Description1Text"})
            if (engine::SceneObject* o = button->Find(path))
                if (auto* text = o->GetComponent<engine::Text>()) text->SetColor(textColor);
        if (auto* press = button->GetComponent<engine::Button>()) {
            engine::ColorBlock colors = press->Colors();
            colors.highlightedColor = comingSoon ? engine::Color(159 / 255.f, 223 / 255.f, 1, 1)
                                                 : engine::Color(1, 213 / 255.f, 34 / 255.f, 1);
            colors.pressedColor = comingSoon ? engine::Color(159 / 255.f, 223 / 255.f, 1, 1)
                                             : engine::Color(224 / 255.f, 189 / 255.f, 0, 1);
            press->SetColors(colors);
        }
        MenuButtons::ShowPicture(button, "Thumbnail/Image", item->ThumbnailName());
        // The listener shares ownership of the item, which therefore lives as long as the button
        // can be clicked. A coming-soon item becomes the selection but is not launched.
        MenuButtons::ReplaceClick(button, this, [this, item, comingSoon] {
            selectedActivity = item;
            if (!comingSoon) LaunchActivity();
        });
    }
    MenuButtons::DeactivateFrom(column, i);
}

// The item's text is either an address or an activity GUID. An address ends here, opened or
// refused, without raising activityLaunched; a GUID must be found in the course before anything is
// launched.
void TeacherMenuManager::LaunchActivity() {
    if (!selectedActivity || selectedActivity->ActivityGuidOrURL().empty()) return;
    // Saved ahead of both routes, so that the menu can be put back at these heights when it is
    // built again.
    lastUnitPosition = WorldY(unitContent.Get());
    lastSectionPosition = WorldY(sectionContent.Get());
    const std::string& text = selectedActivity->ActivityGuidOrURL();
    if (LaunchableTexts::IsAddress(text)) {
        if (LaunchableTexts::IsWebAddress(text))
            engine::Platform::OpenUrl(text);
        else
            engine::Debug::LogWarning("Only http and https lesson plans are opened.", this);
        return;
    }
    // The columns come from the student course but the lookup uses the active one, so a listed
    // item may be missing here. In that case the earlier code and arguments stay as they were.
    const auto [activity, unit] = LaunchableTexts::Find(CourseManager::ActiveCourse(), text, selectedActivity->UnitNumber());
    if (!unit) {
        engine::Debug::LogWarning("Activity " + text + " unit " + std::to_string(selectedActivity->UnitNumber()) +
                                      " is not in the active course; nothing is launched.",
                                  this);
        return;
    }
    // Code and arguments are set before the event, since its listeners may read them, as
    // MenuLaunch does with the code.
    currentInteractionCode = activity->ToString();
    currentArgs = CourseUtility::ArgumentsToString(CourseUtility::TokenFromArguments(unit->Arguments)).value_or("");
    EventExtensions::SafeInvoke(activityLaunched);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TeacherMenuManager) {
    using T = ZestLib::TeacherMenuManager;
    // selectedActivity and the static selection are not registered, so they can be reached from
    // code only.
    type.Base<engine::Behaviour>()
        .Field("ActivityScroll", &T::ActivityScroll)
        .Field("unitContent", &T::unitContent)
        .Field("sectionContent", &T::sectionContent)
        .Field("activityContent", &T::activityContent)
        .Field("unitButtonTemplete", &T::unitButtonTemplete)
        .Field("sectionButtonTemplete", &T::sectionButtonTemplete)
        .Field("activityButtonTemplete", &T::activityButtonTemplete)
        .Field("activityLaunched", &T::activityLaunched)
        .Field("lastSelectedUnitGO", &T::lastSelectedUnitGO)
        .Field("lastselectedSectionGO", &T::lastselectedSectionGO)
        .Field("lastselectedSectionName", &T::lastselectedSectionName)
        .Field("currentInteractionCode", &T::currentInteractionCode)
        .Field("currentArgs", &T::currentArgs)
        .Property("ActivityID", &T::ActivityID)
        .Property("UnitNumber", &T::UnitNumber)
        .Method("LaunchActivity", &T::LaunchActivity);
}
