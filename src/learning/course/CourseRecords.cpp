/*
 * Turns course JSON into a tree of course records and back. ReadCourseText builds a Json tree from
 * parse events and passes it to ReadCourse; from there the ReadRecord overloads and ReadList call
 * each other down from course to sections, activities, units and encounters. The readers are
 * templates over the Json type, so the same code serves the mutable tree of ReadCourse and the
 * const one of from_json. Writing mirrors this with the to_json overloads and the Put helpers, so
 * a member added to a record needs its name in both directions.
 */
#include "learning/course/CourseRecords.h"

#include "learning/wire/WireJson.h"

#include "engine/reflect/Reflect.h"

#include <string>
#include <utility>
#include <vector>

#include <type_traits>

namespace ZestLib {

namespace {

using engine::Json;

/// GUID text is kept in its lower-case form; other text is kept as written, so that it reads as the
/// empty GUID where IDs are compared instead of failing the whole course.
void GuidText(const Json& v, std::string_view name, StringyGuid& out) {
    // Just the kind of value is strict here: a number or an object fails the read, while text of
    // any form is accepted.
    if (!v.is_string()) WireJson::ThrowWrongKind(name, v, "GUID text");
    const auto& text = v.get_ref<const std::string&>();
    if (text.empty()) {
        // Empty text becomes no value at all, so writing the record later leaves the member out.
        out._value.reset();
    } else if (auto guid = GuidUtility::TryParse(text)) {
        out._value = guid->ToString();
    } else {
        out._value = text;
    }
}

void ReadGuidText(const Json& j, std::string_view name, StringyGuid& out) {
    if (const Json* v = WireJson::ValueOf(j, name)) GuidText(*v, name, out);
}

// Declared ahead because ReadList calls these from inside a template: ordinary lookup there sees
// earlier declarations alone, and lookup by argument type does not search an unnamed namespace.
template <class J>
void ReadRecord(J& j, Interaction& r);
template <class J>
void ReadRecord(J& j, ArtifactInfo& r);
template <class J>
void ReadRecord(J& j, Encounter& r);
template <class J>
void ReadRecord(J& j, Unit& r);
template <class J>
void ReadRecord(J& j, Activity& r);
template <class J>
void ReadRecord(J& j, Section& r);
template <class J>
void ReadRecord(J& j, MenuSection& r);
template <class J>
void ReadRecord(J& j, Course& r);

// Appends to the list without clearing it, so callers pass a fresh record. An absent member leaves
// the list as it was.
template <class J, class T>
void ReadList(J& j, std::string_view name, std::vector<T>& out) {
    auto* v = WireJson::ValueOf(j, name);
    if (!v) return;
    if (!v->is_array()) WireJson::ThrowWrongKind(name, *v, "an array");
    out.reserve(v->size());
    for (auto& item : *v) {
        // Null entries are skipped, so [a, null, b] gives two records and later positions shift
        // down.
        if (item.is_null()) continue;
        if constexpr (std::is_same_v<T, StringyGuid>) {
            GuidText(item, name, out.emplace_back());
        } else {
            if (!item.is_object()) WireJson::ThrowWrongKind(name, item, "an object");
            // The record is filled in place inside the list. If a nested read throws, the
            // half-filled entry stays, so the exception must abandon the whole record.
            ReadRecord(item, out.emplace_back());
        }
    }
}

template <class J>
void ReadRecord(J& j, Interaction& r) {
    WireJson::Read(j, "Code", r.Code);
    WireJson::Read(j, "Description1", r.Description1);
    WireJson::Read(j, "Description2", r.Description2);
    WireJson::Read(j, "ImageName", r.ImageName);
}

template <class J>
void ReadRecord(J& j, ArtifactInfo& r) {
    // This ID does not pass through GuidText, so the leniency there towards text that is not a
    // GUID is not applied.
    WireJson::Read(j, "ID", r.ID);
    WireJson::Read(j, "ArtifactType", r.ArtifactType);
}

template <class J>
void ReadRecord(J& j, Encounter& r) {
    ReadGuidText(j, "ID", r.ID);
    WireJson::Read(j, "SkillType", r.SkillType);
    WireJson::Read(j, "SkillConcept", r.SkillConcept);
    ReadGuidText(j, "ArtifactID", r.ArtifactID);
    WireJson::Read(j, "ArtifactType", r.ArtifactType);
    WireJson::Read(j, "Arguments", r.Arguments);
    // A list of GUID texts, not of objects. Since null entries are skipped, a list holding just
    // nulls reads as empty, and the encounter then counts as a target, not a distractor.
    ReadList(j, "DistractorFor", r.DistractorFor);
}

template <class J>
void ReadRecord(J& j, Unit& r) {
    WireJson::Read(j, "Number", r.Number);
    WireJson::Read(j, "Arguments", r.Arguments);
    ReadGuidText(j, "ArtifactID", r.ArtifactID);
    WireJson::Read(j, "ArtifactType", r.ArtifactType);
    WireJson::Read(j, "Description1", r.Description1);
    WireJson::Read(j, "Description2", r.Description2);
    WireJson::Read(j, "ImageName", r.ImageName);
    ReadList(j, "Encounters", r.Encounters);
    ReadList(j, "Artifacts", r.Artifacts);
}

template <class J>
void ReadRecord(J& j, Activity& r) {
    ReadGuidText(j, "ID", r.ID);
    WireJson::Read(j, "LutUrl", r.LutUrl);
    WireJson::Read(j, "Sequence", r.Sequence);
    WireJson::Read(j, "SubSequence", r.SubSequence);
    WireJson::Read(j, "InteractionCode", r.InteractionCode);
    WireJson::Read(j, "Description1", r.Description1);
    WireJson::Read(j, "Description2", r.Description2);
    WireJson::Read(j, "ImageName", r.ImageName);
    WireJson::Read(j, "TeacherMenuSection", r.TeacherMenuSection);
    WireJson::Read(j, "TeacherMenuActivityOrder", r.TeacherMenuActivityOrder);
    WireJson::Read(j, "ReviewMenuSection", r.ReviewMenuSection);
    WireJson::Read(j, "ActivitySubHead", r.ActivitySubHead);
    ReadList(j, "Units", r.Units);
}

template <class J>
void ReadRecord(J& j, Section& r) {
    ReadGuidText(j, "ID", r.ID);
    WireJson::Read(j, "Description", r.Description);
    ReadList(j, "Activities", r.Activities);
}

template <class J>
void ReadRecord(J& j, MenuSection& r) {
    WireJson::Read(j, "SectionName", r.SectionName);
    WireJson::Read(j, "Order", r.Order);
}

template <class J>
void ReadRecord(J& j, Course& r) {
    // For a demo course CourseManager later replaces this value with the code it was loaded under.
    WireJson::Read(j, "Code", r.Code);
    WireJson::Read(j, "Description", r.Description);
    WireJson::Read(j, "CourseName", r.CourseName);
    ReadList(j, "Sections", r.Sections);
    ReadList(j, "TeacherMenuSections", r.TeacherMenuSections);
    ReadList(j, "ReviewMenuSections", r.ReviewMenuSections);
    ReadList(j, "Interactions", r.Interactions);
}

template <class T>
void FromJson(const Json& j, T& r) {
    if (!j.is_object()) WireJson::ThrowWrongKind("record", j, "an object");
    // Reset first, so members absent from the JSON do not keep old values and ReadList does not
    // append to old entries when a record is read into twice.
    r = T{};
    ReadRecord(j, r);
}

// Writing: null members are left out.
void Put(Json& j, const char* name, const OptionalText& v) {
    // Empty text is not null and is written as "".
    if (v) j[name] = *v;
}
void Put(Json& j, const char* name, const StringyGuid& v) {
    // Text that was kept because it is not a GUID is written back unchanged.
    if (v._value && !v._value->empty()) j[name] = *v._value;
}
void Put(Json& j, const char* name, const Json& v) {
    if (!v.is_null()) j[name] = v;
}
template <class T>
void PutList(Json& j, const char* name, const std::vector<T>& items) {
    Json list = Json::array();
    for (const auto& item : items) {
        if constexpr (std::is_same_v<T, StringyGuid>) {
            // A missing GUID is written as null to hold its position, though reading the list back
            // drops it.
            list.push_back(item._value ? Json(*item._value) : Json(nullptr));
        } else {
            // Converts the record through its own to_json, which is how nested records get
            // written.
            list.push_back(item);
        }
    }
    // Written even when empty, as [], unlike null members.
    j[name] = std::move(list);
}

/// Builds a tree from parse events without recursion. An ordered object keeps its members in a vector
/// whose growth copies them (its keys are const), so each object's members are gathered here and moved
/// into it once, at its end, into room made for all of them.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    // Moves the tree out, so it is to be called once, after parsing has ended.
    Json Take() { return std::move(root_); }

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        open_.push_back({true, {}, {}, {}});
        return true;
    }
    bool key(string_t& k) override {
        // Waits in the innermost open object until its value arrives. Keys of a nested object go
        // to that object's own entry, so this one survives until the nested object closes.
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() override {
        // Popped before the final Put, so that the finished object lands in its parent. For
        // {"a":{"b":1}} the inner end leaves the outer object on top with key "a" waiting, and Put
        // adds the pair "a", {"b":1} to it.
        Open o = std::move(open_.back());
        open_.pop_back();
        Json object = Json::object();
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(o.members.size());
        for (auto& [k, v] : o.members) members[k] = std::move(v); // a repeated key keeps its place, the last value wins
        return Put(std::move(object));
    }
    bool start_array(std::size_t) override {
        open_.push_back({false, {}, Json::array(), {}});
        return true;
    }
    bool end_array() override {
        // As with objects, the array leaves the stack before Put, or it would be added to itself.
        Json array = std::move(open_.back().array);
        open_.pop_back();
        return Put(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Rethrown by its real type, so a handler for Json::parse_error still matches. Other
        // library errors, such as a number out of range, become a WireFormatError with the same
        // message.
        if (const auto* p = dynamic_cast<const Json::parse_error*>(&e)) throw *p;
        throw WireFormatError(e.what());
    }

private:
    // One container still being read. An object uses members and key, an array uses array; the
    // flag tells Put which.
    struct Open {
        bool object;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
        std::string key;
    };
    // Takes each finished value, scalar or container, and attaches it to the innermost open
    // container. The result true tells the parser to go on.
    bool Put(Json&& v) {
        if (open_.empty()) {
            // With nothing open, the value is the top level of the text.
            root_ = std::move(v);
        } else if (Open& o = open_.back(); o.object) {
            o.members.emplace_back(std::move(o.key), std::move(v));
        } else {
            o.array.push_back(std::move(v));
        }
        return true;
    }

    // The innermost container is last. Nesting grows this vector instead of the call stack.
    std::vector<Open> open_;
    Json root_;
};

} // namespace

// Gives one placeholder unit carrying the reason as its first description. Its number -1 keeps it
// out of queries that take unit numbers above 0, such as GetUnitList.
std::vector<Unit> Activity::EmptyUnits(std::string reason) {
    std::vector<Unit> units(1);
    units[0].Number = -1;
    units[0].Description1 = std::move(reason);
    return units;
}

// The first entry with exactly this name wins, and entries without a name are passed over. With A
// at 1 and B at 2, "B" gives 2 and "C" gives 1000, which sorts unlisted sections behind entries
// with a lower order.
int MenuSection::OrderOf(const std::vector<MenuSection>& entries, std::string_view sectionName) {
    for (const auto& e : entries)
        if (e.SectionName && *e.SectionName == sectionName) return e.Order;
    return 1000;
}

Course ReadCourse(Json&& json) {
    if (!json.is_object()) WireJson::ThrowWrongKind("course", json, "an object");
    Course course;
    // The named parameter is a mutable lvalue here, so the readers are instantiated for a
    // non-const tree, unlike those behind from_json.
    ReadRecord(json, course);
    return course;
}

Course ReadCourseText(std::string_view text, std::string_view source) {
    // Refused with the message every outside text gets, before any tree is built.
    if (engine::JsonTooDeepAt(text)) return ReadCourse(engine::ParseOutsideJsonOrThrow(text, source));
    TreeBuilder builder;
    // The result can be ignored: the builder's handlers return true, and its parse_error throws
    // instead of returning false.
    Json::sax_parse(text, &builder);
    // Valid JSON with another top level, such as a bare number or an array, gets this far and is
    // refused by ReadCourse.
    return ReadCourse(builder.Take());
}

// These overloads are found by the JSON library through the argument type, so they must stay in
// the records' namespace and outside the unnamed one.
void from_json(const Json& j, Course& r) { FromJson(j, r); }
void from_json(const Json& j, Section& r) { FromJson(j, r); }
void from_json(const Json& j, Activity& r) { FromJson(j, r); }
void from_json(const Json& j, Unit& r) { FromJson(j, r); }
void from_json(const Json& j, Encounter& r) { FromJson(j, r); }
void from_json(const Json& j, Interaction& r) { FromJson(j, r); }
void from_json(const Json& j, ArtifactInfo& r) { FromJson(j, r); }
void from_json(const Json& j, MenuSection& r) { FromJson(j, r); }

// The ordered object keeps members as they are first put, so the order of these calls is the order
// in the output.
void to_json(Json& j, const Interaction& r) {
    j = Json::object();
    Put(j, "Code", r.Code);
    Put(j, "Description1", r.Description1);
    Put(j, "Description2", r.Description2);
    Put(j, "ImageName", r.ImageName);
}

void to_json(Json& j, const ArtifactInfo& r) {
    j = Json::object();
    // Written unconditionally, where the other records leave out an ID without text.
    j["ID"] = r.ID.ToString();
    Put(j, "ArtifactType", r.ArtifactType);
}

void to_json(Json& j, const Encounter& r) {
    j = Json::object();
    Put(j, "ID", r.ID);
    Put(j, "SkillType", r.SkillType);
    Put(j, "SkillConcept", r.SkillConcept);
    Put(j, "ArtifactID", r.ArtifactID);
    Put(j, "ArtifactType", r.ArtifactType);
    Put(j, "Arguments", r.Arguments);
    PutList(j, "DistractorFor", r.DistractorFor);
}

void to_json(Json& j, const Unit& r) {
    j = Json::object();
    // Plain numbers have no null state, so they are written at any value, including 0 and the -1
    // of a placeholder unit.
    j["Number"] = r.Number;
    Put(j, "Arguments", r.Arguments);
    Put(j, "ArtifactID", r.ArtifactID);
    Put(j, "ArtifactType", r.ArtifactType);
    Put(j, "Description1", r.Description1);
    Put(j, "Description2", r.Description2);
    Put(j, "ImageName", r.ImageName);
    PutList(j, "Encounters", r.Encounters);
    PutList(j, "Artifacts", r.Artifacts);
}

void to_json(Json& j, const Activity& r) {
    j = Json::object();
    Put(j, "ID", r.ID);
    Put(j, "LutUrl", r.LutUrl);
    j["Sequence"] = r.Sequence;
    j["SubSequence"] = r.SubSequence;
    Put(j, "InteractionCode", r.InteractionCode);
    Put(j, "Description1", r.Description1);
    Put(j, "Description2", r.Description2);
    Put(j, "ImageName", r.ImageName);
    Put(j, "TeacherMenuSection", r.TeacherMenuSection);
    j["TeacherMenuActivityOrder"] = r.TeacherMenuActivityOrder;
    Put(j, "ReviewMenuSection", r.ReviewMenuSection);
    Put(j, "ActivitySubHead", r.ActivitySubHead);
    PutList(j, "Units", r.Units);
}

void to_json(Json& j, const Section& r) {
    j = Json::object();
    Put(j, "ID", r.ID);
    Put(j, "Description", r.Description);
    PutList(j, "Activities", r.Activities);
}

void to_json(Json& j, const MenuSection& r) {
    j = Json::object();
    Put(j, "SectionName", r.SectionName);
    j["Order"] = r.Order;
}

// Writing a course that was read need not reproduce its text: null list entries are gone, GUIDs
// are in lower case, and absent lists appear as [].
void to_json(Json& j, const Course& r) {
    j = Json::object();
    Put(j, "Code", r.Code);
    Put(j, "Description", r.Description);
    Put(j, "CourseName", r.CourseName);
    PutList(j, "Sections", r.Sections);
    PutList(j, "TeacherMenuSections", r.TeacherMenuSections);
    PutList(j, "ReviewMenuSections", r.ReviewMenuSections);
    PutList(j, "Interactions", r.Interactions);
}

} // namespace ZestLib

// Units are handed to scene lists (the warp menu's) as records.
ZS_REFLECT(ZestLib::Unit) {
    using U = ZestLib::Unit;
    // The number is exposed as a direct field, the descriptions through getters that turn null
    // into empty text, so a scene list cannot tell the two apart.
    type.Field("Number", &U::Number)
        .Property("Description1", [](U& u) { return u.Description1.value_or(std::string()); })
        .Property("Description2", [](U& u) { return u.Description2.value_or(std::string()); });
}
