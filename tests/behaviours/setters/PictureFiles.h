// Small pictures and sheets written into a test's own content folder, for the setters' resource look-ups.
#pragma once

#include "engine/image/Texture2D.h"
#include "engine/storage/Folders.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace setters_tests {

inline std::vector<std::uint8_t> Png(int width, int height, engine::Color color = engine::Color::White()) {
    engine::Texture2D texture(width, height);
    texture.Fill(color);
    return texture.EncodeToPNG();
}

/// Points the content folder at `folder` (the test world puts it back) and returns its Resources folder.
inline std::filesystem::path UseContent(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Resources");
    engine::Folders::SetContent(folder);
    return folder / "Resources";
}

inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    Write(file, std::string(bytes.begin(), bytes.end()));
}

} // namespace setters_tests
