/*
 * Answers questions about a loaded course: which activities a unit has, what is finished, what to
 * play and which text or picture to show. Searches walk sections, activities and units in list
 * order and return pointers into the course, so the course must outlive the results. Progress
 * questions come down to whether one activity has a finished entry for one unit. Display texts
 * fall back from the unit to the activity, its interaction and finally the interaction code. The
 * teacher menu is left out only where a walk starts from StudentSections.
 */
#include "learning/course/CourseExtensions.h"

#include "engine/core/Random.h"
#include "foundation/extensions/JsonExtensions.h"
#include "foundation/extensions/StringExtensions.h"
#include "learning/wire/WireText.h"

#include <algorithm>

namespace ZestLib {

namespace {

// A section without a description counts as a student section; only the exact teacher menu text
// excludes one.
bool IsStudentSection(const Section& s) { return !s.Description || *s.Description != CourseExtensions::TeacherMenu; }

bool HasUnit(const Activity& a, int unitNumber) {
    return std::any_of(a.Units.begin(), a.Units.end(), [unitNumber](const Unit& u) { return u.Number == unitNumber; });
}

// Null is how UnitLine and GetThumbnailName learn that the activity is not in the unit.
const Unit* FindUnit(const Activity& a, int unitNumber) {
    for (const auto& u : a.Units)
        if (u.Number == unitNumber) return &u;
    return nullptr;
}

bool HasActivityInUnit(const Section& s, int unitNumber) {
    return std::any_of(s.Activities.begin(), s.Activities.end(), [unitNumber](const Activity& a) { return HasUnit(a, unitNumber); });
}

/// The last group of the section's activities in `unit` by Sequence, groups in the order their value
/// first occurs, the group's activities by SubSequence (ties in list order).
std::vector<ActivityUnit> LastSequenceOf(const Section& section, int unit) {
    const auto activities = CourseExtensions::ActivitiesForUnit(section, unit);
    // Also guarantees that firstSeen has an entry when back() is called below.
    if (activities.empty()) return {};
    // The last group to appear is the one whose value occurs first latest in the list.
    std::vector<int> firstSeen;
    // Sequence values 3, 1, 3 give firstSeen 3, 1, so the group with value 1 is taken, although 3
    // is larger and ends the list.
    for (const Activity* a : activities)
        if (std::find(firstSeen.begin(), firstSeen.end(), a->Sequence) == firstSeen.end()) firstSeen.push_back(a->Sequence);
    const int last = firstSeen.back();
    std::vector<const Activity*> group;
    for (const Activity* a : activities)
        if (a->Sequence == last) group.push_back(a);
    std::stable_sort(group.begin(), group.end(), [](const Activity* x, const Activity* y) { return x->SubSequence < y->SubSequence; });
    std::vector<ActivityUnit> out;
    out.reserve(group.size());
    for (const Activity* a : group) out.emplace_back(a, unit);
    return out;
}

// Shared search behind the activity lookups: the first activity the predicate accepts, with
// sections in course order.
template <class F>
const Activity* FirstActivity(const Course* course, F&& match) {
    if (!course) return nullptr;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            if (match(a)) return &a;
    return nullptr;
}

// The member pointers choose which text is looked up, so both descriptions share one chain: the
// activity's own text, then its interaction's, then the interaction code with spacing added.
OptionalText ActivityLine(const Course* course, const Activity* activity, OptionalText Activity::*field,
                          OptionalText Interaction::*fallback) {
    if (!activity) return std::nullopt;
    if (CourseExtensions::IsSet(activity->*field)) return activity->*field;
    if (const Interaction* i = CourseExtensions::MatchingInteraction(course, *activity); i && CourseExtensions::IsSet(i->*fallback))
        return i->*fallback;
    return StringExtensions::AddSpacing(activity->InteractionCode.value_or(std::string()));
}

std::string UnitLine(const Course* course, const Activity* activity, int unitNumber, OptionalText Unit::*unitField,
                     OptionalText Activity::*field, OptionalText Interaction::*fallback) {
    const Unit* unit = activity ? FindUnit(*activity, unitNumber) : nullptr;
    // Covers a missing activity as well as one without this unit; the caller gets a fixed text,
    // not an empty one.
    if (!unit) return std::string(CourseExtensions::ActivityNotInUnit);
    if (CourseExtensions::IsSet(unit->*unitField)) return *(unit->*unitField);
    // A unit was found, so the activity is not null here.
    return ActivityLine(course, activity, field, fallback).value_or(std::string());
}

} // namespace

// An index into this list counts student sections only, unlike SectionSequenceNumber, which counts
// every section of the course.
std::vector<const Section*> CourseExtensions::StudentSections(const Course* course) {
    std::vector<const Section*> out;
    if (!course) return out;
    for (const auto& s : course->Sections)
        if (IsStudentSection(s)) out.push_back(&s);
    return out;
}

// Covers the teacher menu's activities too, and leaves out units numbered 0 or below.
std::vector<int> CourseExtensions::GetUnitList(const Course* course) {
    std::vector<int> out;
    if (!course) return out;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            for (const auto& u : a.Units)
                if (u.Number > 0) out.push_back(u.Number);
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring duplicates, so the sort must come first: 3, 0, 1, 3 is
    // collected as 3, 1, 3 and ends as 1, 3.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const Section* CourseExtensions::SectionByActivityID(const Course* course, const Guid& activityID) {
    if (!course) return nullptr;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            if (a.ID.ToGuid() == activityID) return &s;
    return nullptr;
}

// The first student section with something left to do in the unit; null when every one is
// finished. Without progress it is simply the first section that has activities in the unit.
const Section* CourseExtensions::SectionForProgress(const Course* course, const ProgressActivities* progress, int unit) {
    for (const Section* s : StudentSections(course)) {
        // Without this test and without progress, a section that has nothing in the unit would be
        // returned.
        if (!HasActivityInUnit(*s, unit)) continue;
        if (progress && AllActivitiesCompleteOrSkipped(*s, unit, progress)) continue;
        return s;
    }
    return nullptr;
}

// Compares addresses, so the section must be the course's own object; a copy gives 0. Numbers
// start at 1, and the third section of the course gives 3.
int CourseExtensions::SectionSequenceNumber(const Course* course, const Section* section) {
    if (!course || !section) return 0;
    for (std::size_t i = 0; i < course->Sections.size(); ++i)
        if (&course->Sections[i] == section) return static_cast<int>(i) + 1;
    return 0;
}

int CourseExtensions::SectionSequenceNumber(const Course* course, const Activity& activity) {
    // Goes through the ID, so a copy of the activity works too. An activity the course lacks gives
    // 0.
    return SectionSequenceNumber(course, SectionByActivityID(course, activity.ID.ToGuid()));
}

const Activity* CourseExtensions::GetActivity(const Course* course, const Guid& activityID) {
    return FirstActivity(course, [&](const Activity& a) { return a.ID.ToGuid() == activityID; });
}

const Activity* CourseExtensions::GetActivityAnySection(const Course* course, const Guid& activityID) {
    // GetActivity already searches every section, the teacher menu included.
    return GetActivity(course, activityID);
}

// Units are found by address, because unit numbers repeat across activities. A copied unit gives
// null.
const Section* CourseExtensions::GetSection(const Course* course, const Unit* unit) {
    if (!course || !unit) return nullptr;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            for (const auto& u : a.Units)
                if (&u == unit) return &s;
    return nullptr;
}

const Activity* CourseExtensions::GetActivity(const Course* course, const Unit* unit) {
    if (!unit) return nullptr;
    return FirstActivity(course, [unit](const Activity& a) {
        return std::any_of(a.Units.begin(), a.Units.end(), [unit](const Unit& u) { return &u == unit; });
    });
}

// Compares addresses, so the encounter must be the course's own object.
const Unit* CourseExtensions::GetUnit(const Course* course, const Encounter* encounter) {
    if (!course || !encounter) return nullptr;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            for (const auto& u : a.Units)
                for (const auto& e : u.Encounters)
                    if (&e == encounter) return &u;
    return nullptr;
}

const Activity* CourseExtensions::GetActivityByInteractionCode(const Course* course, std::string_view code) {
    // Letter case counts here, unlike in MatchingInteraction.
    return FirstActivity(course, [code](const Activity& a) { return a.InteractionCode && *a.InteractionCode == code; });
}

// An activity is listed once even when several of its units have the number, and list order is
// kept.
std::vector<const Activity*> CourseExtensions::ActivitiesForUnit(const Section& section, int unitNumber) {
    std::vector<const Activity*> out;
    for (const auto& a : section.Activities)
        if (HasUnit(a, unitNumber)) out.push_back(&a);
    return out;
}

std::vector<const Activity*> CourseExtensions::ActivitiesInOrder(const Section& section) {
    std::vector<const Activity*> out;
    out.reserve(section.Activities.size());
    for (const auto& a : section.Activities) out.push_back(&a);
    // 64-bit keys: Sequence × 1000 must not overflow for large sequence numbers.
    auto key = [](const Activity* a) { return static_cast<long long>(a->Sequence) * 1000 + a->SubSequence; };
    std::stable_sort(out.begin(), out.end(), [&](const Activity* x, const Activity* y) { return key(x) < key(y); });
    return out;
}

bool CourseExtensions::AnyActivities(const Course* course, int unitNumber) {
    for (const Section* s : StudentSections(course))
        if (HasActivityInUnit(*s, unitNumber)) return true;
    return false;
}

bool CourseExtensions::AllCompleteOrSkipped(std::span<const Activity* const> activities, const ProgressActivities* progress,
                                            int unit) {
    // No progress means not finished, even for an empty list. With progress an empty list counts
    // as finished, so callers to whom that matters must check for activities first.
    if (!progress) return false;
    return std::all_of(activities.begin(), activities.end(),
                       [&](const Activity* a) { return InAndCompleteOrSkipped(*progress, a->ID.ToGuid(), unit); });
}

bool CourseExtensions::AllActivitiesCompleteOrSkipped(const Section& section, int unitNumber, const ProgressActivities* progress) {
    // The temporary vector lives until the call returns, which is as long as the span is used.
    return AllCompleteOrSkipped(ActivitiesForUnit(section, unitNumber), progress, unitNumber);
}

bool CourseExtensions::InAndCompleteOrSkipped(const ProgressActivities& sessionActivities, const Guid& activityID, int unit) {
    // One finished entry is enough, even if other entries for the same activity and unit have
    // another result.
    return std::any_of(sessionActivities.begin(), sessionActivities.end(), [&](const StudentSessionActivity& e) {
        return ActivityMatchesAndCompleteOrSkipped(e, activityID, unit);
    });
}

bool CourseExtensions::ActivityMatchesAndCompleteOrSkipped(const StudentSessionActivity& sessionActivity, const Guid& activityID,
                                                           int unitNumber) {
    // The unit must match too: finishing an activity in unit 1 does not finish it in unit 2.
    return sessionActivity.ActivityID == activityID && sessionActivity.UnitNumber == unitNumber &&
           IsCompleteOrSkipped(sessionActivity);
}

bool CourseExtensions::IsCompleteOrSkipped(const StudentSessionActivity& sessionActivity) {
    return sessionActivity.ResultCode == ActivityResultCode::COM || sessionActivity.ResultCode == ActivityResultCode::SKP;
}

// Draws a section, then one of its activities, then one of that activity's units. Activities in
// short sections therefore come up more often: with sections of 1 and 9 activities, the single one
// has a chance of 1 in 2, each of the others 1 in 18.
std::vector<ActivityUnit> CourseExtensions::RandomStudentActivity(const Course* course) {
    // Only activities with a playable unit are drawn, so the pair always names a unit the activity has.
    auto playableUnits = [](const Activity& a) {
        std::vector<int> numbers;
        for (const auto& u : a.Units)
            if (u.Number > 0) numbers.push_back(u.Number);
        return numbers;
    };
    std::vector<std::vector<const Activity*>> sections;
    for (const Section* s : StudentSections(course)) {
        std::vector<const Activity*> playable;
        for (const auto& a : s->Activities)
            if (!playableUnits(a).empty()) playable.push_back(&a);
        // Sections with nothing playable are dropped, so the draws below never work on an empty
        // list.
        if (!playable.empty()) sections.push_back(std::move(playable));
    }
    if (sections.empty()) return {};
    const auto& section = sections[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sections.size())))];
    const Activity* activity = section[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(section.size())))];
    const auto units = playableUnits(*activity);
    return {ActivityUnit(activity, units[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(units.size())))])};
}

