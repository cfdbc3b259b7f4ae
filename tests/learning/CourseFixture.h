// A small course whose shape reaches the edge cases of the course queries.
#pragma once

#include "learning/course/CourseRecords.h"

#include <string_view>

namespace course_fixture {

// Sections: "Warm Up" (student), "TeacherMenu" (teachers), "teachermenu" (student: the match is exact),
// "Last" (student). Unit numbers over all activities: 1, 3, 1, 2, 1, 0, 2, 3, 2, 2, 1.
inline constexpr std::string_view kA1 = "a1000000-0000-0000-0000-000000000001";
// Listed second in its section, but its Sequence of 1 puts it ahead of the two activities with
// Sequence 2, so list order and sorted order differ: sorted, the section reads A2, A3, A1.
inline constexpr std::string_view kA2 = "a2000000-0000-0000-0000-000000000002";
// Ties with A1 on Sequence 2 and comes first through SubSequence 0 against 1. No interaction
// record carries its code, so its display texts can only come from the code itself.
inline constexpr std::string_view kA3 = "a3000000-0000-0000-0000-000000000003";
// Sits in the teachers' section and shares unit 3 with A1 alone, which lets a test tell whether a
// query counts that section.
inline constexpr std::string_view kT1 = "b1000000-0000-0000-0000-000000000001";
// S1 and S2 share one interaction code and Sequence 4. A look-up by code gives S1, the first
// listed, while sorting by SubSequence gives S2 (1) before S1 (2).
inline constexpr std::string_view kS1 = "c1000000-0000-0000-0000-000000000001";
inline constexpr std::string_view kS2 = "c2000000-0000-0000-0000-000000000002";
inline constexpr std::string_view kL1 = "d1000000-0000-0000-0000-000000000001";

// The spelling is deliberate test data: A1's ID is in capitals while kA1 is lower case, A2 writes
// "interactionCode" with a small first letter, and the "videolesson" interaction differs in case
// from A1's code. In a raw string the backslashes in A2's Arguments reach the JSON parser, which
// yields a string that itself holds JSON. Tidying any of these would stop the tests from covering
// that rule.
inline constexpr std::string_view kCourseJson = R"({
  "Code": "K9-MWP",
  "Sections": [
    {"ID": "5e000000-0000-0000-0000-000000000001", "Description": "Warm Up", "Activities": [
      {"ID": "A1000000-0000-0000-0000-000000000001", "Sequence": 2, "SubSequence": 1, "InteractionCode": "VideoLesson",
       "Description1": "", "Description2": "Own second line", "ImageName": "--",
       "Units": [
         {"Number": 1, "Description2": "", "ImageName": "UnitOneThumb",
          "Arguments": {"Clips": [[{"$type": "ZestLib.VideoValue", "videoName": "Intro"}],
                                  {"$type": "ZestLib.AudioValue", "resource": "Word_cat"},
                                  {"$type": "ZestLib.VideoValue"}]}},
         {"Number": 3, "Description1": "Unit three line",
          "Arguments": {"$type": "ZestLib.VideoValue", "videoName": "NotBelowItself"}}]},
      {"ID": "a2000000-0000-0000-0000-000000000002", "Sequence": 1, "SubSequence": 2, "interactionCode": "MemoryGame",
       "Description1": "--",
       "Units": [
         {"Number": 1, "Arguments": "{\"Pairs\": [\"cat\", \"hat\"]}", "Encounters": [
            {"ID": "e1000000-0000-0000-0000-000000000001", "SkillConcept": "cat", "DistractorFor": []},
            {"ID": "e2000000-0000-0000-0000-000000000002", "SkillConcept": "hat",
             "DistractorFor": ["e1000000-0000-0000-0000-000000000001"]}]},
         {"Number": 2, "Arguments": "plain word"}]},
      {"ID": "a3000000-0000-0000-0000-000000000003", "Sequence": 2, "SubSequence": 0, "InteractionCode": "CountItUp",
       "Description2": null,
       "Units": [{"Number": 1}, {"Number": 0}]}]},
    {"ID": "5e000000-0000-0000-0000-000000000002", "Description": "TeacherMenu", "Activities": [
      {"ID": "b1000000-0000-0000-0000-000000000001", "InteractionCode": "TeacherOnly",
       "Units": [{"Number": 2, "Arguments": {"v": {"$type": "ZestLib.VideoValue", "videoName": "TeacherClip"}}},
                 {"Number": 3}]}]},
    {"ID": "5e000000-0000-0000-0000-000000000003", "Description": "teachermenu", "Activities": [
      {"ID": "c1000000-0000-0000-0000-000000000001", "Sequence": 4, "SubSequence": 2, "InteractionCode": "Spelling",
       "Units": [{"Number": 2}]},
      {"ID": "c2000000-0000-0000-0000-000000000002", "Sequence": 4, "SubSequence": 1, "InteractionCode": "Spelling",
       "Units": [{"Number": 2}]}]},
    {"ID": "5e000000-0000-0000-0000-000000000004", "Description": "Last", "Activities": [
      {"ID": "d1000000-0000-0000-0000-000000000001", "InteractionCode": "UnitTest", "Units": [{"Number": 1}]}]}
  ],
  "Interactions": [
    {"Code": "videolesson", "Description1": "Watch", "Description2": "--", "ImageName": "VideoThumb"},
    {"Code": "MemoryGame", "Description1": "--", "ImageName": ""}
  ]
})";

// Parses the text anew on each call and returns a separate course. Queries return pointers into
// the course they were given, so keep the result in a variable that outlives them, and don't
// compare pointers from two calls.
inline ZestLib::Course Load() { return ZestLib::ReadCourse(engine::Json::parse(kCourseJson)); }

} // namespace course_fixture
