// Scoped settings and content folder for fixtures that need them: set on construction, put back after.
#pragma once

#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

#include <filesystem>

namespace testing_support {

class ScopedSettings {
public:
    explicit ScopedSettings(nlohmann::json settings) : saved_(engine::Settings::Capture()) { engine::Settings::Use(std::move(settings)); }
    ~ScopedSettings() { engine::Settings::Restore(saved_); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    engine::Settings::Snapshot saved_;
};

class ScopedContentFolder {
public:
    explicit ScopedContentFolder(std::filesystem::path folder) : saved_(engine::Folders::Content()) {
        engine::Folders::SetContent(std::move(folder));
    }
    ~ScopedContentFolder() { engine::Folders::SetContent(saved_); }
    ScopedContentFolder(const ScopedContentFolder&) = delete;
    ScopedContentFolder& operator=(const ScopedContentFolder&) = delete;

private:
    std::filesystem::path saved_;
};

/// The sample content pack of the source tree.
inline std::filesystem::path SampleContent() { return ZS_SOURCE_DIR "/content"; }

} // namespace testing_support