// Searches backwards from the given student section within the unit, then turns to the unit
// before. For section 2 and unit 3 it tries sections 2, 1 and 0 in unit 3, then the last section
// that has activities in unit 2.
std::optional<std::vector<ActivityUnit>> CourseExtensions::LastActivitySequenceForSection(const Course* course, int sectionIndex,
                                                                                          int unit) {
    const auto sections = StudentSections(course);
    for (; sectionIndex >= 0; --sectionIndex) {
        // An index past the end is stepped down to the last section; a negative one goes straight
        // to the unit before.
        if (static_cast<std::size_t>(sectionIndex) >= sections.size()) continue;
        auto sequence = LastSequenceOf(*sections[static_cast<std::size_t>(sectionIndex)], unit);
        if (!sequence.empty()) return sequence;
    }
    // Goes back one unit only: if that unit has no activities either, the result is nullopt.
    return LastActivitySequenceForUnit(course, unit - 1);
}

std::optional<std::vector<ActivityUnit>> CourseExtensions::LastActivitySequenceForUnit(const Course* course, int unit) {
    // Ends the search when the section form steps back from unit 1.
    if (unit <= 0) return std::nullopt;
    const auto sections = StudentSections(course);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        if (HasActivityInUnit(**it, unit)) return LastSequenceOf(**it, unit);
    return std::nullopt;
}

