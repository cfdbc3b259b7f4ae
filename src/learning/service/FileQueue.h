// FileQueue: a queue of numbered files in one folder (entry n is the file "<n><extension>").
#pragma once

#include "engine/storage/Files.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ZestLib::Internal {

/// Entries are written atomically, so each file holds a whole entry or is missing. The range comes from
/// the folder's names once, at construction, and is kept in memory after that; names whose part before
/// the extension is not a 32-bit number are ignored. Failures are logged and reported by the results.
class FileQueue {
public:
    FileQueue(std::filesystem::path folder, std::string extension,
              engine::FileAccess access = engine::FileAccess::Private);

    int LowestEntry() const { return lowestEntry_; }
    int HighestEntry() const { return highestEntry_; }
    const std::filesystem::path& Folder() const { return queueFolder_; }
    bool IsEmpty() const { return highestEntry_ < lowestEntry_; }
    int Count() const { return IsEmpty() ? 0 : highestEntry_ - lowestEntry_ + 1; }

    /// The text of the lowest existing entry, skipping missing numbers (a gap is logged as a warning).
    /// Null when the range ran out (the queue is empty afterwards) or the entry could not be read.
    std::optional<std::string> Peek();
    /// Peek, then remove that entry.
    std::optional<std::string> Dequeue();
    /// Writes the text as entry HighestEntry() + 1, never over an existing file; false (and the range
    /// unchanged) when it could not.
    bool Enqueue(const std::string& text);
    /// Moves an existing file in as entry HighestEntry() + 1.
    bool EnqueueAndMove(const std::filesystem::path& file);
    /// Deletes the lowest entry's file and raises the lowest entry (also when the delete failed: a file
    /// left behind is found again at the next start).
    void BlindDequeue();
    /// Deletes every file in the folder, then computes the range again.
    void Reset();
    void InitializeRange();

    std::optional<std::string> Load(int entry) const;
    bool Save(int entry, const std::string& text) const;
    bool Remove(int entry) const;
    std::filesystem::path GetFileNameForEntry(int entry) const;

private:
    bool NextEntryIsFree();

    int lowestEntry_ = 0;
    int highestEntry_ = -1;
    std::filesystem::path queueFolder_;
    std::string extension_;
    engine::FileAccess access_;
};

} // namespace ZestLib::Internal
