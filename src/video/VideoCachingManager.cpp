/*
 * Fills a cache folder with the clips that the next activity sequence will need, one download at a
 * time. When the sequence advances, NewRun ends the old run, empties the folder, lists the clips
 * and starts the DownloadVideos routine; the start of an activity ends the run through
 * StopCaching. The routine adds up bytes and seconds, from which StopCaching judges the network. A
 * slow network or a failed transfer sets offlineSince_, and the next run waits until that period
 * is over.
 */
#include "video/VideoCachingManager.h"

#include "video/VideoValue.h"

#include "foundation/helpers/Unicode.h"
#include "foundation/region/RegionManager.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/StartedActivityManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace Tessel::Tidbits {

namespace {

double Now() { return engine::Time::TimeSinceStart(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A refused name goes to the log with its control characters shown as "?".
std::string Printable(std::string_view text) {
    // At most 200 bytes are kept. The cast below matters where char is signed: bytes from 0x80 up
    // would be negative there and turn into "?" as well.
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

} // namespace

std::filesystem::path VideoCachingManager::CacheFolder() {
    // Drops the first and last character, so "/a/b/" gives "a/b". A leading slash must not stay:
    // joining a rooted path would replace the temporary folder instead of extending it.
    return engine::Folders::TemporaryCache() / MQVideoPath.substr(1, MQVideoPath.size() - 2);
}

std::string VideoCachingManager::DownloadUrl(std::string_view host, std::string_view courseCode, std::string_view name) {
    // Only the course code is lowercased; the clip name keeps its case. Code "AB1" and name
    // "Intro" give "/ab1/Intro.mp4" after the host, which must bring no slash of its own.
    return std::string(host) + "/" + engine::WebRequest::EscapeUrl(ZestLib::Internal::ToLower(courseCode)) + "/" +
           engine::WebRequest::EscapeUrl(name) + ".mp4";
}

bool VideoCachingManager::IsOffline() const {
    // The period lapses by itself: with retrySeconds 60, going offline at 100 reads true until
    // 160, though offlineSince_ stays set.
    return offlineSince_ && Now() - *offlineSince_ < retrySeconds;
}

bool VideoCachingManager::IsCaching() const {
    engine::World* world = GetWorld();
    // The handle outlives a routine that ended by itself, so having one does not prove that it
    // still runs.
    return cachingRoutine_ && world && world->Routines().IsRunning(cachingRoutine_);
}

void VideoCachingManager::Say(engine::LogType type, std::string line) {
    engine::Debug::Write(type, line, this);
    lastLogLine_ = std::move(line);
}

void VideoCachingManager::Awake() {
    host_ = ZestLib::RegionManager::VideoHost();
    if (host_.empty()) {
        Say(engine::LogType::Log, "No content host is set for videos (\"videoHost\"): videos are not cached.");
    } else if (!engine::WebRequest::IsValidUrl(host_ + "/")) {
        Say(engine::LogType::Error, "The content host for videos (\"videoHost\") is not an http or https address: videos are not cached.");
        // An empty host_ is the one sign for "no downloads" that NewRun checks, so a bad address
        // is treated like a missing one.
        host_.clear();
    }
    for (auto& entry : ZestLib::CourseExtensions::GetVideoNames(ZestLib::CourseManager::ActiveCourse()))
        videosByActivity_[entry.activityUnit] = std::move(entry.videoNames);
    activities_.Reset(ZestLib::StartedActivityManager::Instance());
    sequences_.Reset(ZestLib::StudentActivitySequenceManager::Instance());
    // The clips still outstanding are not taken up again after the activity; the next sequence
    // brings a new list.
    if (auto* activities = activities_.Get())
        startedConnection_ = activities->OnActivityStarted.Add(this, [this](const ZestLib::ActivityContext&) { StopCaching(); });
    if (auto* sequences = sequences_.Get())
        advancedConnection_ = sequences->AdvancedToNextActivitySequence.Add(this, [this](const auto& sequence) { NewRun(sequence); });
}

void VideoCachingManager::OnDestroy() {
    if (auto* activities = activities_.Get()) activities->OnActivityStarted.Remove(startedConnection_);
    if (auto* sequences = sequences_.Get()) sequences->AdvancedToNextActivitySequence.Remove(advancedConnection_);
    // Aborting removes the partial file.
    request_.reset();
}

void VideoCachingManager::NewRun(const std::shared_ptr<const ZestLib::ActivitySequence>& sequence) {
    if (!sequence || sequence->empty()) return;
    // The order matters: the routine must be gone before the folder is emptied, or it could add
    // files meanwhile, and before videosToCache_ is cleared, since it walks that list by index.
    StopCaching();
    EmptyCacheFolder();

    videosToCache_.clear();
    std::string list;
    for (const ZestLib::ActivityUnit& unit : *sequence) {
        auto it = videosByActivity_.find(unit);
        if (it == videosByActivity_.end()) continue;
        for (const std::string& name : it->second) {
            // Names come from course data: one that could leave the cache folder is never used.
            if (!ZestLib::VideoFiles::IsSafeClipName(name)) {
                Say(engine::LogType::Error, "Refused to cache the video \"" + Printable(name) + "\": not a safe file name.");
                continue;
            }
            if (!videosToCache_.empty()) list += "\r\n";
            list += name;
            videosToCache_.push_back(name);
        }
    }
    Say(engine::LogType::Log, "New set of videos to cache: " + list);
    if (videosToCache_.empty() || host_.empty()) return;
    // Stays true when the routine ends by itself, so that StopCaching still judges the rate of a
    // completed run.
    runStarted_ = true;
    cachingRoutine_ = StartRoutine(DownloadVideos());
}

void VideoCachingManager::StopCaching() {
    if (runStarted_) {
        // Short measurements say too little and are skipped. The rate is in bytes per second:
        // 3000000 bytes in 20 seconds give 150000. A transfer cut off by this call is not in the
        // totals, which grow only after its wait loop.
        if (totalSeconds_ > SlowNetworkTimeThreshold) {
            const double rate = static_cast<double>(totalBytes_) / totalSeconds_;
            std::ostringstream line;
            line << "Video caching rate " << rate;
            Say(engine::LogType::Log, line.str());
            if (rate < SlowNetworkRateThreshold) {
                Say(engine::LogType::Log, "Video caching rate is below threshold.  Video Cache going temporarily offline.");
                offlineSince_ = Now();
            }
        }
        // Request and routine must go together: resumed without its request, the routine would
        // dereference null in its wait loop.
        request_.reset();
        StopRoutine(cachingRoutine_);
        cachingRoutine_ = {};
        runStarted_ = false;
    }
    totalBytes_ = 0;
    totalSeconds_ = 0;
}

engine::Routine VideoCachingManager::DownloadVideos() {
    // Waits only for what is left of the offline period: with retrySeconds 60 and 45 seconds gone,
    // 15 more.
    if (IsOffline()) co_await engine::WaitForSeconds{retrySeconds - (Now() - *offlineSince_)};
    co_await engine::NextFrame{};
    const std::string courseCode = ZestLib::CourseManager::StudentCourseCode();
    for (std::size_t i = 0; i < videosToCache_.size(); ++i) {
        const std::string name = videosToCache_[i];
        request_.reset();
        const std::filesystem::path folder = CacheFolder();
        if (!engine::Files::MakeFolder(folder)) {
            Say(engine::LogType::Error, "Unable to create the video cache folder '" + folder.string() + "'.");
            co_return;
        }
        const std::filesystem::path file = folder / (name + ".mp4");
        const std::string url = DownloadUrl(host_, courseCode, name);
        // For the log lines only; the request itself uses the full address.
        const std::string shownUrl = engine::RedactUrl(url);
        Say(engine::LogType::Log, "Attempting to download " + shownUrl + " to " + file.string());
        // The reply streams into "<file>.part" and replaces the file only once complete.
        request_ = std::make_unique<engine::WebRequest>(engine::WebRequest::Download(url, file));
        request_->Send();
        const double start = Now();
        // Bytes received, not the fraction: a reply of unknown length shows no fraction while it arrives.
        std::int64_t progress = request_->DownloadedBytes();
        double progressTime = start;
        while (!request_->IsDone()) {
            co_await engine::WaitForSeconds{0.25};
            // Asked again after the wait, so a transfer that finished meanwhile is not taken for a
            // stalled one.
            if (request_->IsDone()) break;
            if (request_->DownloadedBytes() != progress) {
                progress = request_->DownloadedBytes();
                progressTime = Now();
            } else if (Now() - progressTime > noProgressTimeout) {
                Say(engine::LogType::Error, "Progress stalled without a network error flag on the request");
                break;
            }
        }
        // Failed and stalled transfers count too, and the time spent waiting on a stall lowers the
        // rate.
        totalBytes_ += request_->DownloadedBytes();
        totalSeconds_ += Now() - start;

        const bool done = request_->IsDone();
        if (!done || request_->IsNetworkError() || request_->IsHttpError()) {
            std::ostringstream line;
            line << "Failed to download " << shownUrl << "\r\n { isNetworkError: " << TrueFalse(request_->IsNetworkError())
                 << " , isHttpError: " << TrueFalse(request_->IsHttpError()) << ", responseCode: " << request_->ResponseCode() << "}";
            Say(engine::LogType::Error, line.str());
            // A 404 concerns this clip alone, so the next one is tried. Other failures end the run
            // and start an offline period.
            if (done && request_->ResponseCode() == 404) continue;
            offlineSince_ = Now();
            // A stalled transfer is given up here, its partial file with it.
            request_.reset();
            co_return;
        }
        offlineSince_.reset();
        Say(engine::LogType::Log, "Downloaded " + shownUrl + " successfully.  " + std::to_string(request_->DownloadedBytes()) +
                                      " bytes.  Saving to " + folder.string());
    }
}

void VideoCachingManager::EmptyCacheFolder() {
    const std::filesystem::path folder = CacheFolder();
    // Opened without following a link, and only regular files directly inside are removed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            Say(engine::LogType::Error, "Unable to empty the video cache folder '" + folder.string() + "'.  Error: " + std::strerror(errno));
        return;
    }
    // On success the stream takes over fd, which stays usable below until closedir closes it; only
    // on failure must it be closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Names are gathered first, because removing entries during a readdir scan can affect what the
    // scan returns.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    for (const std::string& name : names) {
        struct stat info {};
        // Looked up relative to the opened folder, so a change of its path meanwhile does not
        // redirect the removal. A link is examined as itself and skipped, like a subfolder.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlinkat(fd, name.c_str(), 0) != 0)
            Say(engine::LogType::Error,
                "Unable to remove cached video file '" + (folder / name).string() + "'.  Error: " + std::strerror(errno));
    }
    ::closedir(dir);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::VideoCachingManager) {
    using M = Tessel::Tidbits::VideoCachingManager;
    type.Base<engine::Behaviour>()
        .Field("SlowNetworkRateThreshold", &M::SlowNetworkRateThreshold)
        .Field("SlowNetworkTimeThreshold", &M::SlowNetworkTimeThreshold)
        .Field("retrySeconds", &M::retrySeconds)
        .Field("noProgressTimeout", &M::noProgressTimeout)
        .Property("IsOffline", &M::IsOffline)
        .Property("IsCaching", &M::IsCaching)
        .Property("LastLogLine", &M::LastLogLine)
        .Method("StopCaching", &M::StopCaching);
}
