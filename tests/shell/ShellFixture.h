// Shell tests: a headless world whose platform facts, settings and content the test chooses.
#pragma once

#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

/// The facts of a store package "org.test.app" at version "1.2.3", code 27, with mounted storage; no
/// build manifest and no developer build unless a test says so.
inline engine::PlatformFacts TestFacts(const std::filesystem::path& expansionFolder) {
    engine::PlatformFacts facts;
    facts.packageIdentifier = "org.test.app";
    facts.versionText = "1.2.3";
    facts.versionCode = 27;
    facts.externalStorageState = "mounted";
    facts.expansionFolder = expansionFolder;
    facts.buildManifest = std::nullopt;
    facts.developerBuild = false;
    return facts;
}

/// Sets settings[section][key], keeping the rest.
inline void SetSetting(std::string_view section, std::string_view key, std::string value) {
    auto all = engine::Settings::All();
    all[std::string(section)][std::string(key)] = std::move(value);
    engine::Settings::Use(std::move(all));
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::Files::WriteText(path, text));
}
