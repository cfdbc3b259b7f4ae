/*
 * Builds the review screen and launches activities from it. Start creates the unit buttons and
 * opens those already reached; choosing one runs RefreshSession, which groups the unit's
 * activities with BuildSections and has RefreshActivity fill one row per section. Pressing an
 * activity stores it in selectedActivity and calls LaunchActivity, which publishes the launch data
 * and raises activityLaunched. Refreshing and launching both edit the marks in the shared progress
 * entries, found through Entry.
 */
#include "shell/review/ReviewMode.h"

#include "shell/teacher/MenuButtons.h"

#include "scripting/statemachine/Timer.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/SvgImage.h"

#include <algorithm>
#include <stdexcept>

namespace Tessel::ReviewMode {

using namespace ZestLib;
namespace MB = ZestLib::MenuButtons;

// Position gives the number: entry 0 labels button 1. The length also sets how many unit buttons
// Start creates, so reordering or resizing the list changes the screen.
const std::array<const char*, 24> ReviewMode::Themes = {
    "Baby Animals",   "Food",          "Bookstore",      "Sports",          "Go to the Zoo",  "Zoo Animals",
    "Favorite Animal", "Favorite Sport", "Snack Time",    "At the Store",    "Counting to 15", "Go to the Beach",
    "At the Beach",   "Counting to 20", "Helping",        "Go to the Park",  "Friends",        "Summer Clothes",
    "Winter Clothes", "Garden",        "My and Your",    "School Project",  "Birthday",       "Grandma's Magic"};

namespace {

// Sizes are compared first because this form of std::equal would read past a shorter b. The casts
// matter too: std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void SetTextOf(engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* t = ref.Get()) t->SetText(std::move(text));
}

} // namespace

// Walks the student course in order, keeps the activities that are listed for review and belong to
// the unit, and collects them under their section name. Without a course the result is empty.
std::vector<Section> ReviewMode::BuildSections(int unitNumber) {
    const Course* course = CourseManager::StudentCourse();
    std::vector<Section> sections;
    if (!course) return sections;
    for (const auto& section : course->Sections)
        for (const auto& activity : section.Activities) {
            // The dereferences of ReviewMenuSection below rely on this filter.
            if (!LaunchableTexts::IsListed(activity.ReviewMenuSection)) continue;
            if (std::none_of(activity.Units.begin(), activity.Units.end(),
                             [&](const ZestLib::Unit& u) { return u.Number == unitNumber; }))
                continue;
            auto it = std::find_if(sections.begin(), sections.end(),
                                   [&](const Section& s) { return s.Name == *activity.ReviewMenuSection; });
            if (it == sections.end()) {
                sections.push_back(Section{*activity.ReviewMenuSection, {}});
                // push_back may move the vector's storage, so the iterator is taken afresh.
                it = sections.end() - 1;
            }
            // Carries the requested unit, since an activity can belong to several and its progress
            // is looked up by activity and unit together.
            it->Activities.push_back(std::make_shared<Activity>(activity.ID.ToGuid().ToString(), unitNumber));
        }
    // Orders the sections by the course's own menu list; the stable sort leaves sections of equal
    // rank in the order they were first met.
    std::stable_sort(sections.begin(), sections.end(), [&](const Section& x, const Section& y) {
        return MenuSection::OrderOf(course->ReviewMenuSections, x.Name) <
               MenuSection::OrderOf(course->ReviewMenuSections, y.Name);
    });
    return sections;
}

