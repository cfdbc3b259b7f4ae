// The video value: its JSON form (subtitles flag kept when set) and its content checks.
#include "video/VideoValue.h"

#include "foundation/values/MediaIssues.h"

#include "engine/reflect/Registry.h"
#include "engine/storage/Folders.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ZestLib;

TEST(VideoValueForm, LoadsAndSavesWithTheSubtitlesFlagWhenSet) {
    testing_support::TestWorld w;
    auto* v = ValueBase::Create(Json::parse(R"({"$type": "ZestLib.VideoValue", "videoName": "Intro"})"), true, "video");
    ASSERT_NE(dynamic_cast<VideoValue*>(v), nullptr);
    EXPECT_FALSE(static_cast<VideoValue*>(v)->areSubtitlesRequired);
    // A flag that is false is left out when saving, so the saved form equals the one loaded.
    EXPECT_EQ(v->Save(), Json::parse(R"({"$type": "ZestLib.VideoValue", "videoName": "Intro"})"));

    v->Load(Json::parse(R"({"videoName": "Song", "areSubtitlesRequired": true})"), false);
    const Json saved = v->Save();
    EXPECT_EQ(saved, Json::parse(R"({"$type": "ZestLib.VideoValue", "videoName": "Song", "areSubtitlesRequired": true})"));
    // Feeds the saved JSON back in to show that the flag survives a full round trip, not just the
    // writing.
    EXPECT_TRUE(static_cast<VideoValue*>(ValueBase::Create(saved, true, "copy"))->areSubtitlesRequired);

    // JSON that is not an object clears the value: the name is empty afterwards rather than still
    // "Song".
    v->Load(Json(3), false);
    EXPECT_FALSE(static_cast<VideoValue*>(v)->videoName.has_value());
}

TEST(VideoValueCheck, NamesClipsAndSubtitles) {
    testing_support::TestWorld w;
    auto* v = w.Create("video")->AddComponent<VideoValue>();
    // These two dashes pass although no such clip exists here.
    v->videoName = "--";
    EXPECT_TRUE(v->IsValid("unit"));
    v->videoName = "Don't";
    EXPECT_FALSE(v->IsValid("unit"));
    // A name refused for its form is not noted as a required video, whereas the well-formed but
    // missing clip below is.
    EXPECT_EQ(MediaIssues::Instance().RequiredVideoNames.count("Don't"), 0u);

    v->videoName = "CachedClip";
    EXPECT_FALSE(v->IsValid("unit"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Video (CachedClip) at unit"), 1);
    EXPECT_EQ(MediaIssues::Instance().RequiredVideoNames.count("CachedClip"), 1u);

    std::filesystem::create_directories(engine::Folders::TemporaryCache() / "Videos/MQ");
    // One byte is enough, since the check asks whether the file is there and not whether it plays.
    std::ofstream(engine::Folders::TemporaryCache() / "Videos/MQ/CachedClip.mp4") << "x";
    EXPECT_TRUE(v->IsValid("unit"));
    // The clip is still present, but no subtitles were made for it, so requiring them turns the
    // same value invalid.
    v->areSubtitlesRequired = true;
    EXPECT_FALSE(v->IsValid("unit"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Video Subtitles ("), 1);
}
