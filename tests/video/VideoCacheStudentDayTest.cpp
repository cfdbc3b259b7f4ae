// A student logs in to the fake cloud; the first sequence's lesson clip comes from the content host into
// the cache, and the video helper then plays the cached file.
#include "VideoCacheFixture.h"
#include "learning/ServiceFixture.h"

#include "video/TesselVideoPlayer.h"
#include "video/VideoCachingManager.h"
#include "video/VideoHelper.h"
#include "video/VideoValue.h"

#include "learning/course/CourseManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include "support/ScopedState.h"
#include "support/ScriptedMediaPlayer.h"
#include "support/TestServer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

#include <algorithm>

using Tessel::Tidbits::VideoCachingManager;
using Tessel::Tidbits::VideoHelper;

namespace {

class VideoCacheStudentDay : public ServiceFixture {
protected:
    // Stands in for the content host. It is a separate server from the cloud that answers the
    // login, so clip requests are scripted here.
    testing_support::TestServer videos;

    void SetUp() override {
        ServiceFixture::SetUp();
        engine::Folders::SetContent(testing_support::SampleContent());
        nlohmann::json settings = engine::Settings::All();
        settings["course"]["demoCourseName"] = "demo";
        // Both regions point at the same server, so the test does not depend on which region the
        // settings select.
        settings["region"]["global"]["videoHost"] = videos.Url("/lessons");
        settings["region"]["china"]["videoHost"] = videos.Url("/lessons");
        engine::Settings::Use(std::move(settings));
        ZestLib::CourseManager::Initialize("K9-MWP");
        // The helper gets a scripted player, so opening the cached clip needs no real decoding.
        world->Subsystem<Tessel::Tidbits::MediaPlayerMaker>().make = [](engine::SceneObject& o) -> engine::MediaPlayerBase* {
            return o.AddComponent<testing_support::ScriptedMediaPlayer>();
        };
        cloud.AddStudent({41, "Ada", "1234"});
    }
};

} // namespace

TEST_F(VideoCacheStudentDay, TheFirstSequencesClipIsCachedAndTheHelperPlaysTheCachedFile) {
    const auto embedded = ZestLib::VideoFiles::FindClip("U1_HelloSong");
    // The clip must start out embedded and not cached. Otherwise the cached path found at the end
    // would not prove that a download took place.
    ASSERT_TRUE(embedded && !embedded->cached);
    const std::string clip = video_cache::ReadFile(embedded->fullPath);
    ASSERT_GT(clip.size(), 1000u);
    // The address carries the course name in lower case, k9-mwp, although the course manager was
    // initialized with K9-MWP.
    videos.Script("GET", "/lessons/k9-mwp/U1_HelloSong.mp4", {{200, clip, "video/mp4", {}, 0, testing_support::TestReply::Action::Answer}});

    // Both managers and the cache exist before the session is set, because setting it is what
    // leads to the list of videos checked below.
    ZestLib::StudentSessionManager::Instance();
    ZestLib::StudentActivitySequenceManager::Instance();
    auto* cache = world.Create("Video cache")->AddComponent<VideoCachingManager>();
    auto session = ZestLib::ParseStudentSession(cloud.LoginStudent(41), "test session");
    ASSERT_TRUE(session);
    ZestLib::StudentSessionManager::Instance()->SetFromSession(session);

    const auto& toCache = cache->VideosToCache();
    // Looks for this one clip and leaves room for others, since the first sequence may name more
    // videos than the test scripts.
    EXPECT_NE(std::find(toCache.begin(), toCache.end(), "U1_HelloSong"), toCache.end());
    ASSERT_TRUE(world.StepUntil([&] { return !cache->IsCaching(); }, 20, 0.25));
    const auto cached = VideoCachingManager::CacheFolder() / "U1_HelloSong.mp4";
    EXPECT_EQ(video_cache::ReadFile(cached), clip);
    EXPECT_FALSE(cache->IsOffline());

    auto* screen = world.Create("Screen");
    screen->AddComponent<engine::MeshFilter>();
    auto* helper = world.Create("Lesson")->AddComponent<VideoHelper>();
    helper->mesh = screen->AddComponent<engine::MeshRenderer>();
    helper->SetVideoClip("U1_HelloSong");
    // The embedded copy is still there, so a log line with the cached path shows that the cache is
    // searched first.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Found video file at: " + cached.string()), 1);
}