// Creates one button per theme, then unlocks the units reached, locks the remaining ones and
// finally reopens a unit chosen earlier.
void ReviewMode::Start() {
    const Course* course = CourseManager::ActiveCourse();
    const int currentUnit = ProgressManager::GetCurrentUnit();
    const std::vector<int> units = CourseExtensions::GetUnitList(course);
    engine::SceneObject* content = unitContent.Get();
    const engine::SceneObject* templ = reviewUnitButtonTemplate.Get();
    if (!content || !templ) {
        engine::Debug::LogError("Review mode needs its unit container and unit button template.", this);
        return;
    }
    for (std::size_t n = 1; n <= Themes.size(); ++n) {
        engine::SceneObject* button = engine::Instantiate(templ, content);
        // Needed for the collection below, which takes active children only; an inactive template
        // lying in the same container is thereby left out.
        button->SetActive(true);
        if (auto* unitButton = button->GetComponent<UnitButton>()) {
            SetTextOf(unitButton->theme, Themes[n - 1]);
            SetTextOf(unitButton->unitNumber, std::to_string(n));
            const std::string picture = "ReviewModeUnitButtons/" + std::to_string(n);
            // With no picture for this number, the image keeps what the template gave it.
            if (engine::SvgImage* image = unitButton->buttonImage.Get();
                image && engine::Resources::Exists(picture, "vectorsprites"))
                image->SetSprite(engine::Resources::Load<engine::VectorSprite>(picture));
        }
    }
    reviewUnitButtons.clear();
    for (const auto& child : content->Children())
        if (child->ActiveSelf()) reviewUnitButtons.emplace_back(child.get());

    // Negative progress becomes 0 before the unsigned cast, which would otherwise turn it into a
    // huge count. With current unit 5, 30 units and 24 buttons, 5 open; with current unit 28, 24
    // do.
    const std::size_t open = std::min({static_cast<std::size_t>(std::max(currentUnit, 0)), units.size(),
                                       reviewUnitButtons.size()});
    for (std::size_t i = 0; i < open; ++i) {
        // The number comes from the course's unit list but the theme from the position, so the two
        // match only while the list runs 1, 2, 3 and so on.
        Unit unit{units[i], i < Themes.size() ? Themes[i] : ""};
        items.push_back(unit);
        engine::SceneObject* button = reviewUnitButtons[i].Get();
        if (auto* press = button->GetComponent<engine::Button>()) press->SetInteractable(true);
        if (engine::SceneObject* mask = button->Find("Mask")) mask->SetActive(false);
        // Captures unit by value, because the local is gone by the time the button is pressed.
        MB::ReplaceClick(button, this, [this, unit] { ChooseUnit(unit); });
    }
    // Units that exist but are not yet reached. Buttons beyond the unit list are not touched and
    // stay as instantiated.
    for (std::size_t i = open; i < std::min(units.size(), reviewUnitButtons.size()); ++i) {
        engine::SceneObject* button = reviewUnitButtons[i].Get();
        if (auto* press = button->GetComponent<engine::Button>()) press->SetInteractable(false);
        if (engine::SceneObject* mask = button->Find("Mask")) mask->SetActive(true);
    }
    // selectedUnit is static and so outlives this screen object; a new one returns to the same
    // unit unless ResetSelected was called in between.
    if (selectedUnit) {
        const Unit again = *selectedUnit;
        SetTextOf(titleContent, std::to_string(again.Number) + ": " + again.ThumbnailName);
        RefreshSession(again);
        EventExtensions::SafeInvoke(onUnitClick);
    }
}

// The rows are refreshed before onUnitClick is raised, so its listeners already find this unit's
// MissingActivities.
void ReviewMode::ChooseUnit(const Unit& unit) {
    selectedUnit = unit;
    SetTextOf(titleContent, std::to_string(unit.Number) + ": " + unit.ThumbnailName);
    RefreshSession(unit);
    EventExtensions::SafeInvoke(onUnitClick);
}

// Returns a pointer into the progress list itself: callers change marks in place, and should not
// hold it across changes to that list.
StudentSessionActivity* ReviewMode::Entry(const std::string& activityGuid, int unit) const {
    StudentSessionProgress* progress = ProgressManager::GetProgress();
    if (!progress) return nullptr;
    for (auto& entry : progress->Activities)
        if (entry.UnitNumber == unit && entry.ActivityID.ToString() == activityGuid) return &entry;
    return nullptr;
}

// Rebuilds the rows for one unit and gathers anew the buttons whose activities are marked Missing.
void ReviewMode::RefreshSession(const Unit& unit) {
    _missingActivities.clear();
    const std::vector<Section> sections = BuildSections(unit.Number);
    if (engine::SceneObject* templ = activityTemplate.Get()) {
        if (!baseScale_) baseScale_ = templ->GetTransform()->LocalScale();
        // Fewer sections, larger buttons; the base is kept so refreshes never compound.
        const float factor = sections.empty() ? 1.f : static_cast<float>(kRowsAtBaseScale) / static_cast<float>(sections.size());
        // Set before RefreshActivity clones the template. Three sections give 6 / 3 = 2 times the
        // base scale, twelve give half.
        templ->GetTransform()->SetLocalScale(*baseScale_ * factor);
    }
    // A missing row, container or template ends the filling and is logged; rows already filled
    // remain, and the new activities found so far are still handled below.
    try {
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (i >= sessionItems.size() || !sessionItems[i].Get())
                throw std::out_of_range("The unit has more review sections (" + std::to_string(sections.size()) +
                                        ") than the screen has rows (" + std::to_string(sessionItems.size()) + ").");
            SessionItem* row = sessionItems[i].Get();
            row->ChangeThemeName(sections[i].Name);
            row->Owner()->SetActive(true);
            RefreshActivity(sections[i].Activities, row->activityContent.Get());
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what(), this);
    }
    // RefreshActivity has by now turned these marks to Ready, so one Changed call covers them all.
    // In a demo session the marks were left alone and there is nothing to report.
    if (!_missingActivities.empty()) {
        if (engine::SceneObject* start = newIconStart.Get()) start->SetActive(true);
        if (!StudentSessionManager::IsDemoSession())
            if (StudentSessionManager* sessions = StudentSessionManager::Instance()) sessions->Changed();
    }
}

