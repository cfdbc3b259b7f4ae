// CourseExtensions: the queries over a course: sections, units, look-ups, completion, sequences, display texts, videos.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/course/ActivityUnit.h"
#include "learning/course/CourseRecords.h"
#include "learning/course/ProgressRecords.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// The videos named in one activity unit's parameters.
struct ActivityUnitVideos {
    ActivityUnit activityUnit;
    std::vector<std::string> videoNames;
};

/// Every query scans the course anew; nothing is cached. A null course is a course without sections.
/// Results point into the course. Activity IDs are compared as GUIDs: ID text that is not a GUID counts
/// as the empty GUID. "All sections" includes the teachers' section; "student sections" leave it out.
struct CourseExtensions {
    /// The section description that marks the teachers' section (exact text).
    static constexpr std::string_view TeacherMenu = "TeacherMenu";
    /// The unit-level display answer for an activity that is missing or lacks the unit.
    static constexpr std::string_view ActivityNotInUnit = "ActivityNotInUnit";

    /// The sections, in order, not described exactly "TeacherMenu" (a null description is a student's).
    static std::vector<const Section*> StudentSections(const Course* course);
    /// Every distinct unit number above 0 over all sections, ascending.
    static std::vector<int> GetUnitList(const Course* course);

    /// The first of all sections holding an activity with that ID.
    static const Section* SectionByActivityID(const Course* course, const Guid& activityID);
    /// The first student section with an activity in `unit` whose activities for that unit are, when
    /// progress is given, not all completed or skipped.
    static const Section* SectionForProgress(const Course* course, const ProgressActivities* progress, int unit);
    /// 1-based place of the section among all sections; 0 when absent.
    static int SectionSequenceNumber(const Course* course, const Section* section);
    static int SectionSequenceNumber(const Course* course, const Activity& activity);

    /// The first activity of all sections with that ID.
    static const Activity* GetActivity(const Course* course, const Guid& activityID);
    static const Activity* GetActivityAnySection(const Course* course, const Guid& activityID);
    /// The section or activity holding that very unit object.
    static const Section* GetSection(const Course* course, const Unit* unit);
    static const Activity* GetActivity(const Course* course, const Unit* unit);
    /// The unit holding that very encounter object.
    static const Unit* GetUnit(const Course* course, const Encounter* encounter);
    /// The first activity of all sections whose interaction code equals `code` exactly (letter case counts).
    static const Activity* GetActivityByInteractionCode(const Course* course, std::string_view code);

    /// The section's activities, in list order, that have a unit numbered `unitNumber`.
    static std::vector<const Activity*> ActivitiesForUnit(const Section& section, int unitNumber);
    /// The section's activities by Sequence × 1000 + SubSequence, ties in list order.
    static std::vector<const Activity*> ActivitiesInOrder(const Section& section);
    /// Whether some student section has an activity in that unit.
    static bool AnyActivities(const Course* course, int unitNumber);

    /// False without progress; else whether every given activity (vacuously true for none) is completed
    /// or skipped in `unit`.
    static bool AllCompleteOrSkipped(std::span<const Activity* const> activities, const ProgressActivities* progress, int unit);
    static bool AllActivitiesCompleteOrSkipped(const Section& section, int unitNumber, const ProgressActivities* progress);
    static bool InAndCompleteOrSkipped(const ProgressActivities& sessionActivities, const Guid& activityID, int unit);
    static bool ActivityMatchesAndCompleteOrSkipped(const StudentSessionActivity& sessionActivity, const Guid& activityID,
                                                    int unitNumber);
    static bool IsCompleteOrSkipped(const StudentSessionActivity& sessionActivity);

    static bool IsDistractor(const Encounter& encounter) { return !encounter.DistractorFor.empty(); }
    static bool IsTarget(const Encounter& encounter) { return !IsDistractor(encounter); }

    /// One random activity of a random student section, with a random unit number that the activity has
    /// (above 0); empty when no student activity has such a unit.
    static std::vector<ActivityUnit> RandomStudentActivity(const Course* course);

    /// The last activity sequence (by first occurrence of its Sequence value) of the student section at
    /// `sectionIndex` in `unit`, stepping back through earlier sections; below the first section, the
    /// last sequence of unit - 1. Nullopt when there is none.
    static std::optional<std::vector<ActivityUnit>> LastActivitySequenceForSection(const Course* course, int sectionIndex,
                                                                                   int unit);
    /// The last activity sequence of the last student section that has activities in `unit`, whether
    /// played or not. Nullopt for a unit of 0 or less, or when no section has the unit.
    static std::optional<std::vector<ActivityUnit>> LastActivitySequenceForUnit(const Course* course, int unit);

    /// A display field is set unless it is null, empty or "--".
    static bool IsSet(const OptionalText& field);
    /// The interaction whose code equals the activity's interaction code ignoring case.
    static const Interaction* MatchingInteraction(const Course* course, const Activity& activity);

    /// The activity's image, else its interaction's, else its interaction code.
    static std::string GetThumbnailName(const Course* course, const Activity& activity);
    /// The unit's image, else the activity-level thumbnail; "ActivityNotInUnit" without activity or unit.
    static std::string GetThumbnailName(const Course* course, const Activity* activity, int unitNumber);
    /// The activity's line, else its interaction's, else its interaction code spaced into words
    /// ("TeacherMenu" → "Teacher Menu"); null for a null activity.
    static OptionalText GetDescription1(const Course* course, const Activity* activity);
    /// The unit's line, else the activity-level line; "ActivityNotInUnit" without activity or unit.
    static std::string GetDescription1(const Course* course, const Activity* activity, int unitNumber);
    static OptionalText GetDescription1(const Course* course, const Guid& activityID);
    static std::string GetDescription1(const Course* course, const Guid& activityID, int unitNumber);
    static OptionalText GetDescription2(const Course* course, const Activity* activity);
    static std::string GetDescription2(const Course* course, const Activity* activity, int unitNumber);
    static OptionalText GetDescription2(const Course* course, const Guid& activityID);
    static std::string GetDescription2(const Course* course, const Guid& activityID, int unitNumber);

    /// For every unit of every activity of all sections, in order: the "videoName" texts of the objects
    /// below its Arguments whose "$type" is "ZestLib.VideoValue". Units naming none are left out.
    static std::vector<ActivityUnitVideos> GetVideoNames(const Course* course);
};

} // namespace ZestLib
