// CommunicationWriter: the persistent queue of writes to the cloud service and the worker that sends them.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/FileQueue.h"
#include "learning/service/PendingWrite.h"
#include "learning/service/ServiceUtility.h"
#include "learning/service/WaitForConnection.h"

#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

namespace ZestLib::Internal {

/// Writes live in "CommQueue" (one file per write, oldest first) until the service took them. One worker
/// routine sends them one at a time with the token of the session that queued them:
/// - a write that got no HTTP reply stays at the head while "/clients" on the region's cloud address is
///   checked every 10 s; such a failure is not counted when a check failed (the connection was lost);
/// - any other failure counts: the write goes to the tail (behind every write queued since), and the
///   worker pauses before its next send (10 s, doubling to 5 min, back to none after a success), as it
///   does when the disk fails it;
/// - a write dies on its fifth counted failure, or at once when its request cannot be built, into
///   "DeadMessages"; those present when "Revival.txt" is missing are queued again once.
/// Every change persists the new file before the old one goes, so a crash at any point delivers each
/// queued write at least once. A write that cannot be put on disk (a full or read-only disk) waits in
/// memory behind the files, in order, while the worker tries to write it out before each send; one
/// error line tells of it until the memory is empty again. A queue file that does not parse is set aside in "DeadMessages" with
/// the suffix ".unreadable" and the rest goes on.
class CommunicationWriter : public ManagerBehaviour<CommunicationWriter> {
public:
    static constexpr const char* QueueFolderName = "CommQueue";
    static constexpr const char* DeadMessageFolderName = "DeadMessages";
    static constexpr const char* ReviveDeadMessagesFileName = "Revival.txt";
    static constexpr const char* UnreadableSuffix = ".unreadable";
    static constexpr int maxWriteAttempts = 5;
    static constexpr double FirstBackoffSeconds = 10;
    static constexpr double MaxBackoffSeconds = 300;

    /// Seconds each write request may take, and each connection check.
    int requestTimeout = ServiceUtility::DefaultTimeout;
    int connectionCheckTimeout = WaitForConnection::DefaultCheckTimeout;

    ~CommunicationWriter() override;
    void Start() override;

    /// Queues a body text for the full address with the current student session's token. Returns at once.
    void Enqueue(const std::string& itemText, const std::string& url, const std::string& method);
    /// The same for an object, first written as JSON text.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string>)
    void Enqueue(const T& item, const std::string& url, const std::string& method) {
        Enqueue(ServiceUtility::ObjectToRequestText(item), url, method);
    }
    /// Queues a prepared record; nothing in a global demo session.
    void Enqueue(PendingWrite write);

    /// Starts the worker unless it runs or the queue is empty; runs the revival check first.
    void StartWorker();
    bool IsWorkerRunning() const { return workerRunning_; }
    /// Seconds the worker waits before its next send (0 when it does not).
    double BackoffSeconds() const { return backoffSeconds_; }

    /// Whether a request error text stands for a lost connection (no reply arrived).
    static bool ErrorMessageMatchesDisconnection(const std::string& message);
    /// The folder inside the persistent data folder, created if missing.
    static std::filesystem::path GetFullPath(const std::string& folderName);
    /// "yyyy-dd-M--HH-mm-ss": the names of dead-letter files (without ".json") and the revival mark.
    static std::string DeadMessageTimeText(const std::tm& localTime);

    FileQueue& Queue();
    /// Writes waiting in memory for the disk.
    std::size_t HeldInMemory() const { return memory_.size(); }
    /// Queues the dead writes again once, oldest file first, unless "Revival.txt" is there.
    void ReviveCheck();

private:
    engine::Routine Worker();
    /// The head write; a head that does not parse is set aside and the next one read. Null when the
    /// queue ran out or the head could not be read or set aside.
    std::optional<PendingWrite> PeekWrite();
    /// Counts the failure of the head write, then puts it at the tail or among the dead; the head goes
    /// only once its new file is written. False when nothing could be written (the head stays).
    bool HandleFailedWrite(PendingWrite write, bool immediateAbort);
    /// Appends without the demo check: failed writes of a real session stay queued. False when the disk
    /// refused it, or writes in memory must go first and could not.
    bool AppendToQueue(const PendingWrite& write);
    /// Moves the writes held in memory to the files, oldest first; true once none is left.
    bool FlushMemory();
    bool HasWork() { return !Queue().IsEmpty() || !memory_.empty(); }
    /// A new file in "DeadMessages" named by the local time, with "-N" when that name is taken.
    static std::filesystem::path FreeDeadMessagePath(const std::string& extension);
    /// Lengthens the pause before the next send: 10 s, doubling, at most 5 min.
    void BackOff();

    std::unique_ptr<FileQueue> queue_;
    std::deque<PendingWrite> memory_;
    bool workerRunning_ = false;
    double backoffSeconds_ = 0;
};

} // namespace ZestLib::Internal