// The text "--" counts as not set, so the fallbacks treat it like a missing or empty one.
bool CourseExtensions::IsSet(const OptionalText& field) { return field && !field->empty() && *field != "--"; }

// Codes are compared without regard to case and the first match wins. An activity without a code
// has no interaction.
const Interaction* CourseExtensions::MatchingInteraction(const Course* course, const Activity& activity) {
    if (!course || !activity.InteractionCode) return nullptr;
    for (const auto& i : course->Interactions)
        if (i.Code && WireText::EqualsIgnoreCase(*i.Code, *activity.InteractionCode)) return &i;
    return nullptr;
}

std::string CourseExtensions::GetThumbnailName(const Course* course, const Activity& activity) {
    if (IsSet(activity.ImageName)) return *activity.ImageName;
    if (const Interaction* i = MatchingInteraction(course, activity); i && IsSet(i->ImageName)) return *i->ImageName;
    // The code is used as it stands, without the spacing ActivityLine adds to it.
    return activity.InteractionCode.value_or(std::string());
}

std::string CourseExtensions::GetThumbnailName(const Course* course, const Activity* activity, int unitNumber) {
    const Unit* unit = activity ? FindUnit(*activity, unitNumber) : nullptr;
    if (!unit) return std::string(ActivityNotInUnit);
    if (IsSet(unit->ImageName)) return *unit->ImageName;
    // The unit has no picture of its own, so the activity's chain decides. Finding the unit has
    // shown that the activity is not null.
    return GetThumbnailName(course, *activity);
}

