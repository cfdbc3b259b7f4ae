// A world for the session tests: the cloud address on a loopback server, a demo class code, the toast templates.
#pragma once

#include "support/TestServer.h"
#include "support/ScopedState.h"
#include "support/TestWorld.h"

#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "foundation/toasts/Toast.h"
#include "learning/session/StudentSession.h"

#include <memory>
#include <string>
#include <vector>

namespace session_fixture {

inline constexpr const char* kDemoCode = "abcd";
inline constexpr const char* kToken = "tok-7f3a91c2e5";

class SessionWorld {
public:
    SessionWorld() {
        engine::Folders::SetContent(testing_support::SampleContent());
        engine::Settings::Use({{"course", {{"demoCourseName", kDemoCode}}},
                               {"region", {{"global", {{"apiHost", server.Url()}}}}}});
    }

    /// A student session that expires in an hour.
    static std::shared_ptr<ZestLib::StudentSession> Student(int id, std::string token = kToken) {
        auto s = std::make_shared<ZestLib::StudentSession>();
        s->Token = std::move(token);
        s->SessionID = ZestLib::GuidUtility::NewGuid();
        s->Expiration = ZestLib::WireTime::Now() + std::chrono::hours(1);
        s->StudentID = id;
        s->StudentName = "Student " + std::to_string(id);
        return s;
    }

    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (auto* toast : world->FindObjectsOfType<ZestLib::Toast>())
            if (auto* text = toast->text.Get()) out.push_back(text->GetText());
        return out;
    }

    /// No log line holds the text.
    bool LogHolds(const std::string& text) const {
        for (const auto& e : world.Log())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }

    testing_support::TestServer server; // before the world: requests in flight end with the world
    testing_support::TestWorld world;
};

} // namespace session_fixture
