// The first scene's expansion media check and download, against a loopback media host.
#include "ShellFixture.h"

#include "shell/startup/MediaDownloader.h"
#include "shell/startup/ObbHelper.h"

#include "support/TestServer.h"

using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;

namespace {

/// A world with the package's old expansion files, a content pack of its own (an "ObbVersion" resource
/// when asked, an empty "Intro" scene) and a loopback media host.
struct MediaSetup {
    // Member order matters: the folders below are built from this world's temporary folder, so it
    // must be constructed first.
    TestWorld world;
    TestServer media;
    std::filesystem::path obb = world.TempFolder() / "obb";
    std::filesystem::path content = world.TempFolder() / "content";
    std::vector<std::string> loaded;
    // The name follows from the facts in TestFacts: version code 27 and package "org.test.app".
    static constexpr const char* kNewFile = "main.27.org.test.app.obb";

    MediaSetup() {
        engine::Platform::SetFacts(TestFacts(obb));
        // A content pack of its own: the "ObbVersion" resource and an empty "Intro" scene.
        WriteFile(content / "settings.json", "{}");
        WriteFile(content / "Scenes" / "Intro.json", R"({"name": "Intro", "objects": []})");
        std::filesystem::create_directories(content / "Resources");
        engine::Folders::SetContent(content);
        SetSetting("media", "host", media.Url());
        // The listener keeps a pointer to this object, so a MediaSetup must stay where it was
        // constructed.
        world->SceneLoaded.Add([this](engine::Scene* s) { loaded.push_back(s->Name()); });
        // Two main files of this package, one patch file and one main file of another package:
        // only the first two may be deleted after a download.
        for (const char* old : {"main.25.org.test.app.obb", "main.26.org.test.app.obb", "patch.26.org.test.app.obb",
                                "main.26.org.other.app.obb"})
            WriteFile(obb / old, "old");
    }

    void SetObbVersion(std::string_view text) { WriteFile(content / "Resources" / "ObbVersion.txt", text); }

