/*
 * Checks how the cloud address is put together from the configured host and a stored development
 * flag, and that a web request built on it arrives there. Settings come from a scoped JSON object
 * and the flag from the engine's preferences, so both have to be in place before the address is
 * read.
 */
#include "foundation/region/RegionManager.h"
#include "support/ScopedState.h"
#include "support/TestServer.h"
#include "support/TestWorld.h"

#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

using ZestLib::RegionManager;
using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;

TEST(RegionManager, CloudAddressFollowsTheStoredDevelopmentFlag) {
    TestWorld w;
    // The global host ends in a slash and the expected address still has only one before "uslive",
    // so the slash is not doubled when the parts are joined.
    testing_support::ScopedSettings settings(nlohmann::json::parse(R"({"region": {
        "global": {"apiHost": "https://api.test/", "docsUrl": "https://docs.test"},
        "china": {"apiHost": "https://api-cn.test"}}})"));
    EXPECT_FALSE(RegionManager::IsChinaVersion());
    EXPECT_FALSE(RegionManager::UseDevRegion());
    EXPECT_EQ(RegionManager::CloudUrl(), "https://api.test/uslive");
    EXPECT_EQ(RegionManager::DocsURL(), "https://docs.test");

    RegionManager::SetUseDevRegion(true);
    engine::Preferences::Reload(); // the flag reached the file
    EXPECT_EQ(engine::Preferences::GetInt("UseDevRegion"), 1);
    EXPECT_TRUE(RegionManager::UseDevRegion());
    EXPECT_EQ(RegionManager::CloudUrl(), "https://api.test/dev");

    // Writes the preference directly, past the setter, and the next address already follows it.
    engine::Preferences::SetInt("UseDevRegion", 2); // only 1 means development
    EXPECT_EQ(RegionManager::CloudUrl(), "https://api.test/uslive");
}

TEST(RegionManager, RequestsToTheCloudAddressReachTheConfiguredHost) {
    TestServer server;
    server.Script("GET", "/uslive/clients", {TestReply::Json(200, "{}")});
    TestWorld w;
    nlohmann::json s;
    // The test server's own address becomes the global host, so the request stays on this machine.
    s["region"]["global"]["apiHost"] = server.Url();
    testing_support::ScopedSettings settings(s);

    auto request = engine::WebRequest::Get(RegionManager::CloudUrl() + "/clients");
    request.Send();
    // The request finishes while the world is stepped, so the response code is read only after
    // IsDone; the assert ends the test if that never happens.
    ASSERT_TRUE(w.StepUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.ResponseCode(), 200);
    ASSERT_EQ(server.RequestCount(), 1u);
    // The recorded path shows that both the region part and the appended "/clients" reached the
    // server.
    EXPECT_EQ(server.Journal()[0].path, "/uslive/clients");
}
