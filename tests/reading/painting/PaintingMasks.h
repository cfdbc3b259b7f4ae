// Pictures to fill (random noise and drawn outlines) and the border fill done literally pixel by pixel
// through a queue, the reference the span fill is held to.
#pragma once

#include "reading/painting/TextureExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace painting_test {

using engine::Color32;

inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kBlack{0, 0, 0, 255};

/// Each pixel black with probability `blackShare`, else one of a few light or coloured ones.
inline std::vector<Color32> Noise(int width, int height, double blackShare, std::mt19937& rng) {
    static constexpr Color32 kLight[] = {kWhite, {255, 0, 0, 255}, {179, 179, 179, 255}, {40, 200, 90, 255}};
    std::bernoulli_distribution black(blackShare);
    std::uniform_int_distribution<int> pick(0, 3);
    std::vector<Color32> out(static_cast<std::size_t>(width) * height);
    for (auto& c : out) c = black(rng) ? Color32{51, 51, 64, 255} : kLight[pick(rng)];
    return out;
}

/// White with black rectangle and circle outlines one or two pixels thick.
inline std::vector<Color32> Outlines(int width, int height, int shapes, std::mt19937& rng) {
    std::vector<Color32> out(static_cast<std::size_t>(width) * height, kWhite);
    auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) out[static_cast<std::size_t>(y) * width + x] = kBlack;
    };
    std::uniform_int_distribution<int> px(0, width - 1), py(0, height - 1), thick(1, 2), kind(0, 1);
    for (int s = 0; s < shapes; ++s) {
        const int x0 = px(rng), y0 = py(rng), x1 = px(rng), y1 = py(rng), t = thick(rng);
        if (kind(rng) == 0) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                for (int k = 0; k < t; ++k) dot(x, y0 + k), dot(x, y1 + k);
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                for (int k = 0; k < t; ++k) dot(x0 + k, y), dot(x1 + k, y);
        } else {
            const double r = std::abs(x1 - x0) / 2.0 + 1;
            for (int a = 0; a < 720; ++a)
                for (int k = 0; k < t; ++k)
                    dot(x0 + static_cast<int>((r + k) * std::cos(a * 3.14159265 / 360)),
                        y0 + static_cast<int>((r + k) * std::sin(a * 3.14159265 / 360)));
        }
    }
    return out;
}

/// The border fill step by step: a queue, a visited mark, neighbours below, above, left and right.
inline void QueueBorderFill(std::vector<Color32>& pixels, int width, int height, int x, int y, Color32 fill,
                            const std::vector<Color32>* stencil = nullptr) {
    std::vector<std::uint8_t> visited(pixels.size(), 0);
    std::deque<TextureExtension::Point> queue;
    auto visit = [&](int px, int py) {
        visited[static_cast<std::size_t>(py) * width + px] = 1;
        queue.push_back({static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)});
    };
    visit(x, y);
    while (!queue.empty()) {
        const auto p = queue.front();
        queue.pop_front();
        const std::size_t i = static_cast<std::size_t>(p.y) * width + p.x;
        if (TextureExtension::IsBlack(stencil ? (*stencil)[i] : pixels[i])) continue;
        pixels[i] = stencil ? Color32(engine::Color(fill) * engine::Color((*stencil)[i])) : fill;
        const int nx[] = {p.x, p.x, p.x - 1, p.x + 1}, ny[] = {p.y - 1, p.y + 1, p.y, p.y};
        for (int k = 0; k < 4; ++k)
            if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < width && ny[k] < height && !visited[static_cast<std::size_t>(ny[k]) * width + nx[k]])
                visit(nx[k], ny[k]);
    }
}

} // namespace painting_test