// Fills the container's buttons in order, reusing existing children before cloning the template.
// Its exceptions are caught in RefreshSession.
void ReviewMode::RefreshActivity(const std::vector<std::shared_ptr<ILaunchable>>& activities, engine::SceneObject* container) {
    if (!container) throw std::invalid_argument("A review row has no activity container.");
    const bool demo = StudentSessionManager::IsDemoSession();
    int i = 0;
    for (const auto& item : activities) {
        engine::SceneObject* button = nullptr;
        if (i < static_cast<int>(container->Children().size())) {
            button = container->Children()[static_cast<std::size_t>(i)].get();
            button->SetActive(true);
            // A reused button may still show the badge of the activity it held before, so the
            // badge and its timer are switched off until the mark is read. The child names are
            // lookup keys and must match the scene's spelling.
            if (engine::SceneObject* idle = button->Find("NewIcon/Idel"))
                if (auto* timer = idle->GetComponent<Timer>()) timer->SetEnabled(false);
            if (engine::SceneObject* icon = button->Find("NewIcon")) icon->SetActive(false);
        } else {
            const engine::SceneObject* templ = activityTemplate.Get();
            if (!templ) throw std::invalid_argument("Review mode has no activity template.");
            button = engine::Instantiate(templ, container);
            button->SetActive(true);
        }
        ++i;
        button->SetName(item->ActivityGuidOrURL());
        MB::ShowPicture(button, "Image", item->ThumbnailName());
        if (engine::SceneObject* textBg = button->Find("TextBg")) {
            textBg->SetActive(false);
            // Subhead belongs to Activity and is not one of its ILaunchable overrides, hence the
            // cast; other items simply show no text.
            const auto* reviewItem = dynamic_cast<const Activity*>(item.get());
            if (reviewItem && !reviewItem->Subhead().empty()) {
                MB::SetText(textBg, "Text", reviewItem->Subhead());
                textBg->SetActive(true);
            }
        }
        auto* press = button->GetComponent<engine::Button>();
        StudentSessionActivity* entry = Entry(item->ActivityGuidOrURL(), item->UnitNumber());
        if (entry) {
            // A reference to the entry's own string: after the assignment below it reads Ready,
            // though the branch has been chosen by then.
            const std::string& mark = entry->SubResultCode;
            if (EqualsIgnoringCase(mark, Missing)) {
                // Missing is consumed by the first showing. The button joins the newly available
                // ones now and gets the plain badge of the Ready branch at the next refresh. A
                // demo session keeps the mark, so there it counts as new each time.
                if (!demo) entry->SubResultCode = Ready;
                const int position = button->GetSiblingIndex();
                if (position >= 4) {
                    engine::Vector3 p = container->GetTransform()->Position();
                    // Position 4 moves the container by 3 * -3.2 = -9.6 in x, position 5 by -12.8,
                    // added to wherever it stands.
                    p.x += static_cast<float>(position - 1) * -3.2f;
                    container->GetTransform()->SetPosition(p);
                }
                _missingActivities.emplace_back(button);
            } else if (EqualsIgnoringCase(mark, Ready)) {
                if (engine::SceneObject* badge = button->Find("NewIdel"))
                    if (engine::SceneObject* parent = badge->Parent()) parent->SetActive(true);
            } else if (!mark.empty() && !EqualsIgnoringCase(mark, Played)) {
                // An unknown mark is only reported; the activity can still be played.
                engine::Debug::LogWarning("other dirty data of subResultCode:" + mark, this);
            }
            // Having a progress entry, whatever its mark, is what makes an activity playable.
            if (press) press->SetInteractable(true);
        } else if (press) {
            press->SetInteractable(false);
        }
        // Captures the shared pointer by value, which keeps the item alive after RefreshSession's
        // local sections are destroyed.
        MB::ReplaceClick(button, this, [this, item] {
            selectedActivity = item;
            LaunchActivity();
        });
    }
    // i now counts the filled buttons. With three activities in a row that held five, children 3
    // and 4 are left over from the earlier unit.
    MB::DeactivateFrom(container, i);
}

