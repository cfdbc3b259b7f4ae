// Grown-up menu tests: a small course with teacher-menu and review sections, and button templates.
#pragma once

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/SvgImage.h"

#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace menu_fixture {

// Unit 1: Games holds Memory (order 1; a second Memory activity repeats it) and Bingo (order 2); Resources
// holds Poster (order 20); Extras and Zeta are not listed in the course's order. Unit 2: Games holds Bingo and
// Soon (coming soon), Songs holds Sing (from the teachers' section). Unit 3: Songs only. Unit 4: nothing listed.
inline constexpr std::string_view kBingo = "a0000000-0000-0000-0000-000000000001";
inline constexpr std::string_view kMemory = "a0000000-0000-0000-0000-000000000002";
// Shares the interaction code "Memory" with kMemory but sits in the Play review section instead of
// Listen. Review therefore shows both, each in its own section.
inline constexpr std::string_view kMemory2 = "a0000000-0000-0000-0000-000000000003";
inline constexpr std::string_view kPoster = "a0000000-0000-0000-0000-000000000004";
inline constexpr std::string_view kExtra = "a0000000-0000-0000-0000-000000000005";
// Its teacher section "Zeta" and review section "Other" are both missing from the course's lists,
// so it tests where unlisted sections go.
inline constexpr std::string_view kZeta = "a0000000-0000-0000-0000-000000000006";
inline constexpr std::string_view kSoon = "a0000000-0000-0000-0000-000000000007";
// Its teacher section is "--" and it has no review section, which leaves unit 4 with nothing to
// list.
inline constexpr std::string_view kHidden = "a0000000-0000-0000-0000-000000000008";
// Sits in the second course section, "TeacherMenu", apart from the other activities.
inline constexpr std::string_view kSing = "b0000000-0000-0000-0000-000000000001";

// The IDs here must match the constants above, as tests compare against those. Teacher and review
// sections are ordered separately: Bingo is second within Games by its order number, yet belongs
// to the first review section. Its unit arguments are an object in unit 1 and a plain string in
// unit 2, so both forms pass through the reader.
inline constexpr std::string_view kCourseJson = R"({
  "Code": "K9-MENU",
  "TeacherMenuSections": [{"SectionName": "Games", "Order": 1}, {"SectionName": "Songs", "Order": 2},
                          {"SectionName": "Resources", "Order": 3}],
  "ReviewMenuSections": [{"SectionName": "Play", "Order": 1}, {"SectionName": "Listen", "Order": 2}],
  "Sections": [
    {"ID": "5e000000-0000-0000-0000-0000000000b1", "Description": "Start", "Activities": [
      {"ID": "a0000000-0000-0000-0000-000000000001", "InteractionCode": "Bingo", "TeacherMenuSection": "Games",
       "TeacherMenuActivityOrder": 2, "ReviewMenuSection": "Play", "Description1": "Bingo game",
       "Units": [{"Number": 1, "Arguments": {"cards": 3}}, {"Number": 2, "Arguments": "plain"}]},
      {"ID": "a0000000-0000-0000-0000-000000000002", "InteractionCode": "Memory", "TeacherMenuSection": "Games",
       "TeacherMenuActivityOrder": 1, "ReviewMenuSection": "Listen", "ActivitySubHead": "Pairs",
       "Units": [{"Number": 1}, {"Number": 3}]},
      {"ID": "a0000000-0000-0000-0000-000000000003", "InteractionCode": "Memory", "TeacherMenuSection": "Games",
       "TeacherMenuActivityOrder": 1, "ReviewMenuSection": "Play", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000004", "InteractionCode": "Poster", "TeacherMenuSection": "Resources",
       "TeacherMenuActivityOrder": 20, "ReviewMenuSection": "Unsorted", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000005", "InteractionCode": "Extra", "TeacherMenuSection": "Extras",
       "ReviewMenuSection": "--", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000006", "InteractionCode": "Zeta", "TeacherMenuSection": "Zeta",
       "ReviewMenuSection": "Other", "Units": [{"Number": 1}]},
      {"ID": "a0000000-0000-0000-0000-000000000007", "InteractionCode": "Soon", "TeacherMenuSection": "Games",
       "TeacherMenuActivityOrder": 3, "ImageName": "ComingSoon_Splash", "Units": [{"Number": 2}]},
      {"ID": "a0000000-0000-0000-0000-000000000008", "InteractionCode": "Hidden", "TeacherMenuSection": "--",
       "Units": [{"Number": 4}]}]},
    {"ID": "5e000000-0000-0000-0000-0000000000b2", "Description": "TeacherMenu", "Activities": [
      {"ID": "b0000000-0000-0000-0000-000000000001", "InteractionCode": "Sing", "TeacherMenuSection": "Songs",
       "Units": [{"Number": 2}, {"Number": 3}]}]}
  ]
})";

// Parses the text anew on each call, so a test gets its own Course object. It sets the student's
// course only; a test that needs a session or a demo course has to add them itself.
inline void InstallCourse() {
    ZestLib::CourseManager::SetStudentCourseCode("K9-MENU");
    ZestLib::CourseManager::SetStudentCourse(
        std::make_shared<ZestLib::Course>(ZestLib::ReadCourse(engine::Json::parse(kCourseJson))));
}

// Returns the object rather than its Text, so it can be given children or searched by path;
// callers that want the component fetch it with GetComponent.
inline engine::SceneObject* AddText(testing_support::TestWorld& world, engine::SceneObject* parent, std::string name) {
    engine::SceneObject* o = world.Create(std::move(name), parent);
    o->AddComponent<engine::Text>();
    return o;
}

/// An inactive button template whose children carry the given texts, and a picture at "Thumbnail/Image".
inline engine::SceneObject* ButtonTemplate(testing_support::TestWorld& world, engine::SceneObject* parent,
                                           std::string name, const std::vector<std::string>& texts,
                                           bool picture = false) {
    engine::SceneObject* o = world.Create(std::move(name), parent);
    o->AddComponent<engine::Button>();
    // Each string becomes the name of a child with a Text component, and that name is the path by
    // which TextAt finds it.
    for (const auto& t : texts) AddText(world, o, t);
    // The inner call runs first and makes "Thumbnail", which then becomes the parent of "Image".
    if (picture) world.Create("Image", world.Create("Thumbnail", o))->AddComponent<engine::SvgImage>();
    // Only the template itself is switched off. Its children stay active in their own right, so a
    // copy needs just its top object turned on.
    o->SetActive(false);
    return o;
}

inline std::string TextAt(const engine::SceneObject* o, std::string_view path) {
    const engine::SceneObject* c = o ? o->Find(path) : nullptr;
    const auto* t = c ? c->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

// Fires the click event directly without asking whether the button is interactable, so tests check
// that separately. The object must have a Button.
inline void Click(const engine::SceneObject* button) { button->GetComponent<engine::Button>()->onClick.Invoke(); }

/// The active children's texts at `path`.
inline std::vector<std::string> Shown(const engine::SceneObject* column, std::string_view path) {
    std::vector<std::string> out;
    for (const auto& c : column->Children())
        if (c->ActiveSelf()) out.push_back(TextAt(c.get(), path));
    return out;
}

} // namespace menu_fixture
