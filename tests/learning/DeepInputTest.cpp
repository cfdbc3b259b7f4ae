// Course files, queue files and stored sessions of any depth are loaded or refused, never a crash.
#include "learning/course/CourseManager.h"
#include "learning/service/PendingWrite.h"
#include "learning/session/StudentSession.h"
#include "support/TestWorld.h"

#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::TestWorld;

namespace {

// Arrays(3) gives "[[[]]]", a valid JSON value nested exactly n deep, so the depth of a test text
// can be set to the single level.
std::string Arrays(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

struct Kind {
    const char* name;
    /// Nesting the text has around the nested member.
    std::size_t around;
    std::function<bool(TestWorld&, const std::string& nested)> load;
};

bool LoadCourse(TestWorld& w, const std::string& nested) {
    engine::Folders::SetContent(w.TempFolder() / "content");
    engine::Files::MakeFolder(engine::Folders::Content() / "Resources");
    engine::Files::WriteText(engine::Folders::Content() / "Resources" / "Deep.json",
                             R"({"Code": "Deep", "Sections": [{"ID": "5e000000-0000-0000-0000-000000000001", "Description": "S", "Activities": [)"
                             R"({"ID": "a1000000-0000-0000-0000-000000000001", "Units": [{"Number": 1, "Arguments": )" +
                                 nested + R"(, "ImageName": "after"}]}]}]})");
    // The name passed here matches the Deep.json written above, so a null result means that file
    // was refused.
    return ZestLib::CourseManager::GetBuildTimeCourse("Deep") != nullptr;
}

// Parse reports a refusal by throwing, while the other two loaders return null; the catch turns it
// into the same bool.
bool LoadQueueFile(TestWorld&, const std::string& nested) {
    try {
        (void)ZestLib::Internal::PendingWrite::Parse(R"({"Item": "x", "Url": "http://127.0.0.1/w", "Extra": )" + nested + "}");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadSession(TestWorld&, const std::string& nested) {
    return ZestLib::ParseStudentSession(R"({"Token": "t", "Extra": )" + nested + "}", "stored session") != nullptr;
}

TEST(DeepInput, CoursesQueueFilesAndSessionsLoadAtTheLimitAndAreRefusedPastIt) {
    // The course text puts seven levels around the nested value: the root object, Sections, a
    // section, Activities, an activity, Units and a unit. The other two texts have only their root
    // object.
    const Kind kinds[] = {{"course", 7, LoadCourse}, {"queue file", 1, LoadQueueFile}, {"stored session", 1, LoadSession}};
    for (const Kind& k : kinds) {
        for (const std::size_t depth : {engine::kJsonDepthLimit, engine::kJsonDepthLimit + 1, std::size_t{200000}}) {
            TestWorld w;
            // Taking off the surrounding levels makes the whole text exactly depth levels deep, so
            // the limit itself must load and one level more must be refused.
            EXPECT_EQ(k.load(w, Arrays(depth - k.around)), depth <= engine::kJsonDepthLimit) << k.name << " at depth " << depth;
            // At depth 200000 the text holds nearly 400000 characters, so a log message that
            // quoted it whole would break this bound.
            for (const auto& entry : w.Log()) EXPECT_LT(entry.message.size(), 1000u) << k.name;
        }
    }
}

} // namespace
