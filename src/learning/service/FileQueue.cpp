/*
 * Stores texts as numbered files and hands them back lowest number first. InitializeRange derives
 * the lowest and highest number from the folder; after that Enqueue raises the highest and
 * BlindDequeue the lowest, each along with its file operation. Peek skips numbers whose file is
 * missing, so gaps do not block the queue. A caller that must not lose an entry peeks, finishes
 * its work, and only then calls BlindDequeue.
 */
#include "learning/service/FileQueue.h"

#include "engine/core/Debug.h"

#include <charconv>
#include <climits>

namespace ZestLib::Internal {

namespace {
/// The entry number of a file name, when it is "<32-bit number><extension>".
std::optional<int> EntryOf(const std::string& name, const std::string& extension) {
    // The size test rejects a name that is nothing but the extension.
    if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return std::nullopt;
    const char* first = name.data();
    const char* last = name.data() + name.size() - extension.size();
    int n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    // The number must fill the whole stem: "12.json" gives 12, while "12a.json" and a number too
    // large for int give nothing.
    if (ec != std::errc() || end != last) return std::nullopt;
    return n;
}
} // namespace

FileQueue::FileQueue(std::filesystem::path folder, std::string ext, engine::FileAccess fileAccess)
    : queueFolder_(std::move(folder)), extension_(std::move(ext)), access_(fileAccess) {
    InitializeRange();
}

void FileQueue::InitializeRange() {
    int low = INT_MAX, high = INT_MIN;
    for (const engine::FileEntry& e : engine::Files::List(queueFolder_)) {
        if (e.isFolder) continue;
        if (const auto n = EntryOf(e.name, extension_)) {
            low = std::min(low, *n);
            high = std::max(high, *n);
        }
    }
    // No entry was found, so the start values still stand. The range 0 to -1 counts as empty and
    // makes 0 the first number used.
    if (high < low) {
        lowestEntry_ = 0;
        highestEntry_ = -1;
    } else {
        // Files 3 and 7 alone give the range 3 to 7, so Count returns 5 although two files exist.
        lowestEntry_ = low;
        highestEntry_ = high;
    }
}

std::filesystem::path FileQueue::GetFileNameForEntry(int entry) const {
    return queueFolder_ / (std::to_string(entry) + extension_);
}

std::optional<std::string> FileQueue::Load(int entry) const { return engine::Files::ReadText(GetFileNameForEntry(entry)); }

bool FileQueue::Save(int entry, const std::string& text) const {
    // The folder is made here, not once: a failure to make it must not cost every later entry.
    return engine::Files::MakeFolder(queueFolder_) && engine::Files::WriteText(GetFileNameForEntry(entry), text, access_);
}

bool FileQueue::Remove(int entry) const { return engine::Files::Delete(GetFileNameForEntry(entry)); }

std::optional<std::string> FileQueue::Peek() {
    int skipped = 0;
    // With files 3 and 7, once 3 is dequeued this steps over 4, 5 and 6 and reports a gap of 3.
    // The skipped numbers are gone from the range for good.
    while (!IsEmpty() && !engine::Files::Exists(GetFileNameForEntry(lowestEntry_))) {
        ++lowestEntry_;
        ++skipped;
    }
    if (IsEmpty()) {
        engine::Debug::LogError("The FileQueue located at " + queueFolder_.string() +
                                " was exhausted and no files were found. Peek failed.");
        return std::nullopt;
    }
    if (skipped > 0) engine::Debug::LogWarning("There was a gap of " + std::to_string(skipped) + " in the FileQueue.");
    return Load(lowestEntry_);
}

std::optional<std::string> FileQueue::Dequeue() {
    auto text = Peek();
    if (text) BlindDequeue();
    return text;
}

bool FileQueue::NextEntryIsFree() {
    // The next number is taken only when the range came from a listing that failed: read it again
    // rather than replace a queued entry.
    if (engine::Files::Exists(GetFileNameForEntry(highestEntry_ + 1))) InitializeRange();
    return !engine::Files::Exists(GetFileNameForEntry(highestEntry_ + 1));
}

bool FileQueue::Enqueue(const std::string& text) {
    // The range grows only after the file is written, so a failed save leaves the number free for
    // the next try.
    if (!NextEntryIsFree() || !Save(highestEntry_ + 1, text)) return false;
    ++highestEntry_;
    return true;
}

bool FileQueue::EnqueueAndMove(const std::filesystem::path& file) {
    if (!NextEntryIsFree() || !engine::Files::Move(file, GetFileNameForEntry(highestEntry_ + 1))) return false;
    ++highestEntry_;
    return true;
}

void FileQueue::BlindDequeue() {
    if (IsEmpty()) return;
    // Call Peek first: if the lowest number is a gap, this drops the gap and not the entry behind
    // it.
    Remove(lowestEntry_);
    ++lowestEntry_;
}

void FileQueue::Reset() {
    for (const engine::FileEntry& e : engine::Files::List(queueFolder_))
        if (!e.isFolder) engine::Files::Delete(e.path);
    // The folder is listed again instead of assuming it is empty, so entries that could not be
    // deleted stay in the queue.
    InitializeRange();
}

} // namespace ZestLib::Internal
