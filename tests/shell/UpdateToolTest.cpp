// The desktop update check: the updater folder, its XML configuration, the loopback update server and the
// updater program's start.
#include "ShellFixture.h"

#include "shell/updates/UpdateTool.h"
#include "shell/updates/UpdaterExtension.h"

#include "support/TestServer.h"

#include <pugixml.hpp>

using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;
namespace ux = Tessel::ExtensionMethods::UpdaterExtension;

namespace {

// Follows the desktop update check from its configuration to the program start: an XML file in the
// updater folder gives the server address, the server's answer gives a version, and the button
// appears when that version is newer and the program may be run. SetUp prepares a case in which
// all of this works, and the tests then spoil one part at a time. Launches are recorded in
// `started` instead of being run. Init() runs one check to its end, so the button is read only
// after it.
class UpdateToolTest : public ::testing::Test {
protected:
    TestWorld world;
    TestServer server;
    // Declared after the world, whose temporary folder it is built from.
    std::filesystem::path folder = world.TempFolder() / "updater";
    std::vector<engine::Platform::Launch> started;
    engine::SceneObject* button = nullptr;
    UpdateTool* tool = nullptr;

    void SetUp() override {
        engine::Platform::SetFacts(TestFacts({}));
        // Returning true reports a successful start, though no process is created.
        engine::Platform::SetLauncher([this](const engine::Platform::Launch& l) {
            started.push_back(l);
            return true;
        });
        SetSetting("updater", "folder", folder.string());
        WriteConfig(server.Url("/version"));
        server.Script("GET", "/version", {TestReply::Text(200, R"({"version":"1.9.9","update_time":"2024-05-01","infos":[]})")});
        // Mode 0755 lets the owner alone write and everyone execute, which the check accepts.
        Program(0755);
        button = world.Create("UpdateButton");
        // Hidden at first, so a visible button after Init() is the work of the check.
        button->SetActive(false);
        tool = world.Create("UpdateTool")->AddComponent<UpdateTool>();
        tool->updateButton.Reset(button);
    }

    // The address goes into the XML text unescaped, so it must not contain a quote, an ampersand
    // or a less-than sign.
    void WriteConfig(const std::string& url) {
        // The entry sits two levels down, after another key, and a later entry loses.
        WriteFile(folder / "update.exe.config", "<configuration><appSettings><add key=\"other\" value=\"x\"/>"
                                                "<group><add key=\"checkoutPath\" value=\"" + url + "\"/></group>"
                                                "<add key=\"checkoutPath\" value=\"https://later.invalid/\"/>"
                                                "</appSettings></configuration>");
    }
    void Program(std::filesystem::perms perms) {
        WriteFile(folder / ux::ExeCmdExtension::exeName, "#!/bin/sh\n");
        // Replaces the whole mode, so the result doesn't depend on the umask under which the file
        // was written.
        std::filesystem::permissions(folder / ux::ExeCmdExtension::exeName, perms);
    }
    // Lets tests pass octal numbers, which don't convert to the scoped enum by themselves.
    void Program(int mode) { Program(static_cast<std::filesystem::perms>(mode)); }

    /// Runs the check as the scene does, to its end.
    void Init(const char* localVersion) {
        auto facts = TestFacts({});
        facts.versionText = localVersion;
        engine::Platform::SetFacts(facts);
        tool->Init();
        ASSERT_TRUE(world.StepUntil([&] { return !tool->IsChecking(); }));
    }
};

// The server offers 1.9.9. A local 1.10.0 is newer because 10 is greater than 9, though it would
// sort lower as text; 1.9 has no third number and counts as older; an equal version shows nothing.
TEST_F(UpdateToolTest, VersionsCompareNumberByNumber) {
    const std::pair<const char*, bool> cases[] = {{"1.10.0", false}, {"2.0", false}, {"1.9.9", false},
                                                  {"1.9.8", true},   {"1.9", true},   {"0.20.0", true}};
    for (const auto& [local, shown] : cases) {
        SCOPED_TRACE(local);
        // Hidden again for every row, so that an earlier result can't pass for this one.
        button->SetActive(false);
        Init(local);
        EXPECT_EQ(button->ActiveSelf(), shown);
    }
    // The files the updater program reads: the running version and the server's answer.
    const auto info = ux::VersionData::FromJson(engine::Files::ReadText(folder / "info.txt").value_or(""));
    ASSERT_TRUE(info);
    // Each check overwrites the file, so it holds the version of the last row.
    EXPECT_EQ(info->version, "0.20.0");
    EXPECT_EQ(info->update_time.size(), 10u);
    EXPECT_EQ(ux::VersionData::FromJson(engine::Files::ReadText(folder / "update.txt").value_or(""))->version, "1.9.9");
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "1" of the version would become part of the last escape.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "local version\xEF\xBC\x9A" "1.9.8,Server version:1.9.9"), 1);
}

