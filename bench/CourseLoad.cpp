// Loading a course of about 1 MB from its text into records, beside parsing the same text alone.
#include "engine/reflect/Json.h"
#include "learning/course/CourseRecords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

/// A course shaped like the real one: sections of activities, units with value-tree parameters and encounters.
const std::string& CourseText() {
    // Built on the first call and kept. Both benchmarks fetch the text before their timed loops,
    // so building it isn't measured.
    static const std::string text = [] {
        engine::Json course = {{"Code", "K9-MWP"}, {"Description", "Benchmark course"}, {"Sections", engine::Json::array()}};
        int id = 0;
        // A counter makes the ids distinct and the text the same on every run. The third id is
        // 00000003-0000-4000-8000-000000000015, since 3 * 7 is 15 in hex; its 36 characters and
        // the terminator fit the buffer.
        auto guid = [&id] {
            ++id;
            char buf[40];
            std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012x", static_cast<unsigned>(id), static_cast<unsigned>(id * 7));
            return std::string(buf);
        };
        std::string out;
        // The size tested is that of the last dump, so the text ends with the first whole section
        // that brings it to 1,000,000 bytes or more. An empty text at the start ensures at least
        // one section.
        for (int s = 0; out.size() < 1'000'000; ++s) {
            engine::Json section = {{"ID", guid()}, {"Description", "Section " + std::to_string(s)}, {"Activities", engine::Json::array()}};
            for (int a = 0; a < 8; ++a) {
                // Activities pair up under a sequence number: a = 5 gets Sequence 2 and
                // SubSequence 1, so eight activities fill four sequences.
                engine::Json activity = {{"ID", guid()}, {"LutUrl", nullptr}, {"Sequence", a / 2}, {"SubSequence", a % 2},
                                         {"InteractionCode", "Game" + std::to_string(a)}, {"Description1", "--"},
                                         {"Description2", "Line two"}, {"ImageName", "--"}, {"TeacherMenuSection", "Games"},
                                         {"TeacherMenuActivityOrder", a}, {"ReviewMenuSection", "--"}, {"ActivitySubHead", ""},
                                         {"Units", engine::Json::array()}};
                for (int u = 1; u <= 3; ++u) {
                    engine::Json words = engine::Json::array();
                    for (const char* w : {"cat", "hat", "sun", "dog"})
                        words.push_back({{"wordText", w},
                                         {"wordAudio", {{"$type", "ZestLib.AudioValue"}, {"resource", std::string("Word_") + w}, {"lazyLoad", true}}}});
                    engine::Json encounters = engine::Json::array();
                    // Kept in a variable because the second encounter names the first as the one
                    // it distracts from; another call to guid would give a different id.
                    const std::string target = guid();
                    encounters.push_back({{"ID", target}, {"SkillType", "Vocabulary"}, {"SkillConcept", "cat"}, {"DistractorFor", engine::Json::array()}});
                    encounters.push_back({{"ID", guid()}, {"SkillType", "Vocabulary"}, {"SkillConcept", "hat"}, {"DistractorFor", {target}}});
                    activity["Units"].push_back({{"Number", u},
                                                 {"Arguments", {{"Words", words}, {"Video", {{"$type", "ZestLib.VideoValue"}, {"videoName", "Clip"}}}}},
                                                 {"ArtifactID", nullptr}, {"Description1", "--"}, {"Description2", ""},
                                                 {"ImageName", "Thumb"}, {"Encounters", encounters}, {"Artifacts", engine::Json::array()}});
                }
                section["Activities"].push_back(std::move(activity));
            }
            course["Sections"].push_back(std::move(section));
            // The whole course is written out again after each section to learn its length. That
            // repeats work, but only during the one build.
            out = course.dump();
        }
        return out;
    }();
    return text;
}

// The baseline for LoadIntoRecords. The parsed document is destroyed inside the loop, so freeing
// it counts towards the time.
void ParseOnly(benchmark::State& state) {
    const std::string& text = CourseText();
    for (auto _ : state) {
        auto json = engine::Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Parses afresh in each iteration, so its time includes what ParseOnly measures; the difference
// between the two is roughly the cost of making the records.
void LoadIntoRecords(benchmark::State& state) {
    const std::string& text = CourseText();
    for (auto _ : state) {
        auto course = ZestLib::ReadCourse(engine::Json::parse(text));
        benchmark::DoNotOptimize(course);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadIntoRecords)->Unit(benchmark::kMillisecond);
