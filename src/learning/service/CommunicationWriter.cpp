/*
 * Keeps writes to the service in numbered files until they are delivered, and sends them one at a
 * time from a single worker routine. Enqueue stores a write, on disk if possible and otherwise in
 * memory_, and starts the worker. Worker then loops: it pauses if a back-off is set, flushes
 * memory_, peeks at the head, sends it, and either dequeues it or passes it to HandleFailedWrite.
 * A head file goes only after its write was delivered or stored elsewhere. workerRunning_ keeps a
 * second worker from starting, and backoffSeconds_ carries the pause from one turn to the next.
 */
#include "learning/service/CommunicationWriter.h"

#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Folders.h"
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <tuple>

namespace ZestLib::Internal {

namespace {
/// Clears the worker's flag however its routine ends: finished, stopped or destroyed with the writer.
struct RunningFlag {
    bool& flag;
    ~RunningFlag() { flag = false; }
};

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CommunicationWriter::DeadMessageTimeText(local);
}
} // namespace

CommunicationWriter::~CommunicationWriter() {
    // The worker's frame refers to this writer: end it while the members still exist.
    StopAllRoutines();
    // Last chance for writes that exist only in memory: once on disk, they are found by the worker
    // of a later run.
    if (!FlushMemory())
        engine::Debug::LogError(std::to_string(memory_.size()) + " writes held in memory are lost: the queue's folder still cannot be written.");
}

void CommunicationWriter::Start() { StartWorker(); }

std::filesystem::path CommunicationWriter::GetFullPath(const std::string& folderName) {
    std::filesystem::path folder = engine::Folders::PersistentData() / folderName;
    engine::Files::MakeFolder(folder);
    return folder;
}

