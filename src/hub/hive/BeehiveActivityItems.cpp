/*
 * Builds the entries offered for replay once, when the component starts, and keeps them in
 * `items`. Start collects the active course, the progress and the current unit and passes them to
 * ReplayList, which works from its arguments and the random generator and touches no member. The
 * list grows in a fixed order: games, then played activities, then books. That order matters,
 * because a played code is checked against the entries already added.
 */
#include "hub/hive/BeehiveActivityItems.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Unicode.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/session/StudentSession.h"

#include <algorithm>
#include <array>
#include <string_view>

using ZestLib::Activity;
using ZestLib::CourseExtensions;
using ZestLib::Unit;
using ZestLib::Internal::EqualsIgnoreCase;

namespace {

// (interaction code, thumbnail name)
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kFixedGames{{
    {"RudId", "RudId"},
    {"RadiVeDurid", "RadiVeDurid"},
    {"RirorURaz", "RirorURaz"},
    {"Razedovedavi", "SS_Razedovedavi"},
    {"ZestRide", "ZestRide"},
    {"VaduverEzuvuvo", "VaduverEzuvuvo"},
    {"SurfingZize", "SurfingZize"},
}};

// The match is exact, including case. Codes that pass are kept out of the played entries and
// handled by the book pass instead.
bool IsBookCode(std::string_view code) {
    return code == "ReadAlongBook" || code == "DecodableBook";
}

// Copies what an entry needs out of the course records, so the item stays usable without pointers
// to them. An activity without a code gets an empty one.
ActivityItem Entry(const Activity& activity, const Unit& unit, std::string thumbnail) {
    ActivityItem item;
    item.InteractionCode = activity.InteractionCode.value_or(std::string());
    item.ThumbnailName = std::move(thumbnail);
    item.Arguments = unit.Arguments;
    item.UnitNumber = unit.Number;
    item.ActivityID = activity.ID.ToGuid();
    return item;
}

// Keeps the course's order and returns pointers into activity.Units, so the activity must outlive
// the result. Numbers below 1 are left out: with units 0, 1, 2, 3 and lastUnit 2 the result is 1
// and 2, and with lastUnit 0 it is empty.
std::vector<const Unit*> UnitsUpTo(const Activity& activity, int lastUnit) {
    std::vector<const Unit*> units;
    for (const Unit& unit : activity.Units)
        if (unit.Number >= 1 && unit.Number <= lastUnit) units.push_back(&unit);
    return units;
}

} // namespace

std::vector<ActivityItem> BeehiveActivityItems::ReplayList(const ZestLib::Course* course,
                                                           const ZestLib::ProgressActivities* progress,
                                                           int currentUnit,
                                                           std::span<const std::string> filteredCodes) {
    std::vector<ActivityItem> list;
    for (const auto& [code, thumbnail] : kFixedGames) {
        ActivityItem item;
        item.InteractionCode = std::string(code);
        item.ThumbnailName = std::string(thumbnail);
        list.push_back(std::move(item));
    }

    // Activities of the student's sections that have an entry in the progress. The pointers lead
    // into the course's records, which must not change while the list is being built.
    std::vector<const Activity*> played;
    if (progress)
        for (const ZestLib::Section* section : CourseExtensions::StudentSections(course))
            for (const Activity& activity : section->Activities) {
                const ZestLib::Guid id = activity.ID.ToGuid();
                if (std::any_of(progress->begin(), progress->end(),
                                [&](const auto& e) { return e.ActivityID == id; }))
                    played.push_back(&activity);
            }

    // Distinct codes in the order they were first met, so the list order is stable although the
    // picks are random. This comparison is exact; spellings that differ only in case are merged by
    // the next loop.
    std::vector<std::string> codes;
    for (const Activity* activity : played) {
        std::string code = activity->InteractionCode.value_or(std::string());
        if (IsBookCode(code) || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(std::move(code));
    }
    for (const std::string& code : codes) {
        // Case is ignored against the list, so a played fixed game is not offered twice and a
        // second spelling of a code already added is dropped. The filter compares exact text.
        if (std::any_of(list.begin(), list.end(),
                        [&](const ActivityItem& i) { return EqualsIgnoreCase(i.InteractionCode, code); }) ||
            std::find(filteredCodes.begin(), filteredCodes.end(), code) != filteredCodes.end())
            continue;
        // Only activities with at least one unit up to the current one qualify, which guarantees
        // that the unit pick below has something to choose from.
        std::vector<const Activity*> candidates;
        for (const Activity* activity : played)
            if (EqualsIgnoreCase(activity->InteractionCode.value_or(std::string()), code) &&
                !UnitsUpTo(*activity, currentUnit).empty())
                candidates.push_back(activity);
        if (candidates.empty()) {
            engine::Debug::LogError("Couldn't find a qualifying activity () or unit () for " + code);
            continue;
        }
        // Two separate picks, first the activity and then its unit. With one activity of 1 unit
        // and another of 4, each activity is equally likely, however many units it has.
        const Activity* activity = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
        const auto units = UnitsUpTo(*activity, currentUnit);
        const Unit* unit = units[engine::Random::Range(0, static_cast<int>(units.size()))];
        ActivityItem item =
            Entry(*activity, *unit, CourseExtensions::GetThumbnailName(course, activity, unit->Number));
        // The chosen activity may spell its code in another case; the entry keeps the spelling
        // from `codes`.
        item.InteractionCode = code;
        list.push_back(std::move(item));
    }

    // Books come from the whole course and need no progress entry. They are gathered apart from
    // `list`, so the duplicate check below compares books with books and not with games that
    // happen to share a thumbnail.
    std::vector<ActivityItem> books;
    if (course)
        for (const ZestLib::Section& section : course->Sections)
            for (const Activity& activity : section.Activities) {
                if (!IsBookCode(activity.InteractionCode.value_or(std::string()))) continue;
                // The current unit itself is excluded: in unit 5 the books of units 1 to 4 appear,
                // in unit 1 none do.
                for (const Unit* unit : UnitsUpTo(activity, currentUnit - 1)) {
                    std::string thumbnail = unit->ImageName.value_or(std::string());
                    // The image name identifies a book, ignoring case, so the first unit with a
                    // given image wins. Units without an image name count as one book.
                    if (std::any_of(books.begin(), books.end(), [&](const ActivityItem& b) {
                            return EqualsIgnoreCase(b.ThumbnailName, thumbnail);
                        }))
                        continue;
                    books.push_back(Entry(activity, *unit, std::move(thumbnail)));
                }
            }
    list.insert(list.end(), std::make_move_iterator(books.begin()), std::make_move_iterator(books.end()));
    return list;
}

// Runs once, so progress made later does not reach `items`. Without session progress the played
// part stays empty, while games and books can still be listed.
void BeehiveActivityItems::Start() {
    const ZestLib::StudentSessionProgress* progress = ZestLib::ProgressManager::GetProgress();
    items = ReplayList(ZestLib::CourseManager::ActiveCourse(), progress ? &progress->Activities : nullptr,
                       ZestLib::ProgressManager::GetCurrentUnit(), filteredInteractionCodes);
}

ZS_REFLECT(BeehiveActivityItems) {
    using T = BeehiveActivityItems;
    type.Base<engine::Behaviour>()
        .Field("items", &T::items)
        .Field("filteredInteractionCodes", &T::filteredInteractionCodes);
}
