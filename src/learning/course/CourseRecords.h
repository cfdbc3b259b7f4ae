// Course records: a course's sections, activities, units, encounters, interactions and menu sections.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "foundation/helpers/StringyGuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// A text that may be null: content tells "no text" from "empty text".
using OptionalText = std::optional<std::string>;

/// Fallback texts and thumbnail for every activity with this interaction code (matched ignoring case).
struct Interaction {
    OptionalText Code;
    OptionalText Description1;
    OptionalText Description2;
    OptionalText ImageName;
};

struct ArtifactInfo {
    Guid ID;
    OptionalText ArtifactType;
};

struct Encounter {
    StringyGuid ID;
    OptionalText SkillType;
    OptionalText SkillConcept;
    StringyGuid ArtifactID;
    OptionalText ArtifactType;
    engine::Json Arguments;
    /// The encounters this one is a distractor for; empty for a target.
    std::vector<StringyGuid> DistractorFor;
};

/// One unit in which an activity is played. Empty display texts or "--" mean "use the activity's".
struct Unit {
    int Number = 0;
    /// The activity's parameters for this unit; a JSON string holding JSON text is accepted too.
    engine::Json Arguments;
    StringyGuid ArtifactID;
    OptionalText ArtifactType;
    OptionalText Description1;
    OptionalText Description2;
    OptionalText ImageName;
    std::vector<Encounter> Encounters;
    std::vector<ArtifactInfo> Artifacts;
};

/// Activities of one section and unit that share a Sequence are played in one go, ordered by SubSequence.
/// Empty display texts or "--" mean "use the interaction's"; an empty or "--" menu section keeps the
/// activity out of that menu.
struct Activity {
    StringyGuid ID;
    OptionalText LutUrl;
    int Sequence = 0;
    int SubSequence = 0;
    OptionalText InteractionCode;
    OptionalText Description1;
    OptionalText Description2;
    OptionalText ImageName;
    OptionalText TeacherMenuSection;
    int TeacherMenuActivityOrder = 0;
    OptionalText ReviewMenuSection;
    OptionalText ActivitySubHead;
    std::vector<Unit> Units;

    /// The interaction code, or the empty text.
    std::string ToString() const { return InteractionCode.value_or(std::string()); }
    /// One unit numbered -1 whose first line gives the reason.
    static std::vector<Unit> EmptyUnits(std::string reason);
};

/// The section described exactly "TeacherMenu" is for teachers only.
struct Section {
    StringyGuid ID;
    OptionalText Description;
    std::vector<Activity> Activities;

    std::string ToString() const { return Description.value_or(std::string()); }
};

/// A menu section's place among the sections of the teacher or review menu.
struct MenuSection {
    OptionalText SectionName;
    int Order = 0;

    /// The Order of the entry named exactly `sectionName`; 1000 when none is.
    static int OrderOf(const std::vector<MenuSection>& entries, std::string_view sectionName);
};
using TeacherMenuSection = MenuSection;
using ReviewMenuSection = MenuSection;

/// Read once when the app loads and never changed afterwards; shared by reference.
struct Course {
    OptionalText Code;
    OptionalText Description;
    OptionalText CourseName;
    std::vector<Section> Sections;
    std::vector<TeacherMenuSection> TeacherMenuSections;
    std::vector<ReviewMenuSection> ReviewMenuSections;
    std::vector<Interaction> Interactions;
};

/// JSON forms. Reading: members are matched by name, exactly first, then ignoring case; members that are
/// absent or JSON null leave their defaults; unknown members are ignored; a value of the wrong kind throws
/// WireFormatError (bad GUID text: FormatError). A null list reads as an empty one, and null elements of
/// lists are skipped. Writing leaves out null members.
void to_json(engine::Json& j, const Course& r);
void from_json(const engine::Json& j, Course& r);
void to_json(engine::Json& j, const Section& r);
void from_json(const engine::Json& j, Section& r);
void to_json(engine::Json& j, const Activity& r);
void from_json(const engine::Json& j, Activity& r);
void to_json(engine::Json& j, const Unit& r);
void from_json(const engine::Json& j, Unit& r);
void to_json(engine::Json& j, const Encounter& r);
void from_json(const engine::Json& j, Encounter& r);
void to_json(engine::Json& j, const Interaction& r);
void from_json(const engine::Json& j, Interaction& r);
void to_json(engine::Json& j, const ArtifactInfo& r);
void from_json(const engine::Json& j, ArtifactInfo& r);
void to_json(engine::Json& j, const MenuSection& r);
void from_json(const engine::Json& j, MenuSection& r);

/// Reads a course from its parsed text, moving strings and unit parameters out of `json` rather than
/// copying them. Throws as from_json does.
Course ReadCourse(engine::Json&& json);
/// Reads a course file's text (`source` names it in errors). Its tree is built with each object's
/// members gathered first, so a member added after a large one never copies it. Throws as ReadCourse,
/// and the tree's parse_error for text that is not JSON or nests past kJsonDepthLimit.
Course ReadCourseText(std::string_view text, std::string_view source);

} // namespace ZestLib
