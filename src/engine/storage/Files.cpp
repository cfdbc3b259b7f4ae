/*
 * Wraps the system's file calls so that callers see failure in the result, with the details left
 * to the log. Both write calls share one routine, which fills a temporary beside the target, syncs
 * it and renames it into place; both read calls share one template. A process-wide hook, when set,
 * is asked before a step and may let it run, fail it, or end a write as if the power had gone.
 * Outside writes, a crash answer is handled like a failure.
 */
#include "engine/storage/Files.h"

#include "engine/core/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

Files::FaultHook& Hook() {
    static Files::FaultHook hook;
    return hook;
}

FileFault Check(FileStep step, const std::filesystem::path& path) {
    auto& hook = Hook();
    return hook ? hook(step, path) : FileFault::None;
}

void Report(std::string_view what, const std::filesystem::path& path, int error) {
    Debug::LogWarning(std::string(what) + " '" + path.string() + "': " + std::strerror(error));
}

/// Writes all of data to fd; false with errno set on failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked. With 10 bytes left and 4 written, the next round
        // starts 4 bytes further on with 6 to go.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the working folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool AtomicWrite(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, FileAccess access) {
    // The temporary sits in the target's own folder because rename can only replace a file within
    // one file system.
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Each step: ask the seam, then run. A crash leaves the disk as it is; a failure cleans the temporary up.
    auto fail = [&](std::string_view what, int error, int fd) {
        // fd is -1 when nothing is open. The error comes in as a value because close and unlink
        // may change errno before it is reported.
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Report(what, path, error);
        return false;
    };

    FileFault f = Check(FileStep::Open, temp);
    if (f == FileFault::Crash) return false;
    if (f == FileFault::Fail) return fail("Cannot open", EIO, -1);
    const mode_t mode = access == FileAccess::Private ? 0600 : 0644;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail("Cannot open", errno, -1);
    // An older temporary left by a crash may have other bits; the target must get exactly these.
    if (::fchmod(fd, mode) != 0) return fail("Cannot set access of", errno, fd);

    f = Check(FileStep::Write, temp);
    // Leaves a torn temporary behind, 5 bytes of 10 for example, while the target keeps its old
    // content.
    if (f == FileFault::Crash) {
        (void)WriteAll(fd, data, size / 2);
        ::close(fd);
        return false;
    }
    if (f == FileFault::Fail) return fail("Cannot write", EIO, fd);
    if (!WriteAll(fd, data, size)) return fail("Cannot write", errno, fd);

    f = Check(FileStep::Sync, temp);
    if (f == FileFault::Crash) return ::close(fd), false;
    if (f == FileFault::Fail) return fail("Cannot sync", EIO, fd);
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0) return fail("Cannot sync", errno, fd);

    f = Check(FileStep::Close, temp);
    if (f == FileFault::Crash) return ::close(fd), false;
    if (f == FileFault::Fail) return fail("Cannot close", EIO, fd);
    // Linux releases the descriptor even when close reports an error, so -1 is passed on: a second
    // close could hit a descriptor reused elsewhere.
    if (::close(fd) != 0) return fail("Cannot close", errno, -1);

    f = Check(FileStep::Rename, path);
    if (f == FileFault::Crash) return false;
    if (f == FileFault::Fail) return fail("Cannot replace", EIO, -1);
    // rename swaps the name in one step, so a reader opening the path gets the whole old file or
    // the whole new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno, -1);

    // The new content is in place; a folder sync failure only weakens durability.
    f = Check(FileStep::SyncFolder, path.parent_path());
    if (f == FileFault::Crash) return false;
    if (f == FileFault::Fail || !SyncFolder(path.parent_path())) Report("Cannot sync folder of", path, f == FileFault::Fail ? EIO : errno);
    return true;
}

