// The "VideoLesson" activity template on the clips the build makes: the unit's video plays with its
// subtitles and the "Finished" task completes at its end.
#include "video/TesselVideoPlayer.h"
#include "video/VideoHelper.h"

#include "foundation/values/TupleValue.h"
#include "scripting/conditions/Task.h"

#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/text/Text.h"

#include <gtest/gtest.h>

// Runs the whole template rather than single parts: the arguments name a video, and the lesson's
// own objects must pass it to the player, show its subtitles and complete the task without further
// help from the test.
TEST(VideoLessonTemplate, PlaysTheUnitsVideoWithSubtitlesAndCompletesFinishedAtItsEnd) {
    testing_support::TestWorld w;
    engine::SceneObject* lesson = engine::scene::InstantiateTemplate(w.world(), "VideoLesson");
    ASSERT_NE(lesson, nullptr);
    auto* arguments = lesson->Find("Arguments")->GetComponent<ZestLib::TupleValue>();
    ASSERT_NE(arguments, nullptr);
    arguments->Load(ZestLib::Json::parse(R"({"Video": {"$type": "ZestLib.VideoValue", "videoName": "U2_WeGoSong",
                                                     "areSubtitlesRequired": true}})"),
                    true);
    auto* task = lesson->Find("Finished")->GetComponent<Task>();
    auto* helper = lesson->Find("Video")->GetComponent<Tessel::Tidbits::VideoHelper>();
    auto* subtitles = lesson->Find("Subtitles")->GetComponent<engine::Text>();
    ASSERT_TRUE(task && helper && subtitles);

    // Gathers the subtitle lines in the order they first appear. The text is polled on every step,
    // so a line already contained in the string is skipped, and one that stays up for many steps
    // is added once.
    std::string seen;
    ASSERT_TRUE(w.StepUntil(
        [&] {
            if (const std::string& line = subtitles->GetText(); !line.empty() && seen.find(line) == std::string::npos) seen += line + "|";
            return task->IsComplete();
        },
        30, 0.05)) << (helper->Player() ? helper->Player()->StateName() : "no player") << " [" << helper->videoName << "]";
    // Only the end of the path is compared, because the folder in front of it depends on where the
    // content lies.
    EXPECT_NE(helper->Player()->VideoPath().find("Videos/LQ/U2_WeGoSong.mp4"), std::string::npos);
    EXPECT_EQ(seen, "We go, we go!|We go to the park.|");
    EXPECT_GT(helper->VideoLength(), 5.0f);
    // A lesson that finishes may still have logged errors on the way, so the log is searched as
    // well.
    for (const auto& entry : w.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}
