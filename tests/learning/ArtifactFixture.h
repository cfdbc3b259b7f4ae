// Artifact tests' fixture: a world, the fake cloud service, logins of students 7 and 8, and read outcomes.
#pragma once

#include "learning/service/ArtifactManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace artifact_tests {

/// What one read called back with, and how often.
struct ReadOutcome {
    int successes = 0;
    int errors = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::string error;
    int Calls() const { return successes + errors; }
};

using testing_support::FakeFault;
using testing_support::FakeWriteKind;

inline ZestLib::Guid Id(const char* text) { return *ZestLib::Guid::Parse(text); }
inline const ZestLib::Guid kHoney = Id("5b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10");

class ArtifactFixture : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    testing_support::FakeCloud cloud;
    int loadingStarted = 0;
    int loadingCompleted = 0;

    void SetUp() override {
        cloud.PointAppAtMe();
        ZestLib::ServiceManager::ReloadConfiguration();
        cloud.AddStudent({7, "Ana", "251"});
        cloud.AddStudent({8, "Ben", "252"});
        Artifacts().OnLoadingStarted.Add([this] { ++loadingStarted; });
        Artifacts().OnLoadingCompleted.Add([this] { ++loadingCompleted; });
    }

    static ZestLib::ArtifactManager& Artifacts() { return *ZestLib::ArtifactManager::Instance(); }
    static ZestLib::StudentSessionManager& Sessions() { return *ZestLib::StudentSessionManager::Instance(); }

    /// Makes a session of the student current, with a token the fake issued.
    void LogIn(int studentID, std::chrono::minutes expiresIn = std::chrono::minutes(60)) {
        auto session = std::make_shared<ZestLib::StudentSession>();
        session->Token = testing_support::FakeCloud::TokenOf(cloud.LoginStudent(studentID));
        session->StudentID = studentID;
        session->Expiration = ZestLib::WireTime::Now() + expiresIn;
        Sessions().SetFromSession(session);
    }

    std::shared_ptr<ReadOutcome> Get(const ZestLib::Guid& id, const std::string& defaultValue = {}) {
        auto o = std::make_shared<ReadOutcome>();
        Artifacts().Get(
            id, [o](const std::string& t) { ++o->successes; o->text = t; },
            [o](const std::string& e) { ++o->errors; o->error = e; }, defaultValue);
        return o;
    }
    std::shared_ptr<ReadOutcome> GetBinary(const ZestLib::Guid& id) {
        auto o = std::make_shared<ReadOutcome>();
        Artifacts().GetBinary(
            id, [o](const std::vector<std::uint8_t>& b) { ++o->successes; o->bytes = b; },
            [o](const std::string& e) { ++o->errors; o->error = e; });
        return o;
    }
    /// Steps until the read called back, then a few frames more so a second callback would show.
    void Finish(const std::shared_ptr<ReadOutcome>& o) {
        EXPECT_TRUE(tw.StepUntil([&] { return o->Calls() > 0; }));
        tw.Steps(5);
    }
    /// Steps until the fake stored this many artifact writes and the write queue took in the replies (a
    /// write counts as queued until then).
    bool WaitForArtifactWrites(std::size_t n) {
        auto& writer = *ZestLib::Internal::CommunicationWriter::Instance();
        return tw.StepUntil([&] {
            return cloud.Writes(testing_support::FakeWriteKind::Artifact).size() >= n && writer.Queue().IsEmpty() &&
                   !writer.IsWorkerRunning();
        });
    }
};

} // namespace artifact_tests