std::string CommunicationWriter::DeadMessageTimeText(const std::tm& t) {
    char text[48];
    // The day comes before the month, and the month has no leading zero: 5 March 2024, 09:07:02
    // gives "2024-05-3--09-07-02".
    std::snprintf(text, sizeof text, "%04d-%02d-%d--%02d-%02d-%02d", t.tm_year + 1900, t.tm_mday, t.tm_mon + 1, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

std::filesystem::path CommunicationWriter::FreeDeadMessagePath(const std::string& extension) {
    const std::filesystem::path folder = GetFullPath(DeadMessageFolderName);
    const std::string stem = LocalTimeNow();
    std::filesystem::path path = folder / (stem + extension);
    // Two writes can die within one second, so a taken name gets "-1", then "-2" and so on. The
    // name is only found here, not reserved: the caller must create the file before asking for
    // another.
    for (int n = 1; engine::Files::Exists(path); ++n) path = folder / (stem + "-" + std::to_string(n) + extension);
    return path;
}

FileQueue& CommunicationWriter::Queue() {
    // Built on first use, because the constructor of FileQueue lists the folder. The object is
    // never replaced, so references to it stay good for the writer's life.
    if (!queue_) queue_ = std::make_unique<FileQueue>(GetFullPath(QueueFolderName), ".json");
    return *queue_;
}

bool CommunicationWriter::ErrorMessageMatchesDisconnection(const std::string& message) {
    // Plain, case-sensitive search: one of these texts anywhere in the message is enough.
    for (const char* text : {"Request timeout:", "Cannot resolve destination", "Cannot connect to destination",
                             "Connection lost", "Request aborted", "Network error"})
        if (message.find(text) != std::string::npos) return true;
    return false;
}

void CommunicationWriter::Enqueue(const std::string& itemText, const std::string& url, const std::string& method) {
    PendingWrite write;
    write.Item = itemText;
    write.Url = url;
    // The token is stored with the write, so a later change of session does not alter whose token
    // it is sent with.
    if (StudentSessionManager* sessions = StudentSessionManager::Instance())
        if (const auto session = sessions->Session()) write.Token = session->Token;
    // An empty method leaves the field unset, and the worker then sends the write as POST.
    if (!method.empty()) write.Method = method;
    Enqueue(std::move(write));
}

void CommunicationWriter::Enqueue(PendingWrite write) {
    if (StudentSessionManager::IsGlobalDemoSession()) return;
    if (!AppendToQueue(write)) {
        if (memory_.empty())
            engine::Debug::LogError("The write queue's folder cannot be written; writes wait in memory until it can.", this);
        memory_.push_back(std::move(write));
    }
    StartWorker();
}

bool CommunicationWriter::AppendToQueue(const PendingWrite& write) {
    // The order matters: older writes in memory must reach the disk before this one, or it would
    // overtake them. The write is not consumed, so on failure the caller can still hold on to it.
    return FlushMemory() && Queue().Enqueue(write.ToText());
}

bool CommunicationWriter::FlushMemory() {
    if (memory_.empty()) return true;
    while (!memory_.empty()) {
        // A write leaves memory only after its file exists. If three are held and the disk takes
        // two, the third stays at the front for the next try.
        if (!Queue().Enqueue(memory_.front().ToText())) return false;
        memory_.pop_front();
    }
    engine::Debug::Log("The writes held in memory are queued on disk again.", this);
    return true;
}

void CommunicationWriter::StartWorker() {
    // HasWork also sees files left by an earlier run, which is how Start resumes them.
    if (workerRunning_ || !HasWork()) return;
    ReviveCheck();
    StartRoutine(Worker());
}

void CommunicationWriter::ReviveCheck() {
    const std::filesystem::path folder = GetFullPath(DeadMessageFolderName);
    if (engine::Files::Exists(folder / ReviveDeadMessagesFileName)) return;
    struct Dead {
        std::filesystem::file_time_type modified;
        std::string name;
        std::filesystem::path path;
    };
    std::vector<Dead> dead;
    for (const engine::FileEntry& e : engine::Files::List(folder)) {
        // Files set aside as unreadable end in ".json.unreadable", so their extension is not
        // ".json" and they are not revived.
        if (e.isFolder || e.path.extension() != ".json") continue;
        std::error_code ec;
        // If the time cannot be read, last_write_time returns the smallest time, so that file
        // sorts first instead of stopping the revival.
        dead.push_back({std::filesystem::last_write_time(e.path, ec), e.name, e.path});
    }
    std::sort(dead.begin(), dead.end(),
              [](const Dead& a, const Dead& b) { return std::tie(a.modified, a.name) < std::tie(b.modified, b.name); });
    for (const Dead& d : dead) {
        // A write moved in is no longer dead; the rest are revived at the next start.
        if (!Queue().EnqueueAndMove(d.path)) return;
    }
    engine::Files::WriteText(folder / ReviveDeadMessagesFileName, LocalTimeNow());
}

std::optional<PendingWrite> CommunicationWriter::PeekWrite() {
    FileQueue& q = Queue();
    while (!q.IsEmpty()) {
        const std::optional<std::string> text = q.Peek();
        if (!text) {
            // Peek also returns null when the range ran out, so only a queue that still has
            // entries means a failed read. The entry is kept, since the disk may recover.
            if (!q.IsEmpty())
                engine::Debug::LogError("Error loading queued communications message: entry " + std::to_string(q.LowestEntry()) +
                                        " cannot be read.", this);
            return std::nullopt;
        }
        try {
            return PendingWrite::Parse(*text);
        } catch (const std::exception&) {
            // The parser's message may quote the file, token and all: name the entry only.
        }
        const std::filesystem::path file = q.GetFileNameForEntry(q.LowestEntry());
        const std::filesystem::path aside = FreeDeadMessagePath(std::string(".json") + UnreadableSuffix);
        engine::Debug::LogError("Error loading queued communications message: " + file.filename().string() +
                                " is not a whole write; it is set aside as " + aside.filename().string() + ".", this);
        // The file must be moved before the entry is dropped. After the move BlindDequeue finds no
        // file to delete and merely steps to the next number.
        if (!engine::Files::Move(file, aside)) return std::nullopt;
        q.BlindDequeue();
    }
    return std::nullopt;
}

bool CommunicationWriter::HandleFailedWrite(PendingWrite write, bool immediateAbort) {
    // Only this copy is counted up; the head file keeps the old count. If the new file cannot be
    // written, this failure is therefore not remembered. With a limit of 5, counts 1 to 4 go back
    // to the tail and 5 goes to the dead.
    ++write.failedAttempts;
    if (write.failedAttempts < maxWriteAttempts && !immediateAbort) {
        if (!AppendToQueue(write)) return false;
    } else {
        const std::filesystem::path path = FreeDeadMessagePath(".json");
        if (!engine::Files::WriteText(path, write.ToText(), engine::FileAccess::Private)) {
            engine::Debug::LogError("A dead write to " + engine::RedactUrl(write.Url) + " could not be kept; it stays queued.", this);
            return false;
        }
        engine::Debug::LogWarning("A write to " + engine::RedactUrl(write.Url) + " failed " +
                                  std::to_string(write.failedAttempts) + " times and is kept as " + path.filename().string(), this);
    }
    Queue().BlindDequeue();
    return true;
}

engine::Routine CommunicationWriter::Worker() {
    if (workerRunning_) {
        engine::Debug::LogWarning("Worker already running.  This shouldn't happen.", this);
        co_return;
    }
    engine::Debug::Log("Starting Communication Writer worker", this);
    workerRunning_ = true;
    // Created only past the check above, so a second routine that leaves early does not clear the
    // flag of the one still running.
    const RunningFlag running{workerRunning_};
    FileQueue& q = Queue();
    while (HasWork()) {
        if (backoffSeconds_ > 0) co_await engine::WaitForSecondsRealtime{backoffSeconds_};
        // A failed flush alone does not stop the turn: files already on disk can still be sent,
        // and they are older than what memory holds.
        if (!FlushMemory() && q.IsEmpty()) {
            BackOff(); // nothing on disk to send, and the disk still refuses the rest
            continue;
        }
        std::optional<PendingWrite> head = PeekWrite();
        if (!head) {
            // PeekWrite may have set aside the last entry, leaving nothing to do.
            if (!HasWork()) break;
            // The files ran out but memory still holds writes: the next turn flushes them without
            // a pause.
            if (q.IsEmpty()) continue;
            BackOff(); // the disk failed us: try again later
            continue;
        }

        // Declared outside the try block, because the wait and the checks further down still need
        // the request.
        std::optional<engine::WebRequest> request;
        bool built = true;
        try {
            if (!engine::WebRequest::IsValidUrl(head->Url))
                throw std::invalid_argument("Cannot send a queued write to '" + engine::RedactUrl(head->Url) + "'.");
            request.emplace(ServiceUtility::CreateJsonPostRequest(head->Url, head->Item, head->Method.value_or("POST")));
            request->SetHeader("Authorization", "Bearer " + head->Token.value_or(""));
            request->SetTimeout(requestTimeout);
            request->Send();
        } catch (const std::exception& e) {
            built = false;
            engine::Debug::LogException(e, this);
        }
        if (!built) {
            // A write that cannot be built would fail the same way each time, so it goes to the
            // dead at once. The service is not at fault, so the next write follows without a pause
            // unless the disk refused the dead file.
            if (!HandleFailedWrite(std::move(*head), true)) BackOff();
            continue;
        }

        co_await *request;
        bool succeeded = false;
        std::string error;
        ServiceUtility::CheckError(
            *request, [&succeeded](const std::string&) { succeeded = true; }, [&error](const std::string& e) { error = e; });
        if (succeeded) {
            // The file goes only after the reply was accepted. If the program ends just before
            // this line, the write is sent again at the next run.
            q.BlindDequeue();
            backoffSeconds_ = 0;
            continue;
        }
        engine::Debug::LogError(error, this);

        if (ErrorMessageMatchesDisconnection(request->Error())) {
            // The old request is released before a wait that may be long; its error text has been
            // read by now.
            request.reset();
            WaitForConnection wait(connectionCheckTimeout);
            co_await engine::WaitWhile{[&wait] { return wait.KeepWaiting(); }};
            if (wait.WasDisconnected) {
                engine::Debug::LogError("Avoided marking message dead due to disconnection", this);
                // The head file was not touched, so the same write is sent again with its count
                // unchanged.
                continue;
            }
            // The service answered at once, so the connection was there: the failure counts.
        }
        // The result is not needed here: the worker pauses whether the write was stored anew or
        // stayed at the head.
        HandleFailedWrite(std::move(*head), false);
        BackOff();
    }
}

void CommunicationWriter::BackOff() {
    // Successive pauses are 10, 20, 40, 80, 160 and 300 seconds; the sixth would be 320 and is
    // capped.
    backoffSeconds_ = backoffSeconds_ == 0 ? FirstBackoffSeconds : std::min(backoffSeconds_ * 2, MaxBackoffSeconds);
}

} // namespace ZestLib::Internal

namespace ZestLib {

void ServiceManager::Write(const std::string& relativeUrl, const std::string& bodyText, const std::string& method) {
    if (Internal::CommunicationWriter* writer = Internal::CommunicationWriter::Instance())
        writer->Enqueue(bodyText, GetFullUrl(relativeUrl), method);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Internal::CommunicationWriter) { type.Base<engine::Behaviour>(); }