TEST_F(UpdateToolTest, TheButtonStartsTheProgramInItsFolderWithoutAShell) {
    Init("1.0.0");
    ASSERT_TRUE(button->ActiveSelf());
    tool->StartUpdate();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(started[0].searchPath);
    // The full path is the single argument and no search path is used, so the program in the
    // folder is the one that starts.
    EXPECT_EQ(started[0].argv, std::vector<std::string>{(folder / "update.exe").string()});
    EXPECT_EQ(started[0].workingFolder, folder);
}

TEST_F(UpdateToolTest, AProgramOthersCanWriteOrNoProgramGetsNoButtonAndNoStart) {
    // The modes are writable by the group, writable by others, and not executable; -1 stands for
    // no file at all.
    for (int mode : {0775, 0757, 0644, -1}) {
        SCOPED_TRACE(mode);
        if (mode < 0)
            std::filesystem::remove(folder / ux::ExeCmdExtension::exeName);
        else
            Program(mode);
        button->SetActive(false);
        Init("1.0.0");
        EXPECT_FALSE(button->ActiveSelf());
        // StartUpdate refuses by itself as well, so a hidden button isn't the only thing that
        // holds the program back.
        tool->StartUpdate();
        EXPECT_TRUE(started.empty());
    }
    // A link to a good program is no program either.
    Program(0755);
    std::filesystem::rename(folder / "update.exe", folder / "real.exe");
    // The link's target has a good mode, so the refusal is due to the link itself.
    std::filesystem::create_symlink(folder / "real.exe", folder / "update.exe");
    Init("1.0.0");
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(UpdateToolTest, NoFolderNoConfigOrAPlainHttpAddressMeansNoRequest) {
    SetSetting("updater", "folder", "");
    Init("1.0.0");
    // The running version isn't even written out when no folder is set.
    EXPECT_FALSE(std::filesystem::exists(folder / "info.txt"));

    SetSetting("updater", "folder", folder.string());
    WriteConfig("http://updates.invalid/version");
    Init("1.0.0");
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "must be an https address"), 1);

    std::filesystem::remove(folder / "update.exe.config");
    Init("1.0.0");
    // Covers all three checks above: each ended before it reached the server.
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(UpdateToolTest, AFailedOrUnreadableAnswerKeepsTheButtonHidden) {
    // A server error, text that isn't JSON, a version with a part that is no number, and a dropped
    // connection.
    for (auto reply : {TestReply::Text(500, "down"), TestReply::Text(200, "not json"),
                       TestReply::Text(200, R"({"version":"9.x"})"), TestReply::Reset()}) {
        server.Script("GET", "/version", {reply});
        Init("1.0.0");
        EXPECT_FALSE(button->ActiveSelf());
    }
    // One request for each reply, so a failed check isn't tried again by itself.
    EXPECT_EQ(server.RequestCount(), 4u);
    const auto request = server.Journal().front();
    EXPECT_EQ(request.Header("Accept"), "text/html, application/xhtml+xml, */*");
}

TEST(UpdaterXml, FirstCheckoutPathInDocumentOrder) {
    pugi::xml_document d;
    // The nested "one" precedes the shallower "two" in the document, so the search goes down into
    // an element before it moves on to the next sibling.
    ASSERT_TRUE(d.load_string("<c><a><b key=\"checkoutPath\" value=\"one\"/></a><b key=\"checkoutPath\" value=\"two\"/></c>"));
    EXPECT_EQ(ux::XmlExtension::_GetValue(d.document_element()), "one");
    ASSERT_TRUE(d.load_string("<c><b key=\"other\" value=\"x\"/></c>"));
    // No match gives no value, which differs from an entry with an empty one.
    EXPECT_EQ(ux::XmlExtension::_GetValue(d.document_element()), std::nullopt);
}

} // namespace