OptionalText CourseExtensions::GetDescription1(const Course* course, const Activity* activity) {
    return ActivityLine(course, activity, &Activity::Description1, &Interaction::Description1);
}
std::string CourseExtensions::GetDescription1(const Course* course, const Activity* activity, int unitNumber) {
    return UnitLine(course, activity, unitNumber, &Unit::Description1, &Activity::Description1, &Interaction::Description1);
}
OptionalText CourseExtensions::GetDescription1(const Course* course, const Guid& activityID) {
    // An unknown ID becomes a null activity, which gives nullopt.
    return GetDescription1(course, GetActivityAnySection(course, activityID));
}
std::string CourseExtensions::GetDescription1(const Course* course, const Guid& activityID, int unitNumber) {
    // An unknown ID ends in the ActivityNotInUnit text, since a null activity has no unit.
    return GetDescription1(course, GetActivityAnySection(course, activityID), unitNumber);
}
OptionalText CourseExtensions::GetDescription2(const Course* course, const Activity* activity) {
    // The same chain as for the first description, with the second field at both levels.
    return ActivityLine(course, activity, &Activity::Description2, &Interaction::Description2);
}
std::string CourseExtensions::GetDescription2(const Course* course, const Activity* activity, int unitNumber) {
    return UnitLine(course, activity, unitNumber, &Unit::Description2, &Activity::Description2, &Interaction::Description2);
}
OptionalText CourseExtensions::GetDescription2(const Course* course, const Guid& activityID) {
    return GetDescription2(course, GetActivityAnySection(course, activityID));
}
std::string CourseExtensions::GetDescription2(const Course* course, const Guid& activityID, int unitNumber) {
    return GetDescription2(course, GetActivityAnySection(course, activityID), unitNumber);
}

// Searches each unit's arguments for video values and lists their names per activity and unit, in
// course order and with the teacher menu included.
std::vector<ActivityUnitVideos> CourseExtensions::GetVideoNames(const Course* course) {
    std::vector<ActivityUnitVideos> out;
    if (!course) return out;
    for (const auto& s : course->Sections)
        for (const auto& a : s.Activities)
            for (const auto& u : a.Units) {
                if (u.Arguments.is_null()) continue;
                std::vector<std::string> names;
                for (const JsonTokenRef& token : JsonExtensions::AllTokens(u.Arguments)) {
                    // Only an object can carry the "$type" member tested next.
                    if (token.isProperty || !token.value->is_object()) continue;
                    const auto& object = *token.value;
                    auto type = object.find("$type");
                    // The string test must precede get_ref, which throws on a value of another
                    // kind.
                    if (type == object.end() || !type->is_string() || type->get_ref<const std::string&>() != "ZestLib.VideoValue")
                        continue;
                    auto name = object.find("videoName");
                    // A video without a text name is passed over, and a name that occurs twice is
                    // listed twice.
                    if (name != object.end() && name->is_string()) names.push_back(name->get<std::string>());
                }
                // Units without videos get no entry. The pair points at the activity inside the
                // course.
                if (!names.empty()) out.push_back({ActivityUnit(&a, u.Number), std::move(names)});
            }
    return out;
}

} // namespace ZestLib
