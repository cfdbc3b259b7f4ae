// The "Video cache" line of the gallery's "Video" panel: with no content host set it shows the cache
// online and idle, and a new activity sequence downloads nothing.
#include "GalleryFixture.h"

#include "video/VideoCachingManager.h"

#include "learning/course/CourseManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"

#include "engine/text/Text.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using Tessel::Tidbits::VideoCachingManager;

class GalleryVideoCache : public GalleryFixture {
protected:
    void SetUp() override {
        // As at the app's start: the course is loaded before the first scene.
        ZestLib::CourseManager::Initialize("K9-MWP");
        GalleryFixture::SetUp();
    }
    std::string TextOf(std::string_view path) {
        world.Step(); // bindings copy values into the texts each frame
        auto* text = Find("Video/Video cache/" + std::string(path))->GetComponent<engine::Text>();
        return text ? text->GetText() : "<none>";
    }
};

TEST_F(GalleryVideoCache, WithoutAContentHostTheLineShowsTheCacheOnlineAndIdle) {
    ShowOnly("Video");
    auto* cache = Find("Video/Video cache")->GetComponent<VideoCachingManager>();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(TextOf("Offline"), "Video cache: online");
    EXPECT_EQ(TextOf("Last log"), "No content host is set for videos (\"videoHost\"): videos are not cached.");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "No content host is set for videos"), 1);

    // The sequence manager moves on to the sample course's first lesson: the line names its clip, nothing downloads.
    const ZestLib::Activity* lesson = nullptr;
    for (const auto& section : ZestLib::CourseManager::ActiveCourse()->Sections)
        for (const auto& activity : section.Activities)
            if (!lesson && activity.ToString() == "VideoLesson") lesson = &activity;
    ASSERT_NE(lesson, nullptr);
    auto sequence = std::make_shared<ZestLib::ActivitySequence>(ZestLib::ActivitySequence{ZestLib::ActivityUnit(lesson, 1)});
    ZestLib::StudentActivitySequenceManager::Instance()->AdvancedToNextActivitySequence.Raise(sequence);
    EXPECT_EQ(TextOf("Last log"), "New set of videos to cache: U1_HelloSong");
    world.Steps(10);
    EXPECT_FALSE(cache->IsCaching());
    EXPECT_FALSE(std::filesystem::exists(VideoCachingManager::CacheFolder() / "U1_HelloSong.mp4"));
    EXPECT_EQ(TextOf("Offline"), "Video cache: online");
}