    // Creates the component and gives it two frames, enough for the version check to load "Intro"
    // or to show the missing-media message and begin the download.
    MediaDownloader* Start() {
        auto* d = world.Create("Start")->AddComponent<MediaDownloader>();
        world.Step();
        world.Step();
        return d;
    }
    /// Steps until the download routine has ended.
    void Finish() {
        // No routine left means the download has ended, well or badly, so callers still check the
        // outcome. A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(world.StepUntil([&] { return world->Routines().Count() == 0; }));
    }
    bool Has(const char* name) const { return std::filesystem::exists(obb / name); }
};

class MediaDownloaderTest : public ::testing::Test, protected MediaSetup {};

// The resource text must equal the version code exactly: "27" matches 27, but "27\n" does not and
// leads to a download. With a version code of -1 the text doesn't matter and the intro loads.
TEST(MediaDownloaderCheck, VersionMatchDecidesBetweenIntroAndDownload) {
    struct Case {
        const char* name;
        std::optional<std::string> obbVersion;
        std::int32_t versionCode;
        bool intro;
    } cases[] = {
        {"equal", "27", 27, true},
        {"trailing line break", "27\n", 27, false},
        {"absent", std::nullopt, 27, false},
        {"other version", "26", 27, false},
        {"no version code", "anything", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new setup for each row gives it its own files, request count and list of loaded
        // scenes.
        MediaSetup t;
        auto facts = TestFacts(t.obb);
        facts.versionCode = c.versionCode;
        // Replaces the facts that the MediaSetup constructor has set, and must come before
        // Start().
        engine::Platform::SetFacts(facts);
        // A missing value leaves the resource file out altogether, which is a different case from
        // an empty file.
        if (c.obbVersion) t.SetObbVersion(*c.obbVersion);
        // Scripted for the intro rows too, so that a needless download there would show up in the
        // request count.
        t.media.Script("GET", std::string("/K9-MWP/") + MediaSetup::kNewFile, {TestReply::Text(200, "new")});

        auto* d = t.Start();
        EXPECT_EQ(t.loaded, c.intro ? std::vector<std::string>{"Intro"} : std::vector<std::string>{});
        if (c.intro) {
            EXPECT_EQ(t.media.RequestCount(), 0u);
            EXPECT_TRUE(t.Has("main.25.org.test.app.obb"));
        } else {
            // The download is still to be waited for here, so the first message is the one on
            // show.
            EXPECT_EQ(d->userMessage, MediaDownloader::kMissingMediaMessage);
            t.Finish();
            EXPECT_EQ(t.media.RequestCount(), 1u);
            EXPECT_TRUE(d->readyForRestart);
        }
    }
}

TEST_F(MediaDownloaderTest, OldMainFilesGoOnlyOnceTheNewOneIsComplete) {
    media.Script("GET", std::string("/K9-MWP/") + kNewFile, {TestReply::Text(200, "new media")});
    auto* d = Start();
    Finish();
    EXPECT_TRUE(d->readyForRestart);
    EXPECT_EQ(d->userMessage, MediaDownloader::kDownloadedMessage);
    EXPECT_EQ(engine::Files::ReadText(obb / kNewFile).value_or(""), "new media");
    // Both older main files of this package are gone, while its patch file and the other package's
    // main file stay.
    EXPECT_FALSE(Has("main.25.org.test.app.obb"));
    EXPECT_FALSE(Has("main.26.org.test.app.obb"));
    EXPECT_TRUE(Has("patch.26.org.test.app.obb"));
    EXPECT_TRUE(Has("main.26.org.other.app.obb"));
    // After a download the scene stays where it is: the component asks for a restart and doesn't
    // load "Intro".
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Successfully downloaded main.27.org.test.app.obb"), 1);
}

TEST_F(MediaDownloaderTest, AFailedDownloadKeepsTheOldFilesAndSaysSo) {
    // One reply fails by its status; the other has a good status but breaks off inside the body,
    // when part of the file may already have been received.
    for (auto reply : {TestReply::Text(404, "no such file"), TestReply::DropMidBody(200, std::string(4096, 'x'))}) {
        SCOPED_TRACE(reply.status);
        media.Script("GET", std::string("/K9-MWP/") + kNewFile, {reply});
        // The log is cleared so that the error count below covers this pass alone, without lines
        // from the first reply.
        world.ClearLog();
        auto* d = Start();
        Finish();
        EXPECT_FALSE(d->readyForRestart);
        EXPECT_EQ(d->userMessage, MediaDownloader::kDownloadErrorMessage);
        EXPECT_FALSE(Has(kNewFile));
        // The partial file must not be left behind either, or a broken download would remain on
        // disk.
        EXPECT_FALSE(std::filesystem::exists(obb / (std::string(kNewFile) + ".part")));
        EXPECT_TRUE(Has("main.25.org.test.app.obb"));
        EXPECT_TRUE(Has("main.26.org.test.app.obb"));
        EXPECT_GE(world.CountLog(engine::LogType::Error), 2); // the missing-media line and the request's error
    }
}

TEST_F(MediaDownloaderTest, WithoutStorageOrMediaHostNothingIsDownloaded) {
    auto facts = TestFacts(obb);
    facts.externalStorageState = "removed";
    engine::Platform::SetFacts(facts);
    auto* d = Start();
    // Without mounted storage the message never moves on to a download error, because no download
    // is tried.
    EXPECT_EQ(d->userMessage, MediaDownloader::kMissingMediaMessage);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "External storage is not available!"), 1);

    engine::Platform::SetFacts(TestFacts(obb));
    // Storage is back but the host is empty: now the download routine runs and fails before it
    // sends a request. The request count below covers both halves of the test.
    SetSetting("media", "host", "");
    auto* e = Start();
    Finish();
    EXPECT_EQ(e->userMessage, MediaDownloader::kDownloadErrorMessage);
    EXPECT_EQ(media.RequestCount(), 0u);
    EXPECT_TRUE(Has("main.25.org.test.app.obb"));
}

TEST(MediaDownloaderProgress, PercentTextsPadToSixCharacters) {
    // The number is a percentage with at most one decimal, padded on the left to six characters
    // before the percent sign. 0.12345 gives 12.345, shown as "12.3" after two spaces; 1 gives
    // "100" without a decimal after three spaces; 12.3456 gives "1234.6", which fills the six
    // exactly.
    const std::pair<double, const char*> cases[] = {
        {0, "     0%"}, {0.123, "  12.3%"}, {1, "   100%"}, {0.5, "    50%"}, {0.12345, "  12.3%"}, {12.3456, "1234.6%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(MediaDownloader::ProgressText(progress), text) << progress;
}

} // namespace