// Out is a string or a byte vector. Nothing is returned after a failure part way, so a caller
// never gets a shortened file; an empty file gives an empty Out.
template <class Out>
std::optional<Out> ReadAll(const std::filesystem::path& path) {
    if (Check(FileStep::Read, path) != FileFault::None) {
        Report("Cannot read", path, EIO);
        return std::nullopt;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer and stays out of the log; other errors are
        // reported.
        if (errno != ENOENT) Report("Cannot read", path, errno);
        return std::nullopt;
    }
    Out out;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Report("Cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

} // namespace

bool Files::WriteText(const std::filesystem::path& path, std::string_view text, FileAccess access) {
    return AtomicWrite(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), access);
}

bool Files::WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileAccess access) {
    return AtomicWrite(path, bytes.data(), bytes.size(), access);
}

std::optional<std::string> Files::ReadText(const std::filesystem::path& path) { return ReadAll<std::string>(path); }

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& path) {
    return ReadAll<std::vector<std::uint8_t>>(path);
}

bool Files::Exists(const std::filesystem::path& path) {
    struct stat st;
    // stat follows symbolic links, so a link counts as existing only when its target can be
    // reached.
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::filesystem::path& path) {
    if (Check(FileStep::Remove, path) != FileFault::None) {
        Report("Cannot delete", path, EIO);
        return false;
    }
    if (::remove(path.c_str()) == 0 || errno == ENOENT) return true;
    Report("Cannot delete", path, errno);
    return false;
}

bool Files::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Check(FileStep::Move, from) != FileFault::None) {
        Report("Cannot move", from, EIO);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Report("Cannot move", from, errno);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> Files::SetAside(const std::filesystem::path& path) {
    auto aside = path;
    aside += ".unreadable";
    // Looks for a free name first, since Move would replace an earlier file. For "a.json" with
    // "a.json.unreadable" taken, n = 1 tries "a.json.unreadable-1", then n = 2 tries "-2".
    for (int n = 1; Exists(aside); ++n) {
        aside = path;
        aside += ".unreadable-" + std::to_string(n);
    }
    if (!Move(path, aside)) return std::nullopt;
    return aside;
}

bool Files::MakeFolder(const std::filesystem::path& path) {
    if (Check(FileStep::MakeFolder, path) != FileFault::None) {
        Report("Cannot make folder", path, EIO);
        return false;
    }
    // Every folder made here holds the user's own data (a child's work, tokens): only the user enters it.
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    // Must run before the folders are created, as afterwards none would be missing. For /a/b/c
    // with only /a present it collects /a/b/c and /a/b; /a is left out and keeps its access bits.
    for (auto p = path; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent, so without this stop the walk could repeat forever.
        if (p == p.parent_path()) break;
    }
    std::filesystem::create_directories(path, ec);
    if (ec && !std::filesystem::is_directory(path)) {
        Report("Cannot make folder", path, ec.value());
        return false;
    }
    for (const auto& made : missing) std::filesystem::permissions(made, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return true;
}

std::vector<FileEntry> Files::List(const std::filesystem::path& folder) {
    std::vector<FileEntry> out;
    if (Check(FileStep::List, folder) != FileFault::None) {
        Report("Cannot list", folder, EIO);
        return out;
    }
    std::error_code ec;
    // A folder that can't be opened sets ec and skips the loop; an error while advancing ends it
    // with the entries found so far.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        FileEntry e;
        e.path = it->path();
        e.name = e.path.filename().string();
        struct statx sx;
        // An entry that can't be examined, such as one deleted since it was listed, is left out.
        if (::statx(AT_FDCWD, e.path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) continue;
        e.isFolder = S_ISDIR(sx.stx_mode);
        e.size = sx.stx_size;
        // stx_mask tells which fields the file system really filled in, so the birth time is used
        // only when its bit is set.
        const auto& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
        e.created = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
        out.push_back(std::move(e));
    }
    // Directory order is unspecified. The comparison goes by character code, so "B" comes before
    // "a" and "10" before "9".
    std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

void Files::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

} // namespace engine