// Looks the selected activity up in the student course, publishes its code, arguments and IDs, and
// then marks it as played.
void ReviewMode::LaunchActivity() {
    if (!selectedActivity) return;
    const std::string& text = selectedActivity->ActivityGuidOrURL();
    const auto [activity, unit] = LaunchableTexts::Find(CourseManager::StudentCourse(), text, selectedActivity->UnitNumber());
    if (!unit) {
        engine::Debug::LogWarning("Activity " + text + " unit " + std::to_string(selectedActivity->UnitNumber()) +
                                      " is not in the student course; nothing is launched.",
                                  this);
        return;
    }
    currentInteractionCode = activity->ToString();
    currentArgs = unit->Arguments;
    activityID = activity->ID.ToGuid();
    unitNumber = unit->Number;
    // Raised after the four fields above are set, because listeners may read them.
    EventExtensions::SafeInvoke(activityLaunched);
    if (StudentSessionManager::IsDemoSession() || !selectedUnit) return;
    StudentSessionActivity* entry = Entry(text, selectedUnit->Number);
    // An activity already marked Played is skipped, so playing it again does not report another
    // change.
    if (entry && entry->SubResultCode != Played) {
        entry->SubResultCode = Played;
        if (StudentSessionManager* sessions = StudentSessionManager::Instance()) sessions->Changed();
    }
}

// Handles the whole list from the last refresh, not just its first button. Buttons without a
// "NewPlay" child are passed over; for the others, that child's parent is the badge to show and
// move.
void ReviewMode::PlayFirstMissingAnimation(engine::SceneObject* StartPosition) {
    if (!StartPosition) return;
    for (const auto& ref : _missingActivities) {
        engine::SceneObject* button = ref.Get();
        engine::SceneObject* play = button ? button->Find("NewPlay") : nullptr;
        engine::SceneObject* badge = play ? play->Parent() : nullptr;
        if (!badge) continue;
        badge->SetActive(true);
        // The badge keeps its place among the buttons' parents' space; it lands where it stood.
        badge->GetTransform()->SetParent(StartPosition->Parent() ? StartPosition->Parent()->GetTransform() : nullptr, true);
    }
}

void ReviewMode::InitScrollBars() {
    for (auto& ref : sessionItems) {
        SessionItem* row = ref.Get();
        engine::SceneObject* content = row ? row->activityContent.Get() : nullptr;
        if (!content) continue;
        engine::Vector3 p = content->GetTransform()->LocalPosition();
        // Anything left of 0.01 snaps to 0, including the negative offsets that RefreshActivity's
        // shift can leave; a row at 0.5 stays put.
        if (p.x < 0.01f) {
            p.x = 0;
            content->GetTransform()->SetLocalPosition(p);
        }
    }
}

} // namespace Tessel::ReviewMode

// Scenes and scripts reach these members by the quoted names, so renaming one breaks its users.
// activityID is offered as text and without a setter.
ZS_REFLECT(Tessel::ReviewMode::ReviewMode) {
    using T = Tessel::ReviewMode::ReviewMode;
    type.Base<engine::Behaviour>()
        .Field("titleContent", &T::titleContent)
        .Field("sessionItems", &T::sessionItems)
        .Field("activityTemplate", &T::activityTemplate)
        .Field("unitContent", &T::unitContent)
        .Field("reviewUnitButtonTemplate", &T::reviewUnitButtonTemplate)
        .Field("newIconStart", &T::newIconStart)
        .Field("activityLaunched", &T::activityLaunched)
        .Field("onUnitClick", &T::onUnitClick)
        .Field("unitNumber", &T::unitNumber)
        .Field("currentInteractionCode", &T::currentInteractionCode)
        .Property("activityID", [](T& t) { return t.activityID.ToString(); })
        .Method("PlayFirstMissingAnimation", &T::PlayFirstMissingAnimation)
        .Method("InitScrollBars", &T::InitScrollBars)
        .Method("ResetSelected", &T::ResetSelected)
        .Method("LaunchActivity", &T::LaunchActivity);
}
