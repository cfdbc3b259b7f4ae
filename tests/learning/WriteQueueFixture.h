// Shared set-up of the write-queue tests: the cloud address on a loopback server, driving frames, restarts.
#pragma once

#include "foundation/region/RegionManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/PendingWrite.h"
#include "support/TestServer.h"
#include "support/TestWorld.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace write_queue_test {

using ZestLib::Internal::CommunicationWriter;
using ZestLib::Internal::PendingWrite;
using testing_support::TestReply;
using testing_support::TestRequestRecord;
using testing_support::TestServer;
using testing_support::TestWorld;

/// The region's cloud address is the server's "/uslive" (the test world puts the settings back).
struct CloudAtServer {
    explicit CloudAtServer(const TestServer& server) {
        nlohmann::json s = engine::Settings::All();
        if (!s.is_object()) s = nlohmann::json::object();
        s["region"]["global"]["apiHost"] = server.Url();
        engine::Settings::Use(std::move(s));
    }
};

inline CommunicationWriter& Writer() { return *CommunicationWriter::Instance(); }

/// Ends the writer (its scene object goes) so that the next Writer() is a new one on the same folders.
inline void Restart(TestWorld& w) {
    if (CommunicationWriter* writer = CommunicationWriter::Instance()) w->DestroyImmediate(writer->Owner());
}

/// Steps frames of dt seconds of game clock, with a short real pause between them for the server and the
/// transfers, until done() holds or realSeconds passed; returns done().
inline bool Drive(TestWorld& w, const std::function<bool()>& done, double dt = 0.25, double realSeconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        w.Step(dt);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

/// Whether the writer has nothing left to do.
inline bool Idle() {
    CommunicationWriter& writer = Writer();
    return writer.Queue().IsEmpty() && !writer.IsWorkerRunning();
}

inline std::filesystem::path QueueFolder() { return engine::Folders::PersistentData() / CommunicationWriter::QueueFolderName; }
inline std::filesystem::path DeadFolder() { return engine::Folders::PersistentData() / CommunicationWriter::DeadMessageFolderName; }

/// The names in a folder whose extension is exactly `extension` (all when empty), sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder, const std::string& extension = {}) {
    std::vector<std::string> out;
    for (const engine::FileEntry& e : engine::Files::List(folder))
        if (extension.empty() || e.path.extension() == extension) out.push_back(e.name);
    return out;
}

/// The dead writes, in name order.
inline std::vector<PendingWrite> DeadWrites() {
    std::vector<PendingWrite> out;
    for (const std::string& name : Names(DeadFolder(), ".json")) out.push_back(PendingWrite::Parse(*engine::Files::ReadText(DeadFolder() / name)));
    return out;
}

/// The writes the server was sent on a path, in arrival order.
inline std::vector<TestRequestRecord> Sent(const TestServer& server, const std::string& path) {
    std::vector<TestRequestRecord> out;
    for (TestRequestRecord& r : server.Journal())
        if (r.path == path) out.push_back(std::move(r));
    return out;
}

} // namespace write_queue_test
